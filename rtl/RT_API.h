// Binding of the host program's ClientAPI_ exports by name at run time. Code inside a plug-in
// reaches the host only this way, never by link-time imports; the host binds its own exports.
// A name the host does not export binds to nothing, and every wrapper then gives empty results.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// Every name bound, in binding order. The first 33 are never exported by this host.
extern const std::array<const char*, 77> kClientApiNames;
constexpr std::size_t kUnexportedClientApiNames = 33;

// Looks every name up again in the host module and overwrites the entries (idempotent).
void BindClientApi();
// One lookup by name in the host module; entry becomes nullptr when the handle or name is missing.
void BindClientApiEntry(void*& entry, const char* name);
// The entry bound for name by the last BindClientApi (binding first if it never ran); nullptr
// when unbound or when name is not in the list.
void* GetClientApiEntry(std::string_view name);

// *out receives the host's client through "ClientAPI_GetClientInterface"; stays nullptr when that
// export is not bound or the client does not exist yet.
void GetClientInterface(IClient** out);

// The host's file-name helpers; empty text when the export is not bound.
std::string ApiExtractWholeFileNameFromPath(std::string_view path);
std::string ApiFilePathInShort(std::string_view path);

}  // namespace qev
