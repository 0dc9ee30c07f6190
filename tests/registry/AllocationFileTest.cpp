// The resource allocation file: the written form, reading it back, and damaged files.
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "host/registry/RAFFile.h"
#include "platform/files/AtomicFile.h"

using namespace qev;

namespace {

// Holds a registry of three servers built in memory, with no launchers or trees behind their bars.
// Tests also create extra instances by hand to get a second registry with the same servers in
// their starting state; that is why the members are public and TestBody has a body.
class AllocationFile : public testing::Test {
public:
    // GoogleTest calls this only on the fixture it runs, so a hand-made instance stays empty until
    // the test calls it.
    void SetUp() override {
        // The order here is the order of the written file: servers, kinds and bars come out as
        // they were added, and the expected text below relies on it.
        Add("Client", {{"DefaultEditor",
                        {{"MNDefaultMenu", btMenu},
                         {"TLStandard", btToolbar},
                         {"HKDefault", btHotkeyTable}}}});
        Add("Plenorin", {});
        Add("TestSrv", {{"TESTDOC", {{"MNTestMenu", btMenu}}}, {"OTHER", {}}});
    }
    void Add(const std::string& name,
             std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> kinds) {
        auto r = std::make_unique<TServerRecord>();
        r->Name = name;
        for (auto& [kindName, bars] : kinds) {
            auto k = std::make_unique<TServerWindowKind>();
            k->Name = kindName;
            for (auto& [id, type] : bars) k->SetBarType(id, type);
            r->AddWindowKind(std::move(k));
        }
        servers.AddServer(std::move(r));
    }
    TServerWindowKind& Kind(const char* name) { return *servers.FindWindowKind(name); }
    // testing::Test leaves TestBody pure virtual. Without this empty one, AllocationFile could not
    // be created as a plain object; the TEST_F classes override it.
    void TestBody() override {}

    // Declared before servers, which is given its address, so that it is built first and destroyed
    // last.
    ResourceStore store;
    TInstalledServers servers{&store, nullptr};
};

TEST_F(AllocationFile, WrittenFormListsEveryBarEvenWithoutItsTree) {
    servers.FindServer("Client")->StartupMode = 0;
    // No tree of these bars is loaded: they are written all the same.
    const std::string expected =
        "Resource Allocation File - Version 2.0\r\n"
        "\r\n"
        "Server 'Client'\r\n"
        "     StartupMode 0\r\n"
        "     Editor 'DefaultEditor'\r\n"
        "          AvailableBars\r\n"
        "               'MNDefaultMenu' Menu\r\n"
        "               'TLStandard' Toolbar\r\n"
        "               'HKDefault' HotkeyTable\r\n"
        "          End\r\n"
        "EndServer\r\n"
        "Server 'Plenorin'\r\n"
        "     StartupMode 1\r\n"
        "EndServer\r\n"
        "Server 'TestSrv'\r\n"
        "     StartupMode 1\r\n"
        "     Editor 'TESTDOC'\r\n"
        "          AvailableBars\r\n"
        "               'MNTestMenu' Menu\r\n"
        "          End\r\n"
        "     Editor 'OTHER'\r\n"
        "          AvailableBars\r\n"
        "          End\r\n"
        "EndServer\r\n";
    // The whole text is compared, so line ends, indentation and order count too. OTHER shows that
    // a kind without bars still writes an empty AvailableBars list with its End.
    EXPECT_EQ(FormatAllocationFile(servers), expected);
}

TEST_F(AllocationFile, RoundTripIntoAFreshRegistry) {
    Kind("DefaultEditor").SetBarType("TLUser", btMenu);
    Kind("TESTDOC").SetBarType("HKUser", btHotkeyTable);
    servers.FindServer("TestSrv")->StartupMode = 0;
    const std::string text = FormatAllocationFile(servers);

    // fresh has the same servers but none of the changes above, so equal text at the end means
    // that the added bars, their types, the mode and the order were all read from the file.
    AllocationFile fresh;
    fresh.SetUp();
    ReadAllocationText(fresh.servers, text);
    EXPECT_EQ(FormatAllocationFile(fresh.servers), text);
}

TEST_F(AllocationFile, OldMenuWrittenAsAnotherTypeBeforeAnyToolbarReadsBack) {
    // The menu became a shortcut table after bars were added: written first in its block, it
    // is listed before the toolbar that was there when it was demoted.
    TServerWindowKind& k = Kind("TESTDOC");
    k.SetBarType("TLAdded", btToolbar);
    k.SetBarType("MNTestMenu", btHotkeyTable);
    k.SetBarType("MNNew", btMenu);
    ASSERT_EQ(k.GetBarType("MNTestMenu"), btHotkeyTable);
    const std::string text = FormatAllocationFile(servers);

    AllocationFile fresh;
    fresh.SetUp();
    // In fresh, MNTestMenu is still the menu when its HotkeyTable entry is read, with no toolbar
    // there yet; its type must change at that point and stay so when MNNew later becomes the menu.
    EXPECT_TRUE(ReadAllocationText(fresh.servers, text));
    EXPECT_EQ(fresh.Kind("TESTDOC").GetBarType("MNTestMenu"), btHotkeyTable);
    EXPECT_EQ(fresh.Kind("TESTDOC").GetBarType("MNNew"), btMenu);
    EXPECT_EQ(FormatAllocationFile(fresh.servers), text);
}

TEST_F(AllocationFile, BarsTheFileCannotHoldAreLeftOutAndTheRestReadsBack) {
    TServerWindowKind& k = Kind("TESTDOC");
    // Ids stand between single quotes in the file, so a quote inside one would end it early. The
    // word End closes a bar list, and TLAfter is added behind the id end to show that the list
    // goes on past it.
    for (const char* id : {"HK'Quote", " TLBlank", "(TLParen", "end", "TLAfter"})
        k.SetBarType(id, btHotkeyTable);
    const std::string text = FormatAllocationFile(servers);
    EXPECT_EQ(text.find("Quote"), std::string::npos);
    EXPECT_EQ(text.find("TLBlank"), std::string::npos);
    EXPECT_EQ(text.find("TLParen"), std::string::npos);

    AllocationFile fresh;
    fresh.SetUp();
    EXPECT_TRUE(ReadAllocationText(fresh.servers, text));
    EXPECT_EQ(fresh.Kind("TESTDOC").GetBarType("TLAfter"), btHotkeyTable);
    EXPECT_EQ(FormatAllocationFile(fresh.servers), text);
}

TEST_F(AllocationFile, Reading) {
    struct Row {
        const char* name;
        const char* body;  // after the header and the empty line
        std::function<void(AllocationFile&)> check;
    } rows[] = {
        {"non-number mode stores the low byte of -1",
         "Server 'Plenorin'\r\n StartupMode x\r\nEndServer\r\n",
         [](AllocationFile& f) { EXPECT_EQ(f.servers.FindServer("Plenorin")->StartupMode, 255); }},
        {"type words ignore case, unknown words are shortcut tables",
         "Server 'client' StartupMode 0 Editor 'defaulteditor' AvailableBars 'TLStandard' menu "
         "'New' toolbar "
         "'Odd' sidebar End EndServer",
         [](AllocationFile& f) {
             TServerWindowKind& k = f.Kind("DefaultEditor");
             EXPECT_EQ(k.GetBarType("TLStandard"), btMenu);
             // The text does not name MNDefaultMenu. It loses the menu type because TLStandard
             // takes it.
             EXPECT_EQ(k.GetBarType("MNDefaultMenu"), btToolbar);  // demoted
             EXPECT_EQ(k.GetBarType("New"), btToolbar);
             EXPECT_EQ(k.GetBarType("Odd"), btHotkeyTable);
             EXPECT_EQ(f.servers.FindServer("Client")->StartupMode, 0);
         }},
        {"unknown server block skipped, later blocks applied",
         "Server 'Gone' StartupMode 0 Editor 'X' AvailableBars 'A' Menu End EndServer\r\n"
         "Server 'Plenorin' StartupMode 0 EndServer",
         [](AllocationFile& f) { EXPECT_EQ(f.servers.FindServer("Plenorin")->StartupMode, 0); }},
        {"unknown kind skipped, the rest still read",
         "Server 'Client' StartupMode 0 Editor 'NOSUCHKIND' AvailableBars 'A' Menu End "
         "Editor 'DefaultEditor' AvailableBars 'Later' Toolbar End EndServer\r\n"
         "Server 'TestSrv' StartupMode 0 Editor 'TESTDOC' AvailableBars 'HKNew' HotkeyTable End "
         "EndServer",
         [](AllocationFile& f) {
             EXPECT_TRUE(f.Kind("DefaultEditor").HasBar("Later"));
             // The list of the unknown kind is read up to its End and dropped, so A lands in no
             // other kind and the next Editor word is still seen.
             EXPECT_FALSE(f.Kind("DefaultEditor").HasBar("A"));
             EXPECT_EQ(f.servers.FindServer("TestSrv")->StartupMode, 0);
             EXPECT_EQ(f.Kind("TESTDOC").GetBarType("HKNew"), btHotkeyTable);
         }},
        {"missing StartupMode ends the reading",
         "Server 'Client' Editor 'DefaultEditor' EndServer Server 'Plenorin' StartupMode 0 "
         "EndServer",
         [](AllocationFile& f) { EXPECT_EQ(f.servers.FindServer("Plenorin")->StartupMode, 1); }},
        {"file cut off inside a bar list keeps what was read",
         "Server 'TestSrv' StartupMode 0 Editor 'TESTDOC' AvailableBars 'TLOne' Toolbar 'TLCut",
         [](AllocationFile& f) {
             EXPECT_EQ(f.Kind("TESTDOC").GetBarType("TLOne"), btToolbar);
             EXPECT_TRUE(f.Kind("TESTDOC").HasBar("TLCut"));
         }},
    };
    // Each row starts from a new registry, so Plenorin's mode of 1 in the row without a
    // StartupMode is the default and shows that its block was not reached.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AllocationFile f;
        f.SetUp();
        // The header is in lower case here to show that its case does not matter. The return value
        // is left to other tests, as some rows are damaged texts.
        ReadAllocationText(
            f.servers, std::string("resource allocation file - version 2.0\r\n\r\n") + row.body);
        row.check(f);
    }
}

TEST_F(AllocationFile, WrongHeaderChangesNothing) {
    // The block in the text would set Plenorin from 1 to 0, so the comparison would show it if the
    // reader went on after refusing the version.
    const std::string before = FormatAllocationFile(servers);
    EXPECT_FALSE(ReadAllocationText(
        servers,
        "Resource Allocation File - Version 1.0\r\n\r\nServer 'Plenorin' StartupMode 0 EndServer"));
    EXPECT_EQ(FormatAllocationFile(servers), before);
}

TEST_F(AllocationFile, FailedWriteKeepsTheOldFile) {
    qevtest::ProgramFolder folder;
    const std::string path = folder.UserFile("QEV.RAF");
    qevtest::WriteText(path, "old contents");
    // The write breaks off after 10 bytes, less than the header line alone, so the failure comes
    // before the text is complete.
    SetAtomicWriteFailureAfterBytesForTesting(10);
    std::string error;
    EXPECT_FALSE(WriteAllocationFile(servers, path, &error));
    // The limit is not tied to this registry or path, so it is lifted before the write that must
    // succeed.
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_EQ(qevtest::ReadText(path), "old contents");
    ASSERT_TRUE(WriteAllocationFile(servers, path, &error)) << error;
    EXPECT_EQ(qevtest::ReadText(path), FormatAllocationFile(servers));
}

}  // namespace

// A server that is not installed this time (its install file missing or broken) keeps its block
// in the file; it is dropped once such a server is installed again, which then reads it.
TEST_F(AllocationFile, BlocksOfServersNotInstalledAreWrittenBackAsTheyWere) {
    const std::string gone =
        "Server 'Gone'\r\n     StartupMode 0\r\n     Editor 'GONEDOC'\r\n"
        "          AvailableBars\r\n               'TLGone' Toolbar\r\n          End\r\nEndServer";
    const std::string header = "Resource Allocation File - Version 2.0\r\n\r\n";
    const std::string testSrv =
        "Server 'TestSrv'\r\n     StartupMode 0\r\n     Editor 'TESTDOC'\r\n"
        "          AvailableBars\r\n               'HKUser' HotkeyTable\r\n          End\r\n"
        "EndServer\r\n";
    std::vector<OtherServerBlock> others;
    // Gone comes twice, before and after an installed server. Reading keeps both copies in others;
    // the writer is what reduces them to one.
    ASSERT_TRUE(ReadAllocationText(servers, header + gone + "\r\n" + testSrv + gone, &others));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].server, "Gone");
    EXPECT_EQ(others[0].text, gone);
    // The installed server after it is read as ever.
    EXPECT_EQ(Kind("TESTDOC").GetBarType("HKUser"), btHotkeyTable);
    // Written after the installed servers, once.
    const std::string text = FormatAllocationFile(servers, others);
    // The 2 is the line end the writer puts after the kept text, which itself stops at EndServer.
    EXPECT_EQ(text.substr(text.size() - gone.size() - 2), gone + "\r\n");
    EXPECT_EQ(text.find(gone), text.rfind(gone));
    EXPECT_EQ(text.rfind(FormatAllocationFile(servers), 0), 0u);

    // Installed again: its bars come back, and the kept copy is not written beside its own.
    Add("Gone", {{"GONEDOC", {}}});
    AllocationFile fresh;
    fresh.SetUp();
    fresh.Add("Gone", {{"GONEDOC", {}}});
    std::vector<OtherServerBlock> none;
    // text was written before Gone was added to servers, so it still carries the kept block, and
    // fresh reads it into its own GONEDOC.
    ASSERT_TRUE(ReadAllocationText(fresh.servers, text, &none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(fresh.Kind("GONEDOC").GetBarType("TLGone"), btToolbar);
    // others still holds both old copies; the writer leaves them out because servers now has a
    // Gone of its own.
    const std::string again = FormatAllocationFile(servers, others);
    EXPECT_EQ(again.find("Server 'Gone'"), again.rfind("Server 'Gone'"));
}

// A block of such a server cut short cannot be written back whole: the file did not read whole
// (it is backed up before it is replaced), and the blocks after it are read all the same.
TEST_F(AllocationFile, ACutShortBlockOfAServerNotInstalledMakesTheFileNotWhole) {
    const std::string header = "Resource Allocation File - Version 2.0\r\n\r\n";
    const std::string testSrv =
        "Server 'TestSrv'\r\n     StartupMode 0\r\n     Editor 'TESTDOC'\r\n"
        "          AvailableBars\r\n               'HKUser' HotkeyTable\r\n          End\r\n"
        "EndServer\r\n";
    // None of these Gone blocks has a closing EndServer: in the last one the word sits behind an
    // open quote, which makes it part of a quoted word.
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"at the end of the file", header + testSrv + "Server 'Gone'\r\n     StartupMode 0\r\n"},
        {"by the next block", header + "Server 'Gone'\r\n     StartupMode 0\r\n" + testSrv},
        // Written back, the quoted word would take in whatever followed the block.
        {"by a quoted word running to the end",
         header + testSrv + "Server 'Gone'\r\n     StartupMode 0\r\n'EndServer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AllocationFile fresh;
        fresh.SetUp();
        std::vector<OtherServerBlock> others;
        EXPECT_FALSE(ReadAllocationText(fresh.servers, row.text, &others));
        EXPECT_TRUE(others.empty());
        // In the second row the word Server that cuts Gone short also opens the block of TestSrv,
        // so the reader must not use it up.
        EXPECT_EQ(fresh.Kind("TESTDOC").GetBarType("HKUser"), btHotkeyTable);
    }
}
