// The built-in processes of the server "Client".
#include "ClientUnit.h"

namespace qev {

void TClient2001::RegisterClientProcesses() {
    if (services_.registerClientProcesses) {
        services_.registerClientProcesses(*commandLauncher_);
        return;
    }
    commandLauncher_->AddCommand("QuitFromZelvin", [this](IInterface*, char*, std::int32_t) {
        CloseApplication();
        return -1;
    });
}

}  // namespace qev
