// The host's memory stream takes the storage a reader asks for, not the string's rounded growth.
#include <gtest/gtest.h>

#include "vfs/VFSMemoryStream.h"

using namespace qev;

namespace {

TEST(VfsMemoryStream, SizingAfterALargerContentTakesExactlyTheSizeAskedFor) {
    // A buffer that held one file, cleared for the next one that is half as large again.
    std::string buffer(4 << 20, 'a');
    buffer.clear();
    const std::size_t held = buffer.capacity();
    const std::size_t next = held + held / 2;
    {
        TVFSMemoryStream stream(buffer);
        ASSERT_EQ(stream.SetSize(next), S_OK_);
        EXPECT_EQ(buffer.capacity(), next);
        EXPECT_EQ(buffer.size(), next);
    }
    // The first write into an empty buffer is the whole content: no rounding either.
    std::string written;
    written.reserve(held);
    const std::string content(next, 'b');
    TVFSMemoryStream stream(written);
    std::uint32_t n = 0;
    ASSERT_EQ(stream.Write(content.data(), static_cast<std::uint32_t>(content.size()), &n), S_OK_);
    EXPECT_EQ(n, content.size());
    EXPECT_EQ(written.capacity(), next);
    EXPECT_EQ(written, content);
    // Later writes at the end keep their bytes and grow as usual.
    ASSERT_EQ(stream.Write("xyz", 3, &n), S_OK_);
    EXPECT_EQ(written.size(), next + 3);
    EXPECT_EQ(written.substr(next - 1), "bxyz");
}

}  // namespace
