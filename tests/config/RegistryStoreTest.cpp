/*
 * Exercises a store of typed values, grouped in named sections, that is kept as a text file. Most
 * cases write values into one store, save it, and load the same path into a second store, so what
 * is compared has really passed through the file. Cases that neither load nor save hand over a
 * path that is only a filler. Each test builds its own store, and those that touch the disk work
 * in a temporary folder, so nothing carries over between them.
 */
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/AtomicFile.h"

namespace qev {
namespace {

TEST(RegistryStore, LivesInTheUserFolder) {
    const std::string config = qgetenv("XDG_CONFIG_HOME").toStdString();
    // The test run has to set XDG_CONFIG_HOME; without it the expected path below would mean
    // nothing.
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(RegistryStore::DefaultFilePath(), config + "/Korbant/Registry.txt");
}

TEST(RegistryStore, TypedValuesRoundTripThroughTheFileIgnoringCase) {
    QTemporaryDir dir;
    // A fresh temporary folder has no sub/folder, so Save has to create the missing folders
    // itself.
    const std::string path = dir.filePath("sub/folder/Registry.txt").toStdString();
    RegistryStore store(path);
    // Holds the characters the file format itself uses. The leading %25 would come back as a bare
    // % if the percent sign were not escaped on writing.
    const std::string awkward = "%25 = [x]\n\ttab\r\\;end";
    // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit an
    // int.
    store.WriteInteger("Client Preferences", "Highest Transparency", -2147483647 - 1);
    store.WriteBool("Client Preferences", "Animated Panels", false);
    store.WriteString("Client Preferences", "Dialog Font Name", "Caf\xc3\xa9");
    store.WriteString("History\\Open", awkward, awkward);
    // Written raw, this section and name would start their lines like a comment and a section
    // header.
    store.WriteString(";[Odd]=", "[name", "");
    ASSERT_TRUE(store.Save());

    RegistryStore back(path);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.ReadInteger("CLIENT PREFERENCES", "highest transparency"), -2147483647 - 1);
    EXPECT_EQ(back.ReadBool("client preferences", "ANIMATED PANELS"), false);
    EXPECT_EQ(back.ReadString("Client Preferences", "Dialog Font Name"), "Caf\xc3\xa9");
    EXPECT_EQ(back.ReadString("history\\OPEN", awkward), awkward);
    EXPECT_EQ(back.ReadString(";[odd]=", "[NAME"), "");
    // Sections keep the order and spelling of their first write, whatever case later lookups use.
    EXPECT_EQ(back.SectionNames(),
              (std::vector<std::string>{"Client Preferences", "History\\Open", ";[Odd]="}));
    EXPECT_EQ(back.Text(), store.Text());
}

TEST(RegistryStore, AReadOfTheWrongTypeFindsNothing) {
    RegistryStore store("unused");
    store.WriteString("S", "Size", "8");
    store.WriteInteger("S", "Bold", 1);
    // The stored type must match: the text "8" is not parsed as a number, nor is the integer 1
    // taken for a bool.
    EXPECT_EQ(store.ReadInteger("S", "Size"), std::nullopt);
    EXPECT_EQ(store.ReadBool("S", "Bold"), std::nullopt);
    EXPECT_TRUE(store.ValueExists("s", "size"));
    store.WriteInteger("s", "SIZE", 9);  // replaces, keeping the first spelling
    EXPECT_EQ(store.ReadInteger("S", "Size"), 9);
    EXPECT_EQ(store.ValueNames("S"), (std::vector<std::string>{"Size", "Bold"}));
}

TEST(RegistryStore, EraseSectionTakesItsSubSectionsOnly) {
    RegistryStore store("unused");
    store.WriteBool("History", "a", true);
    store.WriteBool("History\\Open", "a", true);
    // Shares only the leading letters with History. Without the backslash after the name it is no
    // sub-section and must survive.
    store.WriteBool("HistoryOther", "a", true);
    EXPECT_TRUE(store.EraseSection("HISTORY"));
    EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"HistoryOther"}));
    EXPECT_FALSE(store.EraseSection("History"));
}

TEST(RegistryStore, DamagedFileKeepsWhatCanBeReadAndIsBackedUpBeforeReplacing) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Registry.txt").toStdString();
    // Only Good and Flag are readable. The others fail in turn: a value before any section, a
    // stray x after the digits, a number beyond 32 bits, no type, an escape without two hex
    // digits, and a header cut off before its bracket.
    const std::string damaged =
        "; Software\\Korbant\\Veltrana\n"
        "orphan=dword:1\n"
        "[S]\n"
        "Good=dword:7\n"
        "Bad=dword:12x\n"
        "Huge=dword:99999999999\n"
        "NoType=7\n"
        "Esc=sz:%G1\n"
        "Flag=bool:true\n"
        "[Trunc";
    ASSERT_TRUE(WriteFileAtomically(path, damaged));
    RegistryStore store(path);
    std::string error;
    EXPECT_FALSE(store.Load(&error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(store.ReadInteger("S", "Good"), 7);
    EXPECT_EQ(store.ReadBool("S", "Flag"), true);
    EXPECT_EQ(store.ValueNames("S"), (std::vector<std::string>{"Good", "Flag"}));

    ASSERT_TRUE(store.Save());
    std::string backup;
    ASSERT_TRUE(ReadWholeFile(path + ".bak", backup));
    EXPECT_EQ(backup, damaged);
    RegistryStore again(path);
    EXPECT_TRUE(again.Load());
}

TEST(RegistryStore, TheFileAndItsBackupAreTheOwnersAlone) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Registry.txt").toStdString();
    // Masks off the file type and keeps the permission bits. ASSERT cannot be used in here, as it
    // returns without a value.
    auto mode = [](const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 0777;
    };
    RegistryStore store(path);
    store.WriteString("FileSystem_Vault", "Password", "secret");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mode(path), 0600u);
    // An older file others could read is narrowed at the next save, and so is its backup.
    ASSERT_TRUE(WriteFileAtomically(path, "[S]\nbroken line\n", nullptr, 0644));
    RegistryStore damaged(path);
    // The failed load matters: it is what makes the next Save leave a backup to check.
    EXPECT_FALSE(damaged.Load());
    ASSERT_TRUE(damaged.Save());
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(mode(path + ".bak"), 0600u);
}

TEST(RegistryStore, MissingFileIsAnEmptyStore) {
    QTemporaryDir dir;
    RegistryStore store(dir.filePath("none.txt").toStdString());
    // Written before loading to show that Load discards what was in memory, even when there is no
    // file.
    store.WriteBool("S", "x", true);
    EXPECT_TRUE(store.Load());
    EXPECT_TRUE(store.SectionNames().empty());
}

}  // namespace
}  // namespace qev
