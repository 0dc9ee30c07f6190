#include "VFSFileContent.h"

#include <algorithm>

#include "vfs/VFS.h"
#include "vfs/files/VFSStream.h"

namespace qev {

namespace {

// Reads from the stream's own copy of the file, without copying it again.
class StreamByteSource final : public ByteSource {
public:
    explicit StreamByteSource(const std::string& fileName) : stream_(fileName, 0) {}
    [[nodiscard]] bool Loaded() const { return VFS_PeekIOResult() == 0 && !stream_.ReadFailed(); }
    [[nodiscard]] std::uint64_t Size() const override { return stream_.Content().size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
        const std::string& data = stream_.Content();
        if (!buffer || offset >= data.size()) return 0;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, data.size() - offset));
        std::copy_n(data.data() + offset, n, static_cast<char*>(buffer));
        return n;
    }

private:
    TVFS_Stream stream_;
};

}  // namespace

std::shared_ptr<const ByteSource> OpenVFSFileContent(const std::string& fileName) {
    auto source = std::make_shared<StreamByteSource>(fileName);
    if (!source->Loaded()) return nullptr;
    return source;
}

}  // namespace qev
