// The content of a file of the virtual file system as a byte source.
#pragma once

#include <memory>
#include <string>

#include "host/extensions/ByteSource.h"

namespace qev {

// Reads the whole file; nullptr when its drive is unknown or the file cannot be read (the VFS
// result code then says so).
[[nodiscard]] std::shared_ptr<const ByteSource> OpenVFSFileContent(const std::string& fileName);

}  // namespace qev
