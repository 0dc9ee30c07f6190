// The memory that holds a file's content while a file variable or stream has it open.
#pragma once

#include <cstdint>
#include <string>

#include "vfs/VFSMemoryStream.h"

namespace qev {

class TVFSFileContent {
public:
    TVFSFileContent() = default;
    TVFSFileContent(const TVFSFileContent&) = delete;
    TVFSFileContent& operator=(const TVFSFileContent&) = delete;

    std::string data;
    TVFSMemoryStream stream{data};
    bool modified = false;

    void Clear() {
        data.clear();
        (void)stream.Seek(0, kVfsSeekSet, nullptr);
    }
    std::uint64_t Position() const { return stream.Position(); }
    // Bytes read at the position, which advances.
    std::uint32_t Read(void* buffer, std::uint32_t count) {
        std::uint32_t n = 0;
        if (count > 0 && buffer) (void)stream.Read(buffer, count, &n);
        return n;
    }
    // Bytes written at the position; any byte written marks the content modified.
    std::uint32_t Write(const void* buffer, std::uint32_t count) {
        std::uint32_t n = 0;
        if (count > 0 && buffer && stream.Write(buffer, count, &n) == S_OK_ && n > 0)
            modified = true;
        return n;
    }
};

}  // namespace qev
