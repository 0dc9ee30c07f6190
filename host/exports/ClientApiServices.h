// What the ClientAPI_ exports reach beyond the client object: the start-up bitmap windows and
// the servers' libraries. The composition root installs them; without them the start-up bitmap
// exports do nothing and no module is ever removed from memory.
#pragma once

#include "host/core/ClientServices.h"
#include "vfs/files/ClientFileHelpers.h"

namespace qev {

// windows: borrowed until it is replaced or cleared with nullptr.
void SetClientApiStartupWindows(StartupWindows* windows);
StartupWindows* ClientApiStartupWindows();

// A remover that unloads, once, the library of a server when the host loaded it and no module
// of that server is running (so none of its objects are alive). Any other library, loaded by
// somebody else or in use, is left alone. Both references are borrowed for the remover's life.
ModuleRemover MakeServerModuleRemover(ServerDirectory& servers, LibraryLoader& loader);

}  // namespace qev
