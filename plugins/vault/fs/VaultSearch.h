// The state of one listing of a design-database folder: the rows read at FindFirst.
#pragma once

#include <cstddef>
#include <vector>

#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

struct VaultSearch {
    std::vector<TVFSFileInfo> Rows;
    std::size_t Next = 0;
};

}  // namespace qev
