/*
 * Takes in local connections and answers them on the Qt event loop. Listen makes the QLocalServer
 * and binds the path; Accept checks the peer's user and wraps the socket in a Connection. That
 * object is driven by socket signals and a timer, goes from Text through Proceed to Finished, and
 * schedules its own deletion. Connections share the server's handlers_ by reference.
 */
#include "platform/instance/listener/InstanceServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstring>

#include "platform/instance/InstanceControl.h"
#include "platform/instance/PeerUser.h"

namespace qev {

// One start's request, from its text to the last answer.
class InstanceServer::Connection final : public QObject {
public:
    Connection(QLocalSocket* socket, const InstanceHandlers& handlers, int limitMs, QObject* parent)
        : QObject(parent), socket_(socket), handlers_(handlers) {
        socket_->setParent(this);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { Drop(); });
        connect(socket_, &QLocalSocket::readyRead, this, [this] { Read(); });
        connect(socket_, &QLocalSocket::disconnected, this, [this] { Drop(); });
        timer_.start(limitMs);
        // Bytes may have arrived before readyRead was connected, and no signal would follow for
        // them. Ending this early is possible because deletion is deferred with deleteLater().
        Read();
    }

private:
    enum class Stage { Text, Proceed, Finished };

    // Both steps are tried in turn, because text and proceed byte may arrive together with no
    // second signal.
    void Read() {
        if (!ended_ && stage_ == Stage::Text) ReadText();
        if (!ended_ && stage_ == Stage::Proceed) ReadProceed();
    }

    void ReadText() {
        // Read byte by byte, so that whatever follows the NUL stays in the socket for ReadProceed.
        // After 1023 characters one more byte is read, and it must be the NUL.
        while (socket_->bytesAvailable() > 0 && text_.size() < kInstanceTextSize) {
            char c = 0;
            if (socket_->read(&c, 1) != 1) break;
            if (c == '\0') {
                // Free or busy is decided once the whole text is in.
                const bool free = handlers_.isFree && handlers_.isFree();
                const std::int32_t answer = free ? kInstanceIdentity : -kInstanceIdentity;
                socket_->write(reinterpret_cast<const char*>(&answer), sizeof answer);
                socket_->flush();
                if (!free) {
                    Finish();
                    return;
                }
                stage_ = Stage::Proceed;
                return;
            }
            text_.push_back(c);
        }
        // A full text without its terminator is no request of ours.
        if (text_.size() >= kInstanceTextSize) Drop();
    }

    void ReadProceed() {
        if (socket_->bytesAvailable() < 1) return;
        char c = 0;
        if (socket_->read(&c, 1) != 1 || static_cast<unsigned char>(c) != kInstanceProceed) {
            Drop();
            return;
        }
        // The start waits for our word as long as it likes; nothing more is read from it.
        timer_.stop();
        stage_ = Stage::Finished;
        // Asked again, since a dialog may have come up after the first answer.
        const bool free = handlers_.isFree && handlers_.isFree();
        if (free && handlers_.openFile) {
            // Opening may run nested loops, in which the start may go away: we stay alive.
            opening_ = true;
            handlers_.openFile(text_);
            opening_ = false;
            // Drop() ran while the file was being opened and left the deletion to this place,
            // because opening_ was set.
            if (ended_) {
                deleteLater();
                return;
            }
        }
        const char done = free ? 1 : 0;
        socket_->write(&done, 1);
        socket_->flush();
        Finish();
    }

    // Ends the connection after the last answer went out.
    void Finish() {
        if (ended_) return;
        // Set before disconnecting: the disconnected signal leads to Drop(), which must find the
        // connection already ended.
        ended_ = true;
        timer_.stop();
        socket_->disconnectFromServer();
        if (!opening_) deleteLater();
    }

    // Ends the connection without an answer.
    void Drop() {
        if (ended_) return;
        ended_ = true;
        stage_ = Stage::Finished;
        timer_.stop();
        // Unlike the disconnect in Finish(), this closes at once and discards unsent bytes.
        socket_->abort();
        if (!opening_) deleteLater();
    }

    QLocalSocket* socket_;
    // Refers to the server's own member, so it is valid only while the server lives.
    const InstanceHandlers& handlers_;
    QTimer timer_;
    std::string text_;
    Stage stage_ = Stage::Text;
    bool ended_ = false;
    bool opening_ = false;
};

InstanceServer::InstanceServer(std::string socketPath, InstanceHandlers handlers, int connectionMs,
                               QObject* parent)
    : QObject(parent),
      path_(std::move(socketPath)),
      handlers_(std::move(handlers)),
      connectionMs_(connectionMs) {}

InstanceServer::~InstanceServer() {
    if (server_) server_->close();
}

bool InstanceServer::Listen(std::string& error) {
    // Made only once, so a repeated Listen does not connect Accept twice.
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    }
    const QString path = QString::fromStdString(path_);
    // Must come before listen(), which fails on a socket file left at the path.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        error = "cannot listen at " + path_ + ": " + server_->errorString().toStdString();
        return false;
    }
    return true;
}

bool InstanceServer::IsListening() const { return server_ && server_->isListening(); }

void InstanceServer::Accept() {
    // Takes every waiting connection, as several may be queued by the time this runs.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // No pointer is kept: the connection deletes itself when done, or goes with its parent,
        // this server.
        new Connection(socket, handlers_, connectionMs_, this);
    }
}

}  // namespace qev
