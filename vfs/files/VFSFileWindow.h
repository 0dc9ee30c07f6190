// A window of a file of the virtual file system, read without holding the rest of the file. The
// file system delivers the content from its start into a stream that keeps only the bytes of the
// window and refuses further bytes once the window is full, which ends the delivery there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qev {

struct TVFSWindowRead {
    // The window was filled, or the file ended before it was (then kept is less than asked).
    bool ok = false;
    // Bytes copied into the caller's buffer.
    std::size_t kept = 0;
    // Bytes the file system delivered, the window's included.
    std::uint64_t delivered = 0;
};

// Reads up to count bytes at offset into buffer. An unknown drive, or a file the file system
// cannot deliver up to the window, gives ok false and sets the VFS result code to 2.
TVFSWindowRead VFS_ReadFileWindow(const std::string& fileName, std::uint64_t offset, void* buffer,
                                  std::size_t count);

}  // namespace qev
