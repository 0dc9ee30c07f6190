// Reading install files into server records.
#include <gtest/gtest.h>

#include <functional>

#include "RegistryFixture.h"
#include "host/registry/INSFile.h"

using namespace qev;
using qevtest::LoadedRegistry;
using qevtest::ProgramFolder;
using qevtest::ScriptedPrompts;

namespace {

// One small install file and what must come of it. name also becomes the test's name, so it may
// hold only letters, digits and underscores and must not repeat.
struct InstallCase {
    const char* name;
    const char* body;  // after the leading strings, EditorName 'S' and EditorExePath 'S.so'
    std::function<void(const TServerRecord* record, const ScriptedPrompts& prompts)> check;
};

const InstallCase kCases[] = {
    {"StartupModeAutomaticInAnyCase", "StartupMode automatic\n",
     [](const TServerRecord* r, const ScriptedPrompts&) { EXPECT_EQ(r->StartupMode, 0); }},
    {"StartupModeOtherWord", "StartupMode Manual\n",
     [](const TServerRecord* r, const ScriptedPrompts&) { EXPECT_EQ(r->StartupMode, 1); }},
    {"StartupModeAbsentKeepsDefault", "",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         // With no keyword in the body these values are the defaults. The mode of 1 is also what a
         // word such as Manual gives.
         EXPECT_EQ(r->StartupMode, 1);
         EXPECT_EQ(r->Version, "Version 1.00");
         EXPECT_EQ(r->Date, "July 1,1995");
     }},
    {"SupportsDDBTrueSetsBoth", "SupportsDDB true\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         EXPECT_TRUE(r->SupportsDDB);
         EXPECT_TRUE(r->SupportsDDB2);
     }},
    {"SupportsDDBYesClearsBoth", "SupportsDDB true\nSupportsDDB Yes\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         // A later line replaces an earlier one: true sets both flags, then Yes, which is not the
         // word true, clears both.
         EXPECT_FALSE(r->SupportsDDB);
         EXPECT_FALSE(r->SupportsDDB2);
     }},
    {"BarTypeKeywordIgnoresCase",
     "EditorWindowKind 'K' 'Doc' 'k' 'Kind' 'ICON'\nEditorBar 'K' 'TLOne' toolbar\nEditorBar 'K' "
     "'MNOne' MENU\n"
     "EditorBar 'K' 'HKOne' hotkeytable\n",
     [](const TServerRecord* r, const ScriptedPrompts& p) {
         const TServerWindowKind* k = r->FindWindowKind("K");
         ASSERT_NE(k, nullptr);
         EXPECT_EQ(k->GetBarType("TLOne"), btToolbar);
         EXPECT_EQ(k->GetBarType("MNOne"), btMenu);
         EXPECT_EQ(k->GetBarType("HKOne"), btHotkeyTable);
         EXPECT_TRUE(p.Calls().empty());
     }},
    {"BarOfKindDeclaredLaterDoesNothing",
     "EditorBar 'K' 'TLOne' Toolbar\nEditorWindowKind 'K' 'Doc' 'k' 'Kind' 'ICON'\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         // EditorBar is applied when it is read. K does not exist yet at that point, and its later
         // declaration does not bring the bar back.
         EXPECT_TRUE(r->FindWindowKind("K")->Bars().empty());
     }},
    {"BarKindNameCountsCaseInOwnKinds",
     "EditorWindowKind 'K' 'Doc' 'k' 'Kind' 'ICON'\nEditorBar 'k' 'TLOne' Toolbar\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         // Kinds of the record being read are matched by exact case, so k misses K. Reading the
         // allocation file, by contrast, ignores case in kind names.
         EXPECT_TRUE(r->FindWindowKind("K")->Bars().empty());
     }},
    {"LoadAndSaveKindsAppend",
     "EditorWindowKind 'K' 'Doc' 'k' 'Kind' 'ICON'\nEditorFileLoadKind 'K' 'A files'\n"
     "EditorFileLoadKind 'K' 'B files'\nEditorFileSaveKind 'K' 'A files'\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         TServerWindowKind* k = r->FindWindowKind("K");
         EXPECT_EQ(k->LoadKinds, (std::vector<std::string>{"A files", "B files"}));
         // One EditorFileSaveKind line is enough to make the kind able to save.
         EXPECT_EQ(k->CanSave(), 1);
         EXPECT_EQ(k->Owner(), r);
     }},
    {"ProcessesSortedAndDuplicatesDropped",
     "EditorCommand 'zeta'\nEnd\nEditorCommand ' Alpha '\nLongSummary 'first'\nEnd\n"
     "EditorCommand 'ALPHA'\nLongSummary 'second'\nEnd\nEditorCommand 'beta'\nEnd\n",
     [](const TServerRecord* r, const ScriptedPrompts&) {
         // Four commands give three: the blanks around Alpha are cut off, then ALPHA counts as the
         // same name and is dropped.
         ASSERT_EQ(r->ProcessCount(), 3);
         EXPECT_EQ(r->Process(0)->Name(), "Alpha");
         // The earlier definition wins, so the summary second is lost.
         EXPECT_EQ(r->Process(0)->LongSummary, "first");
         EXPECT_EQ(r->Process(1)->Name(), "beta");
         EXPECT_EQ(r->Process(2)->Name(), "zeta");
         EXPECT_EQ(r->FindProcess("ZETA"), r->Process(2));
     }},
    {"ParametersAndChoices",
     "EditorCommand 'P'\nSimpleParameter 'A'\nSimpleArrayParameter 'B'\n"
     "MultiChoiceParameter 'C' 'x' 'y' EndChoices\nMultiChoiceArrayParameter 'D' 'z' "
     "EndChoices\nEnd\n",
     [](const TServerRecord* r, const ScriptedPrompts& p) {
         const TServerProcess* proc = r->FindProcess("P");
         // Checked first because the lines below index up to 3. Parameters keep the order of the
         // file: A is 0, B 1, C 2 and D 3.
         ASSERT_EQ(proc->ParameterCount(), 4);
         EXPECT_EQ(proc->ParameterName(2), "C");
         EXPECT_TRUE(proc->Parameter(1)->IsArray());
         EXPECT_FALSE(proc->Parameter(1)->MultiChoice());
         EXPECT_EQ(proc->Parameter(2)->Choices(), (std::vector<std::string>{"x", "y"}));
         EXPECT_TRUE(proc->Parameter(3)->IsArray() && proc->Parameter(3)->MultiChoice());
         EXPECT_TRUE(p.Calls().empty());
     }},
    {"ChoiceListRunningToEndOfFileAsksOnce",
     "EditorCommand 'P'\nMultiChoiceParameter 'C' 'x' 'y'\n",
     [](const TServerRecord* r, const ScriptedPrompts& p) {
         // Both the choice list and the command lack their end, yet the end of the file is
         // reported once. The answer No keeps the record with the choices read so far.
         ASSERT_EQ(p.Calls().size(), 1u);
         EXPECT_NE(p.Calls()[0].text.find("unexpected end of file"), std::string::npos);
         ASSERT_NE(r->FindProcess("P"), nullptr);
         EXPECT_EQ(r->FindProcess("P")->Parameter(0)->Choices().size(), 2u);
     }},
    {"UnexpectedTokenAnsweredNoIsSkipped", "LongSummary 'misplaced'\nDate '2025'\n",
     [](const TServerRecord* r, const ScriptedPrompts& p) {
         EXPECT_EQ(p.Calls().size(), 2u);  // the keyword, then its string
         // Skipping the two misplaced tokens leaves the reader in step, so the Date line after
         // them is still applied.
         EXPECT_EQ(r->Date, "2025");
     }},
};

class InstallFileCase : public testing::TestWithParam<InstallCase> {};

TEST_P(InstallFileCase, ReadsIntoRecord) {
    const InstallCase& c = GetParam();
    ProgramFolder folder;
    // Without this file the server would not be installed and no case would get a record.
    folder.Library("S.so");
    folder.Write("S.INS",
                 std::string("'Install' 'S'\nEditorName 'S'\nEditorExePath 'S.so'\n") + c.body);
    LoadedRegistry reg(folder);
    ScriptedPrompts prompts;
    // No means go on reading, so a case with errors still ends with a record to check.
    prompts.SetDefaultAnswer(mrNo);
    const TServerRecord* record = reg.loader.InstallServer("S");
    ASSERT_NE(record, nullptr);
    c.check(record, prompts);
}

INSTANTIATE_TEST_SUITE_P(Entries, InstallFileCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InstallCase>& info) {
                             return info.param.name;
                         });

TEST(InstallFile, LibraryPathIsInsideTheProgramFolder) {
    ProgramFolder folder;
    folder.Library("Real.so");
    std::filesystem::create_directories(folder.System() + "/sub");
    folder.Library("sub/Deep.so");
    qevtest::WriteText(folder.Root() + "/outside.so", "x");
    // The refused rows climb out of the System folder, start at the root, carry a drive letter or
    // name no file. C:\Real.so is refused although Real.so is there, so the drive is not simply
    // dropped.
    struct Row {
        const char* exePath;
        const char* expected;  // below System/, or "" when the server is not installed
    } rows[] = {
        {"Real.so", "Real.so"},
        {"real.SO", "Real.so"},           // found ignoring case
        {"Real.dll", "Real.so"},          // a Windows name is tried as .so
        {"sub\\Deep.so", "sub/Deep.so"},  // backslashes are folder separators
        {"..\\..\\outside.so", ""},
        {"/bin/sh", ""},
        {"C:\\Real.so", ""},
        {"Missing.so", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exePath);
        // T.INS is written anew for each row, and a new registry reads it, as a T installed by an
        // earlier row would still hold the name.
        folder.Write("T.INS", std::string("'Install' 'T'\nEditorName 'T'\nEditorExePath '") +
                                  row.exePath + "'\n");
        LoadedRegistry reg(folder);
        ScriptedPrompts prompts;
        const TServerRecord* record = reg.loader.InstallServer("T.INS");
        if (*row.expected) {
            ASSERT_NE(record, nullptr);
            // ExePath is the full path with the spelling found on disk, so real.SO and Real.dll
            // both give the path of Real.so.
            EXPECT_EQ(record->ExePath, folder.SystemFile(row.expected));
        } else {
            EXPECT_EQ(record, nullptr);
        }
    }
}

TEST(InstallFile, ClientNeedsNoLibraryAndGetsTheHostModule) {
    ProgramFolder folder;
    folder.Write("QEV.INS", qevtest::kMinimalMain);
    folder.Write("client2.INS", "'Install' 'c'\nEditorName 'client'\n");
    LoadedRegistry reg(folder);
    // The name is given with its extension here and without it below; both forms are accepted.
    TServerRecord* client = reg.loader.InstallServer("QEV.INS");
    ASSERT_NE(client, nullptr);
    // No library file was written, so the handle must come from the running host.
    EXPECT_NE(client->LibraryHandle, nullptr);
    EXPECT_TRUE(client->Available());
    // Only the exact name "Client" goes without a library.
    EXPECT_EQ(reg.loader.InstallServer("client2"), nullptr);
}

TEST(InstallFile, CancelDropsOnlyThatServer) {
    ProgramFolder folder;
    folder.Library("A.so");
    folder.Library("B.so");
    // The name and path are complete before the open quote is met, so the cancel has to throw away
    // a record that is already partly filled.
    folder.Write("A.INS",
                 "'Install' 'A'\nEditorName 'A'\nEditorExePath 'A.so'\nEditorName 'unterminated\n");
    folder.Write("B.INS", "'Install' 'B'\nEditorName 'B'\nEditorExePath 'B.so'\n");
    LoadedRegistry reg(folder);
    // One Yes is scripted, for the only question expected; B.INS is well formed.
    ScriptedPrompts prompts({mrYes});
    EXPECT_EQ(reg.loader.InstallServer("A"), nullptr);
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_NE(prompts.Calls()[0].text.find("A.INS"), std::string::npos);
    // The name left the loading list: the next file loads, and A can be tried again.
    EXPECT_NE(reg.loader.InstallServer("B"), nullptr);
    EXPECT_FALSE(reg.loader.IsLoading("A.INS"));
}

}  // namespace
