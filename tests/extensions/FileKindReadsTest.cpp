// Telling the kind of a library file reads its first bytes through the virtual file system and
// nothing more, whatever the size of the file; a compound library is read sector by sector.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "../vfs/VfsTestSystem.h"
#include "CompoundFileWriter.h"
#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/FileExtensionServices.h"
#include "host/extensions/FileExtensions.h"
#include "host/extensions/VFSFileContent.h"
#include "vfs/VFS.h"
#include "vfs/files/VFSFileWindow.h"
#include "vfs/files/VFSStream.h"

namespace qevtest {
namespace {

constexpr std::uint64_t kHundredMegabytes = 100ull << 20;

std::string LengthPrefixed(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// Peak resident memory of this process in KiB since the last ResetPeakMemory.
long PeakMemoryKiB() {
    // Linux reports these values as text such as "VmHWM:  1234 kB". Six characters are the label,
    // and stol skips the blanks and stops at the unit. -1 means the line was not found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// What is resident now, not the peak: the starting point from which Classify counts.
long ResidentMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// On Linux, writing 5 here sets the recorded peak back to the current resident size. The temporary
// stream is closed at once, so the reset is done when the function returns.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs the classification over a real session with a host file system and one in memory, on files
// in a temporary folder.
class FileKindReads : public ::testing::Test {
protected:
    // The plugins are put into the folder before the session is created on its path. The table
    // maps Lib to TEXT, so a result of PCBLib or SchLib can only come from the content.
    FileKindReads() {
        system_.Add(HostPlugin(), "FileSystem_Host.so");
        system_.Add(TestPlugin("A"), "FileSystem_MemA.so");
        session_ = std::make_unique<qev::TVFSSession>(system_.Path());
        table_.LoadFromText("[FileExtensions]\nLib=TEXT\n");
    }

    // A file of the given size whose first bytes are head; the rest is a hole.
    std::string SparseFile(const std::string& name, const std::string& head, std::uint64_t size) {
        const std::string path = files_.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << head;
        // Growing the file after the head is written fills the rest with zeros without writing
        // them, so 100 MB cost almost no disk space or time.
        std::filesystem::resize_file(path, size);
        return path;
    }

    struct Reading {
        std::string kind;
        std::uint64_t delivered = 0;
        std::size_t peakKept = 0;
        long memoryGrowthKiB = 0;
    };

    // The kind through the program's own opener, with what its source read.
    Reading Classify(const std::string& path) {
        Reading r;
        std::shared_ptr<const qev::ByteSource> content;
        // Keeps a second reference to the source that the classification opens, because its
        // counters are read after the call has finished with it.
        const qev::FileContentOpener keep = [&content](const std::string& f) {
            content = qev::OpenVFSFileContent(f);
            return content;
        };
        // The order counts: the resident size first, then the reset, then the work, so that the
        // difference covers only memory this call added at its highest point.
        const long before = ResidentMemoryKiB();
        ResetPeakMemory();
        r.kind = qev::GetFileEditorName(path, vfsFiles_, &table_, keep);
        r.memoryGrowthKiB = PeakMemoryKiB() - before;
        // The counters exist only on the window source. Any other source, or none, fails the check
        // and leaves them at 0 instead of being dereferenced.
        const auto* window = dynamic_cast<const qev::TVFSFileWindowSource*>(content.get());
        EXPECT_NE(window, nullptr);
        if (window) {
            r.delivered = window->DeliveredBytes();
            r.peakKept = window->PeakKeptBytes();
        }
        return r;
    }

    // Members are destroyed in reverse order, so the session ends before the folder with its
    // plugins is removed.
    TestSystemFolder system_;
    std::unique_ptr<qev::TVFSSession> session_;
    QTemporaryDir files_;
    qev::TVFSFileServices vfsFiles_;
    qev::TFileExtensionManager table_;
};

TEST_F(FileKindReads, AHundredMegabyteLibraryIsToldByItsFirstBytes) {
    const std::string path =
        SparseFile("Big.Lib", LengthPrefixed("PCB 4.0 Binary Library File"), kHundredMegabytes);
    const Reading r = Classify(path);
    EXPECT_EQ(r.kind, "PCBLib");
    // One page is kept; the file system stops after the block that filled it.
    EXPECT_LE(r.peakKept, qev::TVFSFileWindowSource::kPageSize);
    // 1 MiB out of 100: an upper limit that allows for the file system's own block size but not
    // for a pass through the file.
    EXPECT_LE(r.delivered, 1u << 20);
    EXPECT_LT(r.memoryGrowthKiB, 16 * 1024);
}

TEST_F(FileKindReads, AHundredMegabyteCompoundLibraryIsReadSectorBySector) {
    const std::string header =
        "abcd" +
        LengthPrefixed("Marquel for Windows - Schematic Library Editor Binary File Version 5.0");
    // The compound file is only a few sectors long and the zeros behind it belong to no chain, so
    // a reader that follows the chains never needs them.
    const CfbImage image =
        WriteCompoundFile({Stream("FileHeader", header), Stream("Data", std::string(9000, 'd'))});
    const std::string path = SparseFile("Big.Lib", image.bytes, kHundredMegabytes);
    const Reading r = Classify(path);
    EXPECT_EQ(r.kind, "SchLib");
    EXPECT_LE(r.peakKept,
              qev::TVFSFileWindowSource::kKeptPages * qev::TVFSFileWindowSource::kPageSize);
    // Following the directory and the tables jumps back and forth, so more may be delivered than
    // for a plain header, yet still a small part of the file.
    EXPECT_LE(r.delivered, 4u << 20);
    EXPECT_LT(r.memoryGrowthKiB, 16 * 1024);
}

TEST_F(FileKindReads, WindowReadsGiveTheBytesThereAndStopAtTheEnd) {
    std::string content(2000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    const std::string path = files_.path().toStdString() + "/plain.bin";
    std::ofstream(path, std::ios::binary) << content;

    qev::TVFSFileWindowSource source(path);
    ASSERT_TRUE(source.Open());
    EXPECT_EQ(source.Size(), content.size());
    // Offset 510 crosses byte 512, and 1990 has only 10 of its 20 bytes left. Reading at the end
    // or past it gives 0 and is no error, and so does asking for nothing.
    const struct {
        std::uint64_t offset;
        std::size_t count, expected;
    } reads[] = {{0, 8, 8},    {510, 4, 4},  {1000, 600, 600}, {1990, 20, 10},
                 {2000, 1, 0}, {5000, 1, 0}, {100, 0, 0}};
    for (const auto& c : reads) {
        std::string buffer(c.count, '?');
        EXPECT_EQ(source.ReadAt(c.offset, buffer.data(), c.count), c.expected) << c.offset;
        // substr throws for a start beyond the string, as with offset 5000, so such reads compare
        // against an empty text.
        const std::string there =
            c.offset < content.size() ? content.substr(c.offset, c.expected) : std::string();
        EXPECT_EQ(buffer.substr(0, c.expected), there) << c.offset;
    }

    char byte = 0;
    const qev::TVFSWindowRead missing =
        qev::VFS_ReadFileWindow(files_.path().toStdString() + "/missing.bin", 0, &byte, 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(qev::VFS_IOResult(), 2);
    // A file that cannot be opened gives a null source, the same answer an opener gives for an
    // unknown path.
    EXPECT_EQ(qev::OpenVFSFileContent(files_.path().toStdString() + "/missing.bin"), nullptr);
}

// Content a file system stores compressed has no size of its own: one delivery measures it.
TEST_F(FileKindReads, CompressedContentIsMeasuredByADelivery) {
    std::string drive;
    ASSERT_TRUE(qev::VFS_MapVirtualDrive("MEM>docs", "Docs", drive));
    const std::string path = drive + ":\\packed.Lib";
    const std::string content = "abcd" + std::string(3000, 'x');
    {
        // The inner block closes the stream, so the content is complete before its attributes are
        // changed.
        qev::TVFS_Stream stream(path, qev::TVFS_Stream::kCreate);
        ASSERT_EQ(stream.Write(content.data(), static_cast<std::uint32_t>(content.size())),
                  content.size());
    }
    qev::TVFSFileInfo info{};
    qev::VFS_GetFileAttributesByName(path, info);
    info.Attributes = info.Attributes | qev::kVfsAttrCompressed;
    // Deliberately wrong: the content has 3004 bytes, so a source that trusted the stored size
    // would report 7.
    info.Size = 7;
    qev::VFS_SetFileAttributesByName(path, info);
    ASSERT_EQ(qev::VFS_IOResult(), 0);

    qev::TVFSFileWindowSource source(path);
    ASSERT_TRUE(source.Open());
    // Taken before Size() is called, because that call does the measuring. The difference is
    // exactly one pass over the 3004 bytes, apart from what opening already delivered.
    const std::uint64_t afterOpen = source.DeliveredBytes();
    EXPECT_EQ(source.Size(), content.size());
    EXPECT_EQ(source.DeliveredBytes() - afterOpen, content.size());
    char last = 0;
    // The last byte lies far beyond the stored size of 7, so it can be read only if the measured
    // size is the one in use.
    EXPECT_EQ(source.ReadAt(content.size() - 1, &last, 1), 1u);
    EXPECT_EQ(last, 'x');
}

}  // namespace
}  // namespace qevtest
