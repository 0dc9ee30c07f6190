/*
 * Exports client access, rebinding and a file name helper under plain C names, so a test can call
 * them inside this module.
 */
#include <cstring>

#include "rtl/RT_API.h"
#include "rtl/RT_ClientServerInterface.h"

extern "C" QEV_EXPORT qev::IClient* ProbeGetClient() { return qev::GetClient(); }

extern "C" QEV_EXPORT void ProbeRebind() { qev::BindClientFromHost(); }

extern "C" QEV_EXPORT void ProbeWholeFileName(const char* path, char* dest, std::size_t size) {
    const std::string name = qev::ApiExtractWholeFileNameFromPath(path);
    std::strncpy(dest, name.c_str(), size - 1);
    // strncpy adds no zero when the name fills the buffer; size must be at least 1.
    dest[size - 1] = '\0';
}
