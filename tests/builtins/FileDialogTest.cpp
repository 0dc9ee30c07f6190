// The common file dialog exchange with a fake dialog that records what it is asked to show and
// gives scripted choices, a registry store of its own and a temporary folder tree.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/builtins/FileDialog.h"
#include "platform/registry/RegistryStore.h"

using namespace qev;

namespace {

// Fixture around ExecuteFileDialog, which reads its parameters from a character buffer and writes
// the answer back into the same buffer. Run does one such exchange; the fake dialog stores each
// request and returns whatever choice holds at that moment, so a test sets choice first, calls
// Run, then checks the answer and the request.
class FileDialogTest : public ::testing::Test {
protected:
    // The registry path comes from root(), which reads dir, so dir has to stay declared before
    // registry.
    FileDialogTest() : registry(root() + "/Registry.txt") {
        std::filesystem::create_directories(root() + "/Examples");
        std::filesystem::create_directories(root() + "/Work");
        std::filesystem::create_directories(root() + "/Other");
        std::filesystem::create_directories(root() + "/Documents");
        services.registry = &registry;
        // This folder is given with a trailing slash and the documents folder without one; the
        // requests are expected to end with a slash for both.
        services.examplesFolder = root() + "/Examples/";
        services.documentsFolder = root() + "/Documents";
        services.showError = [this](const std::string& m) { errors.push_back(m); };
        // The request is stored even when the dialog is cancelled, so an empty requests list
        // proves that no dialog was asked for.
        services.run = [this](const FileDialogRequest& r) -> std::optional<FileDialogChoice> {
            requests.push_back(r);
            return choice;
        };
    }

    std::string root() const { return dir.path().toStdString(); }

    // Runs the exchange on a buffer of size bytes holding the parameters; gives the buffer.
    std::string Run(const std::string& parameters, std::size_t size = 1024) {
        // The filler is not zero, so an answer that lacks its terminator or runs past the size
        // becomes visible.
        std::vector<char> buffer(size + 1, '#');  // one guard byte past the size
        // Strictly less, because the terminator has to fit as well.
        EXPECT_LT(parameters.size(), size);
        std::memcpy(buffer.data(), parameters.c_str(), parameters.size() + 1);
        EXPECT_EQ(ExecuteFileDialog(buffer.data(), static_cast<std::int32_t>(size), services), -1);
        EXPECT_EQ(buffer[size], '#') << "written past the buffer";
        // strnlen stops at size, so even an unterminated answer is read only within the buffer.
        return std::string(buffer.data(), strnlen(buffer.data(), size));
    }

    QTemporaryDir dir;
    RegistryStore registry;
    FileDialogServices services;
    // Empty means that the user cancels, which is how each test starts.
    std::optional<FileDialogChoice> choice;
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> errors;
};

TEST_F(FileDialogTest, FileTypesAreReadInOrderUntilTheFirstMissingNumber) {
    struct Case {
        const char* parameters;
        std::vector<TFileType> types;  // Filter, Kind, Mask
    };
    // Without a colon the kind is "All"; with several, the first one splits, so "K:x:y (*.y)"
    // gives kind K and filter "x:y (*.y)". The mask is the trimmed text in the parentheses and
    // stays empty when there are none or when they stand in the wrong order, as in "odd )x(".
    // FileType3 without a FileType2 is not read.
    const Case cases[] = {
        {"", {{"All files(*.*)", "All", "*.*"}}},
        {"FileType1=SCH:Schematic files ( *.sch )",
         {{"Schematic files ( *.sch )", "SCH", "*.sch"}}},
        {"FileType1=SCH:Plain list", {{"Plain list", "SCH", ""}}},
        {"FileType1=Notes (*.txt)", {{"Notes (*.txt)", "All", "*.txt"}}},
        {"FileType1= PCB : Boards (*.pcb) ", {{"Boards (*.pcb)", "PCB", "*.pcb"}}},
        {"FileType1=A:odd )x(", {{"odd )x(", "A", ""}}},
        {"FileType1=A:a(*.a)|FileType3=B:b(*.b)", {{"a(*.a)", "A", "*.a"}}},
        {"FileType1=K:x:y (*.y)|FileType2=L:l (*.l)",
         {{"x:y (*.y)", "K", "*.y"}, {"l (*.l)", "L", "*.l"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // The zeros terminate the parameters and count towards the size that is passed on.
        std::string buffer = std::string(c.parameters) + std::string(64, '\0');
        const TFileDialogSettings s =
            ReadSettings(buffer.data(), static_cast<std::int32_t>(buffer.size()));
        // Fatal, since the loop below indexes both lists with the same number.
        ASSERT_EQ(s.FileTypes.size(), c.types.size());
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(s.FileTypes[i].Filter, c.types[i].Filter);
            EXPECT_EQ(s.FileTypes[i].Kind, c.types[i].Kind);
            EXPECT_EQ(s.FileTypes[i].Mask, c.types[i].Mask);
        }
        EXPECT_EQ(s.SelectedType, "All files(*.*)");
        EXPECT_EQ(buffer[0], '\0') << "the buffer is emptied";
    }
}

TEST_F(FileDialogTest, NoParametersOpenInTheExamplesFolderThenInTheRememberedOne) {
    EXPECT_EQ(Run(""), "Result=False");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].FilterText(), "All files(*.*)|*.*|");
    EXPECT_EQ(requests[0].index, 1);
    EXPECT_EQ(requests[0].folder, root() + "/Examples/");

    // The index counts from 1, so this picks the only type, "All files(*.*)".
    choice = FileDialogChoice{root() + "/Work/Board.pcb", 1};
    // The first run was cancelled and so remembered nothing; that is why the folder of the given
    // path is used here.
    EXPECT_EQ(Run("Path=" + root() + "/Other/Start.pcb"),
              "Result=True|Path=" + root() + "/Work/Board.pcb|SelectedType=All files(*.*)");
    EXPECT_EQ(requests[1].folder, root() + "/Other/");
    EXPECT_EQ(requests[1].fileName, "Start.pcb");

    // The remembered folder wins over the folder of the server's path, also in a later run.
    RegistryStore reloaded(root() + "/Registry.txt");
    // A second store loaded from the same file shows that the choice reached the disk and not only
    // the memory of the first store.
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.ReadString("Client File Open Dialog History", "ClientOpenFile"),
              root() + "/Work/");
    services.registry = &reloaded;
    choice.reset();
    EXPECT_EQ(Run("Path=" + root() + "/Other/Start.pcb"), "Result=False");
    EXPECT_EQ(requests[2].folder, root() + "/Work/");
    // Only the folder comes from the history; the file name is still taken from the given path.
    EXPECT_EQ(requests[2].fileName, "Start.pcb");
}

TEST_F(FileDialogTest, OpenPreselectsTheLastMatchingTypeAndAnswersTheChosenOne) {
    // The first and third types are identical, so the expected index 3 shows that the last match
    // wins.
    const std::string types =
        "FileType1=SCH:Sheets (*.sch)|FileType2=PCB:Boards (*.pcb)|FileType3=SCH:Sheets (*.sch)";
    choice = FileDialogChoice{root() + "/Work/b.pcb", 2};
    // Choosing the second type changes SelectedType to the boards, while DocumentType is answered
    // as it was given, still SCH.
    EXPECT_EQ(Run("Mode=3|DocumentType=SCH|SelectedType=Sheets (*.sch)|Prompt=Pick|" + types),
              "Result=True|Path=" + root() +
                  "/Work/b.pcb|DocumentType=SCH|SelectedType=Boards "
                  "(*.pcb)");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Pick");
    EXPECT_EQ(requests[0].index, 3);
    EXPECT_EQ(requests[0].FilterText(),
              "Sheets (*.sch)|*.sch|Boards (*.pcb)|*.pcb|Sheets (*.sch)|*.sch|");

    // No type matches: nothing preselected, and an index out of range keeps SelectedType.
    choice = FileDialogChoice{root() + "/Work/b.pcb", 9};
    EXPECT_EQ(Run("SelectedType=Other|" + types),
              "Result=True|Path=" + root() + "/Work/b.pcb|SelectedType=Other");
    // Opening leaves the index at 0 when nothing matches, unlike saving, which falls back to 1.
    EXPECT_EQ(requests[1].index, 0);
}

TEST_F(FileDialogTest, SaveListsOnlyTheTypesOfTheDocumentKind) {
    const std::string types =
        "FileType1=PCB:Boards (*.pcb)|FileType2=SCH:Sheets (*.sch)|FileType3=SCH:Old sheets "
        "(*.s01)";
    // The index counts within the filtered list. With the PCB type dropped, 2 means "Old sheets
    // (*.s01)", although that type was passed as FileType3.
    choice = FileDialogChoice{root() + "/Work/new.s01", 2};
    EXPECT_EQ(Run("Mode=1|DocumentType=SCH|Path=" + root() + "/Nowhere/new.sch|" + types),
              "Result=True|Path=" + root() +
                  "/Work/new.s01|DocumentType=SCH|SelectedType=Old sheets (*.s01)");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].FilterText(), "Sheets (*.sch)|*.sch|Old sheets (*.s01)|*.s01|");
    EXPECT_EQ(requests[0].index, 1) << "no match preselects the first listed type";
    // The folder "Nowhere" does not exist, so the documents folder replaces it while the file name
    // is kept. The second run names the existing "Work" folder and gets it.
    EXPECT_EQ(requests[0].folder, root() + "/Documents/");
    EXPECT_EQ(requests[0].fileName, "new.sch");
    EXPECT_FALSE(registry.ValueExists("Client File Open Dialog History", "ClientOpenFile"))
        << "the save dialog keeps no history";

    choice.reset();
    EXPECT_EQ(Run("Mode=1|DocumentType=SCH|SelectedType=Sheets (*.sch)|Path=" + root() +
                  "/Work/a.sch|" + types),
              "Result=False");
    EXPECT_EQ(requests[1].index, 1);
    EXPECT_EQ(requests[1].folder, root() + "/Work/");
}

TEST_F(FileDialogTest, RefusedAndUnknownModesShowNoDialog) {
    struct Case {
        const char* mode;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"2", "Common Dialog Mode [OpenFileList] not supported."},
        {"4", "Common Dialog Mode [cOpenExpandList] not supported."},
        {"7", nullptr},
        {"-1", nullptr},
    };
    // The fake dialog would answer with a file, so "Result=False" can only come from the refusal
    // of the mode.
    choice = FileDialogChoice{root() + "/Work/a", 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        errors.clear();
        EXPECT_EQ(Run(std::string("Mode=") + c.mode + "|Path=/x"), "Result=False");
        EXPECT_EQ(errors,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(FileDialogTest, AModeThatIsNoNumberFailsBeforeAnyDialog) {
    // Trailing letters and an empty value are refused as well: "1x" is not read as 1.
    for (const char* mode : {"abc", "1x", ""}) {
        SCOPED_TRACE(mode);
        std::string buffer = std::string("Mode=") + mode + "|Path=/x";
        const std::string before = buffer;
        // The added byte is the terminator that std::string keeps behind its text.
        EXPECT_THROW((void)ExecuteFileDialog(
                         buffer.data(), static_cast<std::int32_t>(buffer.size() + 1), services),
                     std::invalid_argument);
        // Unlike a normal run, the failure comes before the buffer is emptied, so the caller still
        // has the parameters.
        EXPECT_EQ(buffer, before);
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(FileDialogTest, AnswersStayInsideTheCallersBuffer) {
    const std::string path = root() + "/Work/Board.pcb";
    const std::string head = "Result=True|Path=" + path;
    const std::string kind = "|DocumentType=PCB";
    // A two-byte character at the end of the type, so a cut can fall inside it.
    const std::string type = "|SelectedType=Plan\xC3\xA9";
    const std::string parameters = "DocumentType=PCB|SelectedType=Plan\xC3\xA9";
    struct Case {
        std::size_t size;
        std::string answer;
    };
    // A buffer of n bytes holds n - 1 bytes of text. One byte short of the full answer, the cut
    // falls inside the last character and both of its bytes go. Two bytes short of the kind, "PCB"
    // shrinks to "P". The path is never shortened: if it does not fit whole, the answer is
    // "Result=False", as it is when the buffer has just enough room for the parameters.
    const Case cases[] = {
        {1024, head + kind + type},
        {(head + kind + type).size() + 1, head + kind + type},
        {(head + kind + type).size(), head + kind + "|SelectedType=Plan"},
        {(head + kind).size() + 1, head + kind},
        {(head + kind).size() - 1, head + "|DocumentType=P"},
        {head.size() + 1, head},
        {head.size(), "Result=False"},
        {parameters.size() + 1, "Result=False"},
    };
    choice = FileDialogChoice{path, 0};  // no type chosen: SelectedType is answered as given
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Run(parameters, c.size), c.answer);
    }

    // A buffer the caller gave as read-only is not written.
    char readOnly[] = "Path=/x";
    // The size 0 marks the buffer as read-only, and the call still returns -1.
    EXPECT_EQ(ExecuteFileDialog(readOnly, 0, services), -1);
    EXPECT_STREQ(readOnly, "Path=/x");
}

}  // namespace
