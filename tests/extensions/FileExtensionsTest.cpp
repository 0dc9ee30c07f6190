// The file-extension table, the kind of library files by their header text, and the export
// that hands a file's kind to servers.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "CompoundFileWriter.h"
#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/FileExtensionServices.h"
#include "host/extensions/FileExtensions.h"
#include "vfs/client/VFSAPIFunctions.h"

// Declared with C linkage so that the test calls the same exported functions as a server does.
extern "C" void VFSAPI_VFS_GetFileEditorName(const char* path, char* dest);
extern "C" void VFSAPI_VFS_SetFileEditorName(const char* path, const char* editorName);

namespace qevtest {
namespace {

using qev::TFileExtensionManager;

// Files by name, as the virtual file system would give them.
struct MemoryFiles final : qev::FileServices {
    std::map<std::string, std::string> content;
    // Every path asked for, whether or not it exists; a test reads it to see which files were
    // looked into.
    std::set<std::string> opened;
    bool FileExists(const std::string& f) override { return content.count(f) > 0; }
    std::string EditorNameForFile(const std::string&) override { return {}; }
    std::string DefaultExtensionForEditor(const std::string&) override { return {}; }
    // The returned function keeps a pointer to this object, which must outlive it. An unknown path
    // gives a null source, not an empty one.
    qev::FileContentOpener Opener() {
        return [this](const std::string& f) -> std::shared_ptr<const qev::ByteSource> {
            opened.insert(f);
            const auto it = content.find(f);
            return it == content.end() ? nullptr
                                       : std::make_shared<qev::MemoryByteSource>(it->second);
        };
    }
};

// The header form of a library: one byte with the length, then the text. It holds for at most 255
// characters, as a longer size would not fit the byte.
std::string LengthPrefixed(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// The section line is added here, so lines starts inside [FileExtensions] and may open another
// section itself.
TFileExtensionManager Table(const std::string& lines) {
    TFileExtensionManager table;
    table.LoadFromText("[FileExtensions]\n" + lines);
    return table;
}

TEST(FileExtensionTable, KindsOfFiles) {
    const TFileExtensionManager table = Table(
        "Plan=PLAN\n"
        "plan=Other\n"        // the first mapping of an extension wins
        "  Txt  =  TEXT  \n"  // trimmed
        "Doc=\n"              // an empty value adds nothing
        "=Nameless\n"
        "Wks=WKS\n"
        "S07=Other\n"  // a table line comes before the added ones
        "[Other]\n"
        "Xyz=WRONG\n");
    struct Case {
        const char* file;
        const char* kind;
    };
    // plan.s07 follows its own table line, while s08 and S99 get their kind from the added
    // extensions, which have exactly two digits: s100 is unmapped. The dot in the folder a.plan
    // must not count as the extension of README. Whatever finds no mapping gets TEXT.
    const Case cases[] = {
        {"C:\\Sites\\Main.PLAN", "PLAN"},
        {"/work/main.plan", "PLAN"},
        {"notes.TXT", "TEXT"},
        {"plan.s07", "Other"},
        {"plan.s08", "SCH"},
        {"plan.S99", "SCH"},
        {"plan.s100", "TEXT"},
        {"a.Doc", "TEXT"},
        {"a.Xyz", "TEXT"},
        {"README", "TEXT"},
        {"C:\\a.plan\\README", "TEXT"},
        {"ends.", "TEXT"},
        {"", "TEXT"},
        {"x.wks", "WKS"},
    };
    for (const Case& c : cases) EXPECT_EQ(table.GetEditorForFile(c.file), c.kind) << c.file;
}

TEST(FileExtensionTable, DefaultLineSetsTheKindOfUnmappedFiles) {
    // The key is found in any case, and of two default lines the first one counts.
    for (const char* line : {"Default=SCH\n", "DEFAULT = SCH\n", "default=SCH\nDefault=Other\n"}) {
        const TFileExtensionManager table = Table(std::string("Txt=TEXT\n") + line);
        EXPECT_EQ(table.GetEditorForFile("x.unknown"), "SCH") << line;
        EXPECT_EQ(table.GetEditorForFile("noextension"), "SCH") << line;
        EXPECT_EQ(table.GetEditorForFile("x.txt"), "TEXT") << line;
        // If the default line were stored as a mapping, "Default" would come back here as the
        // extension of SCH. S00 comes from the added extensions.
        EXPECT_EQ(table.GetExtensionForEditor("SCH"), "S00") << "Default is no mapping: " << line;
    }
    // An empty value leaves the built-in default in place.
    EXPECT_EQ(Table("Default=\n").DefaultEditor(), "TEXT");
}

TEST(FileExtensionTable, ExtensionOfAKind) {
    // Two extensions map to WKS and the first in the table is the answer. sch is written in lower
    // case to show that kinds are compared without case, and a table line such as Sketch comes
    // before the added S00.
    const TFileExtensionManager table = Table("Wks=WKS\nWksGrp=WKS\nSketch=sch\nTxt=TEXT\n");
    struct Case {
        const char* kind;
        const char* extension;
    };
    const Case cases[] = {{"WKS", "Wks"},  {"wks", "Wks"}, {"SCH", "Sketch"},
                          {"TEXT", "Txt"}, {"None", ""},   {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(table.GetExtensionForEditor(c.kind), c.extension) << c.kind;
    // Even a table without lines brings the added extensions once it has been loaded.
    EXPECT_EQ(Table("").GetExtensionForEditor("SCH"), "S00");
}

TEST(FileExtensionTable, TheFileIsFoundIgnoringCaseAndMayBeMissing) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    TFileExtensionManager table;
    EXPECT_EQ(TFileExtensionManager::TablePath(folder), "");
    // Having no table file is no failure: an empty path loads successfully and leaves the table
    // without mappings.
    EXPECT_TRUE(table.LoadFromFile(TFileExtensionManager::TablePath(folder)));
    EXPECT_EQ(table.GetEditorForFile("plan.s07"),
              "TEXT");  // the S-extensions come with the file only
    EXPECT_EQ(table.GetExtensionForEditor("SCH"), "");

    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before it is loaded. The text also has Windows line ends and a section name in lower case.
    std::ofstream(folder + "/FILEEXTENSIONS.TXT")
        << "[fileextensions]\r\nPlan=PLAN\r\nDefault=Other\r\n";
    const std::string path = TFileExtensionManager::TablePath(folder);
    EXPECT_EQ(path, folder + "/FILEEXTENSIONS.TXT");
    EXPECT_TRUE(table.LoadFromFile(path));
    EXPECT_EQ(table.GetEditorForFile("b.plan"), "PLAN");
    // The added extensions come before the default line, which would have given Other.
    EXPECT_EQ(table.GetEditorForFile("plan.s07"), "SCH");
    EXPECT_EQ(table.GetEditorForFile("b.x"), "Other");

    // A table that cannot be read is no table.
    QDir(dir.path()).mkdir("Folder.Txt");
    std::string error;
    // A folder under a file's name exists but cannot be read as text, so here the load fails and
    // says why.
    EXPECT_FALSE(table.LoadFromFile(folder + "/Folder.Txt", &error));
    EXPECT_FALSE(error.empty());
    // The failed load also drops what the earlier one brought: this file was SCH a moment ago.
    EXPECT_EQ(table.GetEditorForFile("plan.s07"), "TEXT");
}

TEST(FileExtensionTable, TheShippedTableLoads) {
    TFileExtensionManager table;
    // Loads the table from the source tree, whose path is put in at build time. The checks below
    // mean nothing without it, so a failure ends the test here.
    ASSERT_TRUE(
        table.LoadFromFile(TFileExtensionManager::TablePath(QEV_SOURCE_DIR "/System/files")));
    EXPECT_EQ(table.GetEditorForFile("readme.txt"), "TEXT");
    EXPECT_EQ(table.GetEditorForFile("Site.Wks"), "WKS");
    EXPECT_EQ(table.GetEditorForFile("unknown.zzz"), "TEXT");
    EXPECT_EQ(table.GetExtensionForEditor("WKS"), "Wks");
}

// The short header ends up in the mini stream and the 5000 bytes of Data in regular sectors, so
// finding the header takes the reader through the directory and the mini table.
std::string CompoundLibrary(const std::string& fileHeader) {
    return WriteCompoundFile(
               {Stream("FileHeader", fileHeader), Stream("Data", std::string(5000, 'd'))})
        .bytes;
}

TEST(FileKind, LibraryFilesByTheirHeader) {
    const std::string pcb4 = "PCB 4.0 Binary Library File";
    const std::string schBinary =
        "Marquel for Windows - Schematic Library Editor Binary File Version 5.0";
    const std::string schAscii12 =
        "Marquel for Windows - Schematic Library Editor Ascii File Version 1.2 - 2.0";
    struct Case {
        const char* what;
        std::string file, content;
        bool exists;
        std::string kind;
    };
    // In a compound library the length byte is byte 4 of FileHeader. In the case with the text at
    // byte 0, byte 4 is the blank behind "PCB", taken as a length of 32, and the text starting at
    // "4.0" no longer matches. In the case with a length of 10, only "PCB 4.0 Bi" is left. The
    // damaged file is cut at byte 700, inside its first sector, so it still has the signature but
    // no directory.
    const Case cases[] = {
        {"PCB header", "parts.LIB", LengthPrefixed(pcb4), true, "PCBLib"},
        {"PCB 3.0 and 5.0", "a.lib", LengthPrefixed("PCB 3.0 Binary Library File"), true, "PCBLib"},
        {"", "b.Lib", LengthPrefixed("PCB 5.0 Binary Library File") + "rest of the file", true,
         "PCBLib"},
        {"header inside the text", "c.Lib", LengthPrefixed("xx " + pcb4 + " yy"), true, "PCBLib"},
        {"schematic binary", "d.Lib", LengthPrefixed(schBinary), true, "SchLib"},
        {"schematic ascii", "e.Lib", LengthPrefixed(schAscii12), true, "SchLib"},
        {"case counts", "f.Lib", LengthPrefixed("pcb 4.0 binary library file"), true, "LIBKIND"},
        {"length cuts the text", "g.Lib", std::string(1, '\x0A') + pcb4, true, "LIBKIND"},
        {"no header", "h.Lib", "", true, "LIBKIND"},
        {"missing file", "i.Lib", LengthPrefixed(pcb4), false, "LIBKIND"},
        {"other extension", "j.txt", LengthPrefixed(pcb4), true, "TEXT"},
        {"name ends in lib", "klib", LengthPrefixed(pcb4), true, "TEXT"},
        {"folder path", "C:\\Libs\\Parts.Lib", LengthPrefixed(schBinary), true, "SchLib"},
        {"compound, from byte 4", "m.Lib",
         CompoundLibrary("\x01\x02\x03\x04" + LengthPrefixed(schBinary)), true, "SchLib"},
        {"compound, PCB", "n.Lib", CompoundLibrary("abcd" + LengthPrefixed(pcb4)), true, "PCBLib"},
        {"compound, at byte 0", "o.Lib", CompoundLibrary(LengthPrefixed(pcb4)), true, "LIBKIND"},
        {"compound without FileHeader", "p.Lib",
         WriteCompoundFile({Stream("Other", "abcd" + LengthPrefixed(pcb4))}).bytes, true,
         "LIBKIND"},
        {"damaged compound", "q.Lib", CompoundLibrary("abcd" + LengthPrefixed(pcb4)).substr(0, 700),
         true, "LIBKIND"},
    };
    // LIBKIND is a kind no header gives, so it shows that the answer came from the table and not
    // from the content.
    const TFileExtensionManager table = Table("Lib=LIBKIND\nTxt=TEXT\n");
    for (const Case& c : cases) {
        MemoryFiles files;
        // For a missing file the content is left out, and the kind must come from the name alone.
        if (c.exists) files.content[c.file] = c.content;
        EXPECT_EQ(qev::GetFileEditorName(c.file, files, &table, files.Opener()), c.kind)
            << c.what << " " << c.file;
    }
}

// Without a table a library is still told by its header, and any other answer falls back to TEXT,
// also for the S-extensions.
TEST(FileKind, WithoutATableEveryOtherFileIsText) {
    MemoryFiles files;
    files.content["x.Lib"] = "nothing";
    files.content["y.Lib"] = LengthPrefixed("PCB 4.0 Binary Library File");
    for (const char* f : {"x.Lib", "plan.s07", "a.plan"})
        EXPECT_EQ(qev::GetFileEditorName(f, files, nullptr, files.Opener()), "TEXT") << f;
    EXPECT_EQ(qev::GetFileEditorName("y.Lib", files, nullptr, files.Opener()), "PCBLib");
    EXPECT_EQ(files.opened,
              (std::set<std::string>{"x.Lib", "y.Lib"}));  // only library files are read
}

// A length byte beyond the bytes there gives those bytes only, in a plain file and in a stream.
TEST(FileKind, HeaderTextNeverGoesPastTheBytesRead) {
    struct Case {
        std::string content, header;
    };
    // 0xC8 claims 200 characters where five follow. With 0xFF a plain file gives 255 characters,
    // but a stream gives 254, as there the length byte and the text share 255 bytes. A stream of
    // two bytes ends before the length byte at 4 and gives an empty text.
    const Case cases[] = {
        {std::string(1, '\xC8') + "short", "short"},
        {std::string(1, '\xFF') + std::string(300, 'z'), std::string(255, 'z')},
        {std::string(1, '\x03') + "abcdef", "abc"},
        {std::string(1, '\x05'), ""},
        {"", ""},
        {CompoundLibrary("1234" + std::string(1, '\xC8') + "tiny"), "tiny"},
        {CompoundLibrary("1234" + std::string(1, '\xFF') + std::string(400, 'q')),
         std::string(254, 'q')},
        {CompoundLibrary("12"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qev::ReadHeaderText(std::make_shared<qev::MemoryByteSource>(c.content)),
                  c.header);
}

TEST(FileEditorNameExport, CopiesTheKindIntoTheCallersBufferAndTheSetterChangesNothing) {
    MemoryFiles files;
    files.content["parts.Lib"] = LengthPrefixed("PCB 4.0 Binary Library File");
    // The kind of 3000 characters is meant to be longer than the export's buffer, so that the copy
    // has to be cut.
    const TFileExtensionManager table = Table("Txt=TEXT\nLong=" + std::string(3000, 'K') + "\n");
    qev::FileExtensionServices services(files, &table, files.Opener());
    // The exported functions take no services of their own and find them through this program-wide
    // pointer. It refers to locals of this test, so it has to be cleared before they go out of
    // scope.
    qev::SetProgramFileServices(&services);

    // The 16 bytes behind the buffer size are a guard filled with '#', so a write past the end
    // becomes visible.
    char dest[qev::kVFSAPIBufferSize + 16];
    std::memset(dest, '#', sizeof dest);
    VFSAPI_VFS_GetFileEditorName("parts.Lib", dest);
    EXPECT_STREQ(dest, "PCBLib");
    // The setter is given another kind, and the next query must still answer from the content.
    VFSAPI_VFS_SetFileEditorName("parts.Lib", "SCH");
    VFSAPI_VFS_GetFileEditorName("parts.Lib", dest);
    EXPECT_STREQ(dest, "PCBLib");
    VFSAPI_VFS_GetFileEditorName("a.long", dest);
    // One byte less than the buffer, which leaves room for the closing zero.
    EXPECT_EQ(std::strlen(dest), qev::kVFSAPIBufferSize - 1);
    EXPECT_EQ(dest[qev::kVFSAPIBufferSize], '#');
    VFSAPI_VFS_GetFileEditorName(nullptr, dest);
    EXPECT_STREQ(dest, "TEXT");
    // A null destination must simply return; the test passes by getting through this call.
    VFSAPI_VFS_GetFileEditorName("x.txt", nullptr);

    // A failure inside never reaches the server.
    qev::FileExtensionServices throwing(
        files, &table, [](const std::string&) -> std::shared_ptr<const qev::ByteSource> {
            throw std::runtime_error("no");
        });
    qev::SetProgramFileServices(&throwing);
    VFSAPI_VFS_GetFileEditorName("parts.Lib", dest);
    EXPECT_STREQ(dest, "TEXT");
    // Clears the pointer while both services objects still exist.
    qev::SetProgramFileServices(nullptr);
}

}  // namespace
}  // namespace qevtest
