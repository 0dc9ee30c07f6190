// What process launchers need from the rest of the host: sending a process, asking a running
// server for a command's state, and a few look-ups. The default goes through the program's
// client object; tests pass a fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/abi/AbiTypes.h"

namespace qev {

class LauncherServices {
public:
    virtual ~LauncherServices() = default;

    // IClientMessaging::SendMessage of the client. parameters is a buffer of size bytes the
    // server may answer in. Does nothing without a client.
    virtual void SendMessage(const char* process, char* parameters, std::int32_t size,
                             IInterface* view) = 0;
    // IClientMessaging::GetProcessState: parameters, caption and image are buffers of 1024
    // bytes. Never starts a server. false without a client (the outputs are left alone).
    virtual bool GetProcessState(const char* process, char* parameters, IInterface* view,
                                 Bool32* enabled, Bool32* checked, Bool32* visible, char* caption,
                                 char* image) = 0;
    // True when the server's module is loaded (or the server is "Client"). Never starts it.
    virtual bool IsServerRunning(std::string_view serverName) = 0;
    // The client's current view, borrowed; nullptr when none.
    virtual IInterface* CurrentView() = 0;
    // Long summary of the installed process of that id; empty when unknown.
    virtual std::string ProcessSummary(std::string_view processId) = 0;
    // The image as a resource file stores it: the bare file name when it lies in the
    // program's buttons folder, else unchanged.
    virtual std::string StripButtonsFolder(std::string_view image) = 0;
};

// Through GetClient(). ProcessSummary and StripButtonsFolder use the hooks below when set
// (the server registry and the file helpers install them), else give empty / the image.
class ClientLauncherServices final : public LauncherServices {
public:
    void SendMessage(const char* process, char* parameters, std::int32_t size,
                     IInterface* view) override;
    bool GetProcessState(const char* process, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override;
    bool IsServerRunning(std::string_view serverName) override;
    IInterface* CurrentView() override;
    std::string ProcessSummary(std::string_view processId) override;
    std::string StripButtonsFolder(std::string_view image) override;

    std::string (*processSummaryHook)(std::string_view processId) = nullptr;
    std::string (*stripButtonsFolderHook)(std::string_view image) = nullptr;
};

// The default services, shared by every registry that has none of its own.
ClientLauncherServices& DefaultLauncherServices();

}  // namespace qev
