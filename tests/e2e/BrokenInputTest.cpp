// The real program on files broken in the ways that happen: cut off, binary, one endless line,
// a folder or a loop of links where a file belongs, a library without its entry points, a design
// database that is none. Each run ends by itself, says what it could not read, and leaves the
// user's files as they were or, where it replaces one, a copy of the broken one beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
namespace fs = std::filesystem;

const char* const kQuit = "-RClient:QuitFromZelvin";

// Every file of the user folder, by name, with its content ("-> target" for a link).

// The content of a plain file; a mark for anything else.
std::string Content(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) return "-> " + fs::read_symlink(path, ec).string();
    if (fs::is_directory(status)) return "<folder>";
    return QevInstall::ReadFile(path);
}

std::map<std::string, std::string> UserFiles(const QevInstall& qev) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(qev.UserFolder()))
        files[entry.path().filename().string()] = Content(entry.path().string());
    return files;
}

std::string Garbage(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

enum class Breakage { Truncated, Garbage, HugeLine, InvalidUtf8, Folder, LinkLoop, NoEntryPoints };

const char* Name(Breakage b) {
    switch (b) {
        case Breakage::Truncated: return "cut off mid-record";
        case Breakage::Garbage: return "binary garbage";
        case Breakage::HugeLine: return "one huge line";
        case Breakage::InvalidUtf8: return "invalid UTF-8";
        case Breakage::Folder: return "a folder";
        case Breakage::LinkLoop: return "a loop of links";
        case Breakage::NoEntryPoints: return "a library without entry points";
    }
    return "";
}

// Breaks the file at path; good is what a good run left there.
void Break(const std::string& path, Breakage b, const std::string& good, const QevInstall& qev) {
    std::error_code ec;
    fs::remove_all(path, ec);
    auto write = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    switch (b) {
        case Breakage::Truncated: write(good.substr(0, good.size() / 2)); break;
        case Breakage::Garbage: write(Garbage(8192)); break;
        case Breakage::HugeLine: write(std::string(8 << 20, 'A')); break;
        case Breakage::InvalidUtf8: {
            std::string text = good;
            text.insert(text.size() / 2, "\xff\xfe\xc3(");
            write(text);
            break;
        }
        case Breakage::Folder: fs::create_directories(path); break;
        case Breakage::LinkLoop: fs::create_symlink(fs::path(path).filename(), path); break;
        case Breakage::NoEntryPoints:
            fs::copy_file(qev.System() + "/TestServerNoFactory.so", path);
            break;
    }
}

struct Case {
    bool inUserFolder;
    const char* file;
    Breakage breakage;
    int exitCode;
    // Texts the user is shown or the log holds.
    std::vector<std::string> told;
    // The broken file survives: as a backup ".bak" beside its replacement, else in its place.
    bool backedUp;
};

TEST(BrokenInput, EachBrokenFileIsToldOrSkippedAndNothingOfTheUsersIsLost) {
    const std::string prompt = "Cancel loading this file?";
    const std::string notSaved = "Some of your settings could not be saved:";
    const Case cases[] = {
        // clang-format off
        // The user's files: a broken one is told and kept as a backup before it is replaced.
        {true, "Registry.txt", Breakage::Garbage, 0, {"Registry.txt: unreadable line"}, true},
        {true, "Registry.txt", Breakage::HugeLine, 0, {"a copy is kept as Registry.txt.bak"}, true},
        {true, "QEV.RAF", Breakage::Garbage, 0, {"QEV.RAF did not read whole"}, true},
        {true, "QEV.RAF", Breakage::Truncated, 0, {"a copy is kept as QEV.RAF.bak"}, true},
        {true, "UserTools.TLT", Breakage::HugeLine, 0, {"Error reading UserTools.TLT", prompt},
         true},
        {true, "UserTools.TLT", Breakage::Truncated, 0, {"Error reading UserTools.TLT"}, true},
        {true, "UserTools.TLT", Breakage::Garbage, 0, {"Error reading UserTools.TLT"}, true},
        // Read as the legacy code page: nothing is lost, nothing to tell.
        {true, "Registry.txt", Breakage::InvalidUtf8, 0, {}, false},
        // What cannot be replaced stays as it is, and the exit says which settings were lost.
        {true, "Registry.txt", Breakage::Folder, 3, {notSaved, "The preferences were not saved"},
         false},
        {true, "QEV.RCS", Breakage::LinkLoop, 3,
         {notSaved, "The user's resources were not saved", "Too many levels of symbolic links"},
         false},
        {true, "UserTools.TLT", Breakage::LinkLoop, 3, {notSaved, "The tools layout was not saved"},
         false},
        // The System folder is never written; what of it cannot be read is said.
        {false, "QEV.TLT", Breakage::LinkLoop, 0, {"Cannot read", "QEV.TLT"}, false},
        {false, "QEV.TLT", Breakage::Folder, 0, {"Cannot read", "QEV.TLT"}, false},
        {false, "QEV.TLT", Breakage::Garbage, 0, {"Error reading QEV.TLT at line 1"}, false},
        {false, "Spare.INS", Breakage::Garbage, 0, {"Error reading Spare.INS at line", prompt}, false},
        {false, "Spare.INS", Breakage::Folder, 0, {"Error reading Spare.INS"}, false},
        {false, "QEV.RCS", Breakage::Truncated, 0, {"Error reading QEV.RCS", prompt}, false},
        {false, "FileExtensions.Txt", Breakage::Folder, 0,
         {"FileExtensions.Txt: Is a directory; every file has the default kind"}, false},
        {false, "FileExtensions.Txt", Breakage::LinkLoop, 0,
         {"Too many levels of symbolic links; every file has the default kind"}, false},
        {false, "FileSystem_Spare.so", Breakage::Garbage, 0,
         {"FileSystem_Spare.so: invalid ELF header"}, false},
        {false, "FileSystem_Spare.so", Breakage::NoEntryPoints, 0,
         {"FileSystem_Spare.so is not a file-system plug-in: it lacks VirtualFileSystemFactory"},
         false},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + Name(c.breakage));
        QevInstall qev;
        // Good runs first: the user's files as the program writes them again and again (the
        // first run's layout still gains what the second finds in it).
        ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
        ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
        const std::string path =
            c.inUserFolder ? qev.UserFile(c.file) : qev.System() + "/" + c.file;
        Break(path, c.breakage, QevInstall::ReadFile(path), qev);
        const auto before = UserFiles(qev);
        const std::string broken = Content(path);

        const qevtest::RunResult r = qev.Run({kQuit}, 60000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        for (const std::string& text : c.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err.substr(0, 2000);

        auto after = UserFiles(qev);
        if (c.backedUp) {
            EXPECT_EQ(after[std::string(c.file) + ".bak"], broken);
            EXPECT_NE(after[c.file], broken);
            after.erase(std::string(c.file) + ".bak");
            after.erase(c.file);
        } else if (c.inUserFolder && c.breakage != Breakage::InvalidUtf8) {
            EXPECT_EQ(after[c.file], before.at(c.file));
        } else if (!c.inUserFolder && c.breakage != Breakage::Folder &&
                   c.breakage != Breakage::LinkLoop) {
            EXPECT_EQ(Content(path), broken);
        }
        // Every other file of the user reads as it did, and no temporary is left.
        for (const auto& [name, content] : after) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
            if (name == c.file) continue;
            // The layout saved is what the user's and the installation's layouts gave together.
            if (name == "UserTools.TLT" && fs::path(c.file).extension() == ".TLT") continue;
            const auto was = before.find(name);
            ASSERT_NE(was, before.end()) << name;
            EXPECT_EQ(content, was->second) << name;
        }
    }
}

// While a server's install file is broken the server is not installed; the bars the user gave
// its kinds wait in the allocation file and are there again once the file is mended.
TEST(BrokenInput, AServerWhoseInstallFileIsBrokenForARunKeepsTheUsersBars) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
    std::string raf = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    const std::string kind = "     Editor 'TESTDOC'\r\n          AvailableBars\r\n";
    const std::size_t at = raf.find(kind);
    ASSERT_NE(at, std::string::npos) << raf;
    raf.insert(at + kind.size(), "               'TLMine' Toolbar\r\n");
    qev.WriteUser("QEV.RAF", raf);

    qev.Write("TestServer.INS", Garbage(4096));
    const qevtest::RunResult broken = qev.Run({kQuit});
    ASSERT_TRUE(broken.finished);
    EXPECT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_NE(broken.err.find("Error reading TestServer.INS"), std::string::npos) << broken.err;
    EXPECT_NE(QevInstall::ReadFile(qev.UserFile("QEV.RAF")).find("'TLMine' Toolbar"),
              std::string::npos);

    qev.Install("good/TestServer.INS");
    ASSERT_EQ(qev.Run({kQuit}).exitCode, 0);
    const std::string mended = QevInstall::ReadFile(qev.UserFile("QEV.RAF"));
    const std::size_t block = mended.find("Server 'TestServer'");
    ASSERT_NE(block, std::string::npos) << mended;
    EXPECT_LT(mended.find(kind, block), mended.find("'TLMine' Toolbar", block)) << mended;
    EXPECT_NE(mended.find("'TLMine' Toolbar", block), std::string::npos) << mended;
    EXPECT_EQ(mended.find("Server 'TestServer'"), mended.rfind("Server 'TestServer'")) << mended;
}

// Runs the program until it ends, as the user nobody when the test runs as root (who reads every
// file whatever its mode), with the installation given to that user.
qevtest::RunResult RunAsOwner(const QevInstall& qev, const std::vector<std::string>& arguments) {
    QProcess p;
    p.setProcessEnvironment(qev.Environment());
    QStringList args;
    QString program = QString::fromStdString(qev.Bin() + "/qev");
    if (::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(qev.Root()))
            (void)::lchown(entry.path().c_str(), 65534, 65534);
        (void)::chown(qev.Root().c_str(), 65534, 65534);
        args << "--reuid=65534"
             << "--regid=65534"
             << "--clear-groups" << program;
        program = "setpriv";
    }
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    p.start(program, args);
    p.waitForStarted(10000);
    return QevInstall::Finish(p, 60000);
}

// What the user may not read or the program may not write is told at exit, and stays as it was:
// never replaced by what an empty file would have given.
TEST(BrokenInput, UserFilesThatCannotBeReadOrReplacedAreToldAndKept) {
    const struct {
        const char* file;  // empty: the user folder itself
        mode_t mode;
        std::vector<std::string> told;
    } rows[] = {
        {"QEV.RCS", 0, {"Cannot read", "QEV.RCS", "The user's resources were not saved"}},
        {"Registry.txt", 0, {"The preferences were not saved", "Permission denied"}},
        {"UserTools.TLT", 0, {"Cannot read", "The tools layout was not saved"}},
        {"", 0555, {"The preferences were not saved", "The tools layout was not saved"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(*row.file ? row.file : "the user folder"));
        QevInstall qev;
        ASSERT_EQ(RunAsOwner(qev, {kQuit}).exitCode, 0);
        qev.WriteUser("QEV.RCS", qevtest::KeyCommandRecords({{"Ctrl+F7", "Client:About"}}));
        const std::string path = *row.file ? qev.UserFile(row.file) : qev.UserFolder();
        const auto before = UserFiles(qev);
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);

        const qevtest::RunResult r = RunAsOwner(qev, {kQuit});
        ::chmod(path.c_str(), *row.file ? 0600 : 0700);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_NE(r.err.find("Some of your settings could not be saved:"), std::string::npos);
        for (const std::string& text : row.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
        // The file that could not be read is as it was, and so is every file that could not be
        // replaced; nothing was left half-written beside them.
        const auto after = UserFiles(qev);
        if (*row.file) EXPECT_EQ(after.at(row.file), before.at(row.file));
        if (!*row.file) EXPECT_EQ(after, before);
        for (const auto& [name, content] : after)
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

// Names on the command line are bytes: one that is not valid UTF-8 names its file all the same.
TEST(BrokenInput, ACommandLineFileWhoseNameIsNotUtf8Opens) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    const std::string document = qev.Root() + "/Caf\xe9 \xff.Tst";
    std::ofstream(document, std::ios::binary) << "text";
    // The test's own process arguments are text; the shell hands the program the bytes.
    QProcess p;
    p.setProcessEnvironment(qev.Environment());
    p.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf '%s/Caf\\351 \\377.Tst' \"$1\")\" \"$2\"",
                        QString::fromStdString(qev.Bin() + "/qev"),
                        QString::fromStdString(qev.Root()), kQuit});
    p.waitForStarted(10000);
    const qevtest::RunResult r = QevInstall::Finish(p, 30000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(qev.LogIndex({"\"event\":\"document.open\"", "\"file\":\"" + document + "\""}), 0)
        << qev.Log();
    // A name Qt cannot spell is not removed with the temporary folder.
    fs::remove(document);
}

// A design database chosen for export that is none, or is damaged, is skipped with its reason;
// the file stays byte for byte as it was and nothing appears beside it.
TEST(BrokenInput, DesignDatabasesThatDoNotOpenAreSkippedWithTheirReasonAndStayAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } rows[] = {
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::binary); },
         "it cannot be opened as a design database"},
        {"binary garbage",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << Garbage(65536); },
         "it cannot be opened as a design database"},
        {"a database header on garbage",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 << std::string("SQLite format 3\0", 16) + Garbage(8192);
         },
         "it cannot be opened as a design database"},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, "it is a folder"},
        {"a loop of links",
         [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         "Too many levels of symbolic links"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QevInstall qev;
        const std::string folder = qev.Root() + "/work";
        fs::create_directories(folder);
        const std::string database = folder + "/D.DDB";
        row.make(database);
        std::error_code ec;
        const bool regular = fs::is_regular_file(fs::symlink_status(database, ec));
        const std::string before = regular ? QevInstall::ReadFile(database) : "";

        qev.SetEnvironment("QEV_TEST_OPEN_FILES", database);
        const qevtest::RunResult r = qev.Run({"-RClient:ExportDDBs", kQuit}, 60000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(database + " was not exported: " + row.reason), std::string::npos)
            << r.err;
        if (regular) EXPECT_EQ(QevInstall::ReadFile(database), before);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(folder))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{"D.DDB"});
    }
}

}  // namespace
