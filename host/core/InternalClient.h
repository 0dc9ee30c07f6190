// The host-internal interface of the client singleton, used by document windows, the
// single-instance hand-over and the built-in process "QuitFromZelvin".
#pragma once

#include <string>

namespace qev {

class IInternalClient {
public:
    // True while a close-application request runs, and from a confirmed close to the end.
    [[nodiscard]] virtual bool IsClosing() const = 0;
    // Asks the workspace server to close everything; ends the program when it confirms. A second
    // request while one runs is ignored.
    virtual void CloseApplication() = 0;
    // Opens and shows the file in its editor; true when a document was opened and shown.
    virtual bool OpenFile(const std::string& fileName) = 0;

protected:
    ~IInternalClient() = default;
};

// The singleton's IInternalClient (borrowed), nullptr when no client exists.
IInternalClient* GetInternalClient();

}  // namespace qev
