// The running instance's end of the single-instance control (see InstanceControl.h for the
// exchange): listens on the control's socket and answers every start that connects.
//
// A connection gets one request and a time limit for all of it; a peer that says nothing, says
// too much or runs as another user is dropped without an answer, so no start can hold the
// program. Everything runs on the GUI thread, also inside nested (modal) loops, which the
// handlers' isFree answers for.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace qev {

struct InstanceHandlers {
    // Whether the program may take a file now: false while a modal dialog or loop is up, while
    // it starts or shuts down.
    std::function<bool()> isFree;
    // Brings the window forward and opens the text as a file; runs after the start proceeded.
    std::function<void(const std::string& text)> openFile;
};

class InstanceServer final : public QObject {
    Q_OBJECT
public:
    // connectionMs: the time a connection has from its start to its last byte.
    InstanceServer(std::string socketPath, InstanceHandlers handlers, int connectionMs = 3000,
                   QObject* parent = nullptr);
    ~InstanceServer() override;

    // Replaces whatever socket file is left at the path (the caller holds the control's lock, so
    // nobody else listens there) and listens. False with the reason when that fails.
    [[nodiscard]] bool Listen(std::string& error);
    [[nodiscard]] bool IsListening() const;

private:
    class Connection;
    void Accept();

    std::string path_;
    InstanceHandlers handlers_;
    int connectionMs_;
    QLocalServer* server_ = nullptr;
};

}  // namespace qev
