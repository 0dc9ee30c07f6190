// The start-up load of the registry and the shut-down save of the user's files.
#include <gtest/gtest.h>

#include <cstdio>

#include "RegistryFixture.h"
#include "host/registry/RAFFile.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceUpdate.h"
#include "platform/files/AtomicFile.h"

using namespace qev;
using qevtest::LoadedRegistry;
using qevtest::ProgramFolder;
using qevtest::ScriptedPrompts;

namespace {

// Lists the names in registry order, which is the order of installation, so tests can compare both
// at once.
std::vector<std::string> Names(const TInstalledServers& servers) {
    std::vector<std::string> out;
    for (int i = 0; i < servers.ServerCount(); ++i) out.push_back(servers.GetServer(i)->Name);
    return out;
}

TEST(ClientRegistryLoad, RequiredFilesMissingOrBroken) {
    struct Row {
        const char* name;
        std::function<void(const ProgramFolder&)> damage;
        const char* message;
    } rows[] = {
        {"no QEV.INS",
         [](const ProgramFolder& f) { std::filesystem::remove(f.SystemFile("QEV.INS")); },
         "Fatal error: Cannot locate QEV.INS! Application will now terminate."},
        {"QEV.INS cancelled at an error",
         [](const ProgramFolder& f) { f.Write("QEV.INS", "'a'\nEditorName 'Client\n"); },
         "Fatal error loading QEV.INS! Application will now terminate."},
        {"QEV.INS names another server's name",
         [](const ProgramFolder& f) { f.Write("QEV.INS", "'a' 'b'\nEditorName 'NoLibrary'\n"); },
         "Fatal error loading QEV.INS! Application will now terminate."},
        {"QEV.INS without DefaultEditor",
         [](const ProgramFolder& f) { f.Write("QEV.INS", "'a' 'b'\nEditorName 'Client'\n"); },
         "Fatal error loading QEV.INS! Could not find DefaultEditor window kind definition. "
         "Application will now "
         "terminate."},
        {"no Plenorin.INS",
         [](const ProgramFolder& f) { std::filesystem::remove(f.SystemFile("Plenorin.INS")); },
         "Fatal error: Cannot locate Plenorin.INS! Application will now terminate."},
        {"Plenorin library missing",
         [](const ProgramFolder& f) { std::filesystem::remove(f.SystemFile("Plenorin.so")); },
         "Fatal error loading Plenorin.INS! Application will now terminate."},
        {"Plenorin.INS empty", [](const ProgramFolder& f) { f.Write("Plenorin.INS", ""); },
         "Fatal error loading Plenorin.INS! Application will now terminate."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        folder.WriteRequired();
        // Other would install by itself if the load went on, at least in the rows that leave
        // Plenorin.so in place, so its absence below shows that the load stopped.
        folder.Write("Other.INS", "'a' 'b'\nEditorName 'Other'\nEditorExePath 'Plenorin.so'\n");
        row.damage(folder);
        LoadedRegistry reg(folder);
        ScriptedPrompts prompts;
        prompts.SetDefaultAnswer(mrYes);  // cancel at the first syntax error
        EXPECT_FALSE(reg.loader.Load());
        ASSERT_FALSE(prompts.Calls().empty());
        EXPECT_EQ(prompts.Last().text, row.message);
        EXPECT_EQ(prompts.Last().caption, "Veltrana Error");
        EXPECT_EQ(reg.servers.FindServer("Other"), nullptr);  // the remaining steps were skipped
        // After a failed load the registry holds only part of the servers. Saving is refused so
        // that neither user file is written from that part.
        EXPECT_FALSE(reg.loader.Save());
        EXPECT_FALSE(std::filesystem::exists(folder.UserFile("QEV.RCS")));
        EXPECT_FALSE(std::filesystem::exists(folder.UserFile("QEV.RAF")));
    }
}

TEST(ClientRegistryLoad, InstallFilesSortedIgnoringCaseFirstNameWins) {
    ProgramFolder folder;
    folder.WriteRequired();
    folder.Library("x.so");
    // Sorted without case, the files are read as A.Ins, b.ins, c.INS, so First is installed before
    // Second whatever the order of creation. c.INS comes last and finds its name taken, as first
    // and First count as the same.
    folder.Write("b.ins", "'a' 'b'\nEditorName 'Second'\nEditorExePath 'x.so'\n");
    folder.Write("A.Ins", "'a' 'b'\nEditorName 'First'\nEditorExePath 'x.so'\nDate 'A'\n");
    folder.Write(
        "c.INS",
        "'a' 'b'\nEditorName 'first'\nEditorExePath 'x.so'\nDate 'C'\n");  // same name, dropped
    folder.Write("notes.txt", "not an install file");
    LoadedRegistry reg(folder);
    ScriptedPrompts prompts;
    ASSERT_TRUE(reg.loader.Load());
    EXPECT_EQ(Names(reg.servers),
              (std::vector<std::string>{"Client", "Plenorin", "First", "Second"}));
    // Date tells the two files apart: A from A.Ins was kept, C from c.INS was not.
    EXPECT_EQ(reg.servers.FindServer("FIRST")->Date, "A");
    EXPECT_TRUE(prompts.Calls().empty());
}

TEST(ClientRegistryLoad, BrokenOptionalFileIsAskedAboutAndSkipped) {
    ProgramFolder folder;
    folder.WriteRequired();
    folder.Library("x.so");
    folder.Write("Broken.INS",
                 "'a' 'b'\nEditorName 'Broken'\nEditorExePath 'x.so'\nVersion 'unterminated\n");
    folder.Write("Good.INS", "'a' 'b'\nEditorName 'Good'\nEditorExePath 'x.so'\n");
    LoadedRegistry reg(folder);
    // A single answer is given: Yes to the question whether to cancel this file. Good.INS must
    // load without a question of its own.
    ScriptedPrompts prompts({mrYes});
    ASSERT_TRUE(reg.loader.Load());
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_NE(prompts.Calls()[0].text.find("Broken.INS"), std::string::npos);
    EXPECT_NE(prompts.Calls()[0].text.find("Cancel loading this file?"), std::string::npos);
    EXPECT_EQ(reg.servers.FindServer("Broken"), nullptr);
    EXPECT_NE(reg.servers.FindServer("Good"), nullptr);
}

TEST(ClientRegistryLoad, UpdatesRelations) {
    ProgramFolder folder;
    folder.WriteRequired();
    folder.Library("x.so");
    // A and B name each other: B is read inside A and only B learns of A.
    folder.Write("A.INS", "'a' 'b'\nEditorName 'A'\nEditorExePath 'x.so'\nUpdates 'B'\n");
    // a.ins names A with its extension and in lower case. A is still being read at this point, so
    // it is neither read again nor given B as an updater.
    folder.Write("B.INS", "'a' 'b'\nEditorName 'B'\nEditorExePath 'x.so'\nUpdates 'a.ins'\n");
    // Z sorts after the server it updates, which is installed already by then.
    folder.Write(
        "Z.INS",
        "'a' 'b'\nEditorName 'Z'\nEditorExePath 'x.so'\nUpdates 'A'\nUpdates 'Plenorin'\n");
    // A name outside the System folder installs nothing.
    folder.Write("Y.INS",
                 "'a' 'b'\nEditorName 'Y'\nEditorExePath 'x.so'\nUpdates '../user/Evil'\n");
    qevtest::WriteText(folder.UserFile("Evil.INS"), "'a' 'b'\nEditorName 'Evil'\n");
    LoadedRegistry reg(folder);
    ScriptedPrompts prompts;
    ASSERT_TRUE(reg.loader.Load());
    // B is installed while A is being read, so it stands before A. Y is installed although its own
    // target is refused, and Evil does not appear.
    EXPECT_EQ(Names(reg.servers),
              (std::vector<std::string>{"Client", "Plenorin", "B", "A", "Y", "Z"}));
    EXPECT_EQ(reg.servers.FindServer("B")->UpdatedBy, std::vector<std::string>{"A"});
    // Only Z is here: B's line met A unfinished. Z names two servers, and both learn of it.
    EXPECT_EQ(reg.servers.FindServer("A")->UpdatedBy, std::vector<std::string>{"Z"});
    EXPECT_EQ(reg.servers.FindServer("Plenorin")->UpdatedBy, std::vector<std::string>{"Z"});
    EXPECT_TRUE(prompts.Calls().empty());
}

// A chain of install files, each updating the next: reading one inside the other would use up
// the stack long before the end. Every file is installed all the same.
TEST(ClientRegistryLoad, ALongChainOfUpdatesInstallsEveryFile) {
    ProgramFolder folder;
    folder.WriteRequired();
    folder.Library("x.so");
    // The files run from C00000 to C09999, and the last one names C10000, which has no file; that
    // must not stop the load or raise a prompt.
    constexpr int kChain = 10000;
    auto name = [](int i) {
        char text[16];
        // Padding with zeros makes the sorted order the same as the order of the chain, so C00000
        // is opened first and the chain is entered at its head.
        std::snprintf(text, sizeof text, "C%05d", i);
        return std::string(text);
    };
    for (int i = 0; i < kChain; ++i)
        folder.Write(name(i) + ".INS", "'a' 'b'\nEditorName '" + name(i) +
                                           "'\nEditorExePath 'x.so'\nUpdates '" + name(i + 1) +
                                           "'\n");
    LoadedRegistry reg(folder);
    ScriptedPrompts prompts;
    ASSERT_TRUE(reg.loader.Load());
    // The 2 are Client and Plenorin from WriteRequired.
    EXPECT_EQ(reg.servers.ServerCount(), kChain + 2);
    // Samples from the start, the middle and the end are looked up by name; the count above covers
    // the rest.
    for (int i : {0, 1, 30, kChain / 2, kChain - 1})
        EXPECT_NE(reg.servers.FindServer(name(i)), nullptr) << name(i);
    // Where the chain was followed, the relations are there.
    EXPECT_EQ(reg.servers.FindServer(name(1))->UpdatedBy, std::vector<std::string>{name(0)});
    // Relations are checked up to 30 steps deep only; further down the test asks just that the
    // servers are there.
    EXPECT_EQ(reg.servers.FindServer(name(30))->UpdatedBy, std::vector<std::string>{name(29)});
    EXPECT_TRUE(prompts.Calls().empty());
}

// Gives each test its own program folder with a small system resource file: a launcher and a menu
// tree holding MNHelp, whose caption the tests change. No user files exist until a test writes or
// saves them.
class ClientRegistrySave : public testing::Test {
protected:
    void SetUp() override {
        folder.WriteRequired();
        folder.Write("QEV.RCS",
                     "PL PLAbout Command='Client:HelpAbout' Caption='&About' \nEnd\n"
                     "Tree MNDefaultMenu Caption='Menu' TopLevel='True' \n"
                     "    Tree MNHelp Caption='&Help' \n        Link LKAbout PLID='PLAbout' \n     "
                     "   End\n    End\n"
                     "End\n");
    }
    ProgramFolder folder;
    ScriptedPrompts prompts;
};

TEST_F(ClientRegistrySave, CustomisationsSurviveTheNextStart) {
    {
        // The inner block ends the first run: its registry is gone before the second one loads, so
        // what next sees has come from the files.
        LoadedRegistry reg(folder);
        ASSERT_TRUE(reg.loader.Load());
        ASSERT_NE(reg.store.Registry().FindTree("MNDefaultMenu"), nullptr);
        EXPECT_FALSE(reg.store.Registry().FindTree("MNDefaultMenu")->BuiltInCopyID().empty());
        reg.store.Registry().FindLauncher("PLAbout");
        // Three changes are made here: a caption, which goes to QEV.RCS, and a bar and a start-up
        // mode, which go to QEV.RAF.
        reg.store.Registry().FindTree("MNHelp")->SetProperties("&Help me", "", "");
        TServerWindowKind* kind = reg.servers.FindWindowKind("DefaultEditor");
        kind->SetBarType("TLMine", btToolbar);
        reg.servers.FindServer("Plenorin")->StartupMode = 0;
        ASSERT_TRUE(reg.loader.Save());
        // Everything was freed after saving.
        EXPECT_EQ(reg.store.Registry().Count(), 0u);
    }
    ASSERT_TRUE(std::filesystem::exists(folder.UserFile("QEV.RCS")));
    const std::string raf = qevtest::ReadText(folder.UserFile("QEV.RAF"));
    EXPECT_NE(raf.find("'TLMine' Toolbar"), std::string::npos);

    LoadedRegistry next(folder);
    ASSERT_TRUE(next.loader.Load());
    EXPECT_EQ(next.servers.FindServer("Plenorin")->StartupMode, 0);
    EXPECT_EQ(next.servers.FindWindowKind("DefaultEditor")->GetBarType("TLMine"), btToolbar);
    // The user's record waits for the next pass, then renames the system tree again.
    EXPECT_EQ(next.store.Registry().FindTree("MNHelp")->Caption(), "&Help");
    next.servers.FindServer("Plenorin")->LoadResourcesAndApplyUpdates();
    EXPECT_EQ(next.store.Registry().FindTree("MNHelp")->Caption(), "&Help me");
    ASSERT_TRUE(next.loader.Save());
    // The second run changes no bar or mode, so its file must match the first byte for byte.
    EXPECT_EQ(qevtest::ReadText(folder.UserFile("QEV.RAF")), raf);
}

TEST_F(ClientRegistrySave, FailedWriteKeepsTheOldFiles) {
    // An empty resource file and an allocation file with only its header are both accepted by the
    // load, so the failure below can come only from Save.
    qevtest::WriteText(folder.UserFile("QEV.RCS"), "");
    qevtest::WriteText(folder.UserFile("QEV.RAF"),
                       "Resource Allocation File - Version 2.0\r\n\r\n");
    const std::string oldRcs = qevtest::ReadText(folder.UserFile("QEV.RCS"));
    const std::string oldRaf = qevtest::ReadText(folder.UserFile("QEV.RAF"));
    LoadedRegistry reg(folder);
    ASSERT_TRUE(reg.loader.Load());
    reg.store.Registry().FindTree("MNHelp")->SetProperties("&Changed", "", "");
    // Five bytes are less than the header line of QEV.RAF, so a partly written file would differ
    // from the old one and be noticed below.
    SetAtomicWriteFailureAfterBytesForTesting(5);
    std::string error;
    EXPECT_FALSE(reg.loader.Save(&error));
    // Lifted again before the checks, so later writes in the same process are not cut off.
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(qevtest::ReadText(folder.UserFile("QEV.RCS")), oldRcs);
    EXPECT_EQ(qevtest::ReadText(folder.UserFile("QEV.RAF")), oldRaf);
}

// A file whose reading broke off would lose what follows the break when it is written again:
// it is kept beside the new one. A file read to its end is simply replaced.
TEST_F(ClientRegistrySave, BrokenAllocationFileIsBackedUpBeforeItIsReplaced) {
    const std::string header = "Resource Allocation File - Version 2.0\r\n\r\n";
    // backedUp follows from one question: was the file read whole? A server or kind that is not
    // installed is passed over and reading goes on, so no backup is made. A missing StartupMode, a
    // wrong version or a cut-off text breaks the reading. The mode x is stored as 255, yet the
    // file still counts as damaged.
    const struct {
        const char* name;
        std::string text;
        bool backedUp;
    } rows[] = {
        {"clean", header + "Server 'Plenorin' StartupMode 0 EndServer\r\n", false},
        {"server no longer installed", header + "Server 'Gone' StartupMode 0 EndServer\r\n", false},
        {"unknown window kind",
         header + "Server 'Client' StartupMode 0 Editor 'NOSUCHKIND' AvailableBars End "
                  "EndServer\r\nServer 'Plenorin' StartupMode 0 EndServer\r\n",
         false},
        {"block without StartupMode",
         header + "Server 'Client' Editor 'DefaultEditor' EndServer\r\n"
                  "Server 'Plenorin' StartupMode 0 EndServer\r\n",
         true},
        {"another version",
         "Resource Allocation File - Version 3.0\r\n\r\nServer 'Plenorin' StartupMode 0 EndServer",
         true},
        {"cut off inside a bar list",
         header + "Server 'Client' StartupMode 0 Editor 'DefaultEditor' AvailableBars 'TLCut",
         true},
        {"cut off after a server's start-up mode", header + "Server 'Plenorin' StartupMode 0",
         true},
        {"cut off after an Editor word", header + "Server 'Client' StartupMode 0 Editor", true},
        {"start-up mode that is no number",
         header + "Server 'Plenorin' StartupMode x EndServer\r\n", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.UserFile("QEV.RAF");
        // The rows share one folder, so a backup left by the row before would be taken for this
        // row's.
        std::filesystem::remove(path + ".bak");
        qevtest::WriteText(path, row.text);
        LoadedRegistry reg(folder);
        ASSERT_TRUE(reg.loader.Load());
        // Nothing is changed between Load and Save, so the backup depends only on how the file was
        // read.
        ASSERT_TRUE(reg.loader.Save());
        EXPECT_EQ(std::filesystem::exists(path + ".bak"), row.backedUp);
        // The backup must hold the bytes from before Load, including the part the reader never
        // reached.
        if (row.backedUp) EXPECT_EQ(qevtest::ReadText(path + ".bak"), row.text);
        // The new file starts with the 2.0 header in each row, even where the old one named
        // version 3.0.
        EXPECT_EQ(qevtest::ReadText(path).rfind(header, 0), 0u);
    }
}

}  // namespace
