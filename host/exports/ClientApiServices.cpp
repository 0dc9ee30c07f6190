/*
 * Keeps the borrowed start-up windows in a single pointer and builds the callback that unloads a
 * server's library. The callback takes the first record whose library file name matches without
 * regard to case, and that record settles the answer. It unloads only when the directory holds a
 * handle and the client reports no module of that server.
 */
#include "ClientApiServices.h"

#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {
namespace {
StartupWindows* g_startupWindows = nullptr;
}

void SetClientApiStartupWindows(StartupWindows* windows) { g_startupWindows = windows; }

StartupWindows* ClientApiStartupWindows() { return g_startupWindows; }

ModuleRemover MakeServerModuleRemover(ServerDirectory& servers, LibraryLoader& loader) {
    return [&servers, &loader](const std::string& moduleName) -> std::int32_t {
        for (int i = 0; i < servers.RecordCount(); ++i) {
            IServerRecord* record = servers.RecordAt(i);
            const char* raw = record ? record->GetName() : nullptr;
            if (!raw) continue;
            const std::string server = raw;
            if (!SameTextNoCase(ExtractFileNameFromPath(servers.LibraryPath(server)), moduleName))
                continue;
            void* handle = servers.LibraryHandle(server);
            if (!handle) return 0;
            if (IClient* client = GetClient()) {
                IServerModule* module = nullptr;
                client->GetServerModuleByName(&module, server.c_str());
                if (module) {
                    // The lookup handed out a reference, which must be given back even though the
                    // module was only probed for.
                    module->Release();
                    return 0;
                }
            }
            // The handle is cleared before the unload, so the directory never holds a dead one and
            // a second call returns 0.
            servers.SetLibraryHandle(server, nullptr);
            loader.Unload(handle);
            return 1;
        }
        return 0;
    };
}

}  // namespace qev
