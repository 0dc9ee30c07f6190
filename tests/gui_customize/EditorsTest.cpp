// The command and drop-down editors: the order of their checks, what OK saves, Cancel leaving
// nothing behind, the bitmap preview, the history edits and the editors' font.
#include "CommandsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/model/customize/CustomizeChecks.h"
#include "gui/widgets/customize/EditProcessLauncherDialog.h"
#include "gui/widgets/customize/SelectHotkeyCombo.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TextHistory.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {
namespace {

// Reads the drop-down list from top to bottom. The text in the edit field is not included, so the
// two can be checked apart.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

// Reads one field's list straight from a store, without a form. The section is the editor's
// history section, a backslash and the field name.
std::vector<std::string> History(const qev::RegistryStore& store, const char* field) {
    return qev::ReadTextHistory(store,
                                std::string(qev::kCommandEditorHistorySection) + "\\" + field,
                                qev::kCommandEditorHistoryLimit);
}

// Closes the next modal dialog with the given result once it is shown.
void AnswerNextDialog(int result) {
    // Call this before opening the dialog. The timer cannot fire until an event loop runs, which
    // is the dialog's own modal loop, so it finds the dialog active. It fires once, and does
    // nothing when no modal dialog is up.
    QTimer::singleShot(0, [result] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(result);
    });
}

// One Accept reports one problem. The first call has both an empty process and a bad key but shows
// only the process message; the second shows the key message, the third the clash with Echo. Four
// calls therefore give three prompts.
TEST_F(CommandsTest, CommandEditorKeepsTheFormOpenUntilEveryCheckPasses) {
    ScriptedPrompts prompts;
    qev::TProcessLauncher* zoomOut = Resources().FindLauncher("PLTestZoomOut");
    qev::CommandEditorSetup setup{&Kind("TESTDOC"), {}};
    qev::TEditProcessLauncherForm form(*zoomOut, true, setup);
    EXPECT_EQ(form.windowTitle(), "Edit Command");
    EXPECT_EQ(form.process->currentText(), "TestServer:Zoom");
    form.process->setEditText("");
    form.shortcut1->setEditText("Ctrl+Nothing");
    EXPECT_FALSE(form.Accept());
    form.process->setEditText("TestServer:Zoom");
    EXPECT_FALSE(form.Accept());
    form.shortcut1->setEditText("Ctrl+E");  // Echo's
    EXPECT_FALSE(form.Accept());
    form.shortcut1->setEditText("");
    form.shortcut2->setEditText("Alt+O");
    EXPECT_TRUE(form.Accept());
    // Has to stop the test on a mismatch, since the lines below index into the calls.
    ASSERT_EQ(prompts.Calls().size(), 3u);
    EXPECT_EQ(prompts.Calls()[0].text, qev::kNoProcessMessage);
    EXPECT_EQ(prompts.Calls()[1].text, qev::kBadShortcut1Message);
    // The launcher's caption is "&Echo", but the message names it without the ampersand.
    EXPECT_NE(prompts.Calls()[2].text.find("\"Echo\""), std::string::npos);
    // The accepted form has written its text back to the launcher it was opened on.
    EXPECT_EQ(zoomOut->Shortcut2(), "Alt+O");
}

TEST_F(CommandsTest, CancellingNewCommandLeavesNoCommandBehind) {
    const std::size_t before = Resources().Count();
    // Queued first, because NewCommand does not return until its dialog closes.
    AnswerNextDialog(QDialog::Rejected);
    EXPECT_EQ(qev::NewCommand(Resources(), {}, nullptr), nullptr);
    // The new command has to be freed again on cancel; an unchanged count shows that nothing was
    // left over.
    EXPECT_EQ(Resources().Count(), before);
    EXPECT_EQ(Resources().FindLauncher("PLUser"), nullptr);
}

TEST_F(CommandsTest, BrowseTakesTheChosenProcessAndKeepsTheTextWithoutAChoice) {
    qev::TProcessLauncher* wave = Resources().FindLauncher("PLTestWave");
    std::vector<std::string> asked;
    std::optional<std::string> answer = "TestServer:Echo";
    // The callback captures by reference, so resetting answer later makes the next click act as a
    // browse without a choice. It also notes the text it was given, which shows that the second
    // click starts from the text chosen by the first.
    qev::CommandEditorSetup setup{nullptr, [&](QWidget*, const std::string& current) {
                                      asked.push_back(current);
                                      return answer;
                                  }};
    qev::TEditProcessLauncherForm form(*wave, true, setup);
    form.browse->click();
    EXPECT_EQ(form.process->currentText(), "TestServer:Echo");
    answer.reset();
    form.browse->click();
    EXPECT_EQ(form.process->currentText(), "TestServer:Echo");
    EXPECT_EQ(asked, (std::vector<std::string>{"TestServer:Wave", "TestServer:Echo"}));
}

// The caption is checked before the popup key. "Alt+" is a modifier without a key and is refused,
// while an empty text is accepted and clears the popup key.
TEST_F(CommandsTest, DropDownEditorRefusesAnEmptyCaptionAndABadKey) {
    ScriptedPrompts prompts;
    qev::TPLTree* view = Resources().FindTree("MNTestView");
    qev::TEditSubmenuForm form(*view);
    EXPECT_EQ(form.caption->text(), "&View");
    EXPECT_EQ(form.popupKey->GetHotkeyText(), "Alt+Z");
    form.caption->setText("");
    EXPECT_FALSE(form.Accept());
    form.caption->setText("&Look");
    // The text goes in through the inner combo box, as if typed, so that an incomplete key can
    // reach the check.
    form.popupKey->List()->setEditText("Alt+");
    EXPECT_FALSE(form.Accept());
    form.popupKey->List()->setEditText("");
    EXPECT_TRUE(form.Accept());
    EXPECT_EQ(view->Caption(), "&Look");
    EXPECT_EQ(view->Popup(), "");
    ASSERT_EQ(prompts.Calls().size(), 2u);
    EXPECT_EQ(prompts.Calls()[0].text, qev::kNoCaptionMessage);
    EXPECT_EQ(prompts.Calls()[1].text, qev::kBadPopupKeyMessage);
}

// Each form lives in its own block and is gone before the next one opens, so the lists the third
// form shows can only have come through the store.
TEST_F(CommandsTest, HistoryEditsOfferTheTextsOfEarlierOksMostRecentFirstAcrossRuns) {
    const std::string path = dir_.filePath("history/Registry.txt").toStdString();
    qev::RegistryStore store(path);
    qev::CommandEditorSetup setup{&Kind("TESTDOC"), {}, &store};
    qev::TProcessLauncher* wave = Resources().FindLauncher("PLTestWave");
    qev::TProcessLauncher* zoomOut = Resources().FindLauncher("PLTestZoomOut");
    {
        qev::TEditProcessLauncherForm form(*wave, true, setup);
        form.process->setEditText("TestServer:Echo");
        form.parameters->setEditText("Text=one");
        ASSERT_TRUE(form.Accept());
    }
    {
        qev::TEditProcessLauncherForm form(*zoomOut, true, setup);
        // This OK puts Zoom Out's own texts in front: "TestServer:Zoom" ahead of
        // "TestServer:Echo", and "How=Out" ahead of "Text=one".
        ASSERT_TRUE(form.Accept());  // nothing changed, still remembered
    }
    {
        qev::TEditProcessLauncherForm form(*wave, true, setup);
        EXPECT_EQ(Items(*form.process), (QStringList{"TestServer:Zoom", "TestServer:Echo"}));
        EXPECT_EQ(Items(*form.parameters), (QStringList{"How=Out", "Text=one"}));
        EXPECT_EQ(Items(*form.caption), (QStringList{"Zoom &Out", "&Wave"}));
        // Both commands were accepted with an empty description, and an empty text is not
        // remembered.
        EXPECT_EQ(Items(*form.description), QStringList{});
        // The edits show the command's own values, not the most recent texts.
        EXPECT_EQ(form.process->currentText(), "TestServer:Echo");
        EXPECT_EQ(form.parameters->currentText(), "Text=one");
        EXPECT_EQ(form.caption->currentText(), "&Wave");
        // Accepting Wave again moves its texts to the front without adding them twice. The process
        // list goes from Zoom, Echo to Echo, Zoom, which is the order read back below.
        ASSERT_TRUE(form.Accept());
    }
    EXPECT_EQ(wave->GetCommand(), "TestServer:Echo");
    EXPECT_EQ(zoomOut->GetCommand(), "TestServer:Zoom");
    EXPECT_EQ(zoomOut->Params(), "How=Out");

    // Kept in the registry file at once: a new run reads the same lists.
    qev::RegistryStore next(path);
    // The test never saves the first store itself, so what loads here was written by the accepted
    // forms.
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(History(next, "Process"),
              (std::vector<std::string>{"TestServer:Echo", "TestServer:Zoom"}));
    EXPECT_EQ(History(next, "Parameters"), (std::vector<std::string>{"Text=one", "How=Out"}));
    EXPECT_EQ(History(next, "Caption"), (std::vector<std::string>{"&Wave", "Zoom &Out"}));
}

// Tries three ways to leave an editor without a valid OK: a failed check, a cancel after new text
// was typed, and a cancelled new command. None may add to a history.
TEST_F(CommandsTest, OnlyAnOkThatPassesTheChecksIsRemembered) {
    ScriptedPrompts prompts;
    const std::string path = dir_.filePath("history/Registry.txt").toStdString();
    qev::RegistryStore store(path);
    qev::CommandEditorSetup setup{&Kind("TESTDOC"), {}, &store};
    qev::TProcessLauncher* wave = Resources().FindLauncher("PLTestWave");
    {
        qev::TEditProcessLauncherForm form(*wave, true, setup);
        // The process text is acceptable by itself but shares the form with a bad key, so this
        // shows that no field is remembered until all checks have passed.
        form.process->setEditText("TestServer:Refused");
        form.shortcut1->setEditText("Ctrl+Nothing");
        EXPECT_FALSE(form.Accept());
        form.process->setEditText("TestServer:Cancelled");
        form.shortcut1->setEditText("");
        form.reject();
    }
    AnswerNextDialog(QDialog::Rejected);
    EXPECT_EQ(qev::NewCommand(Resources(), setup, nullptr), nullptr);
    for (const char* field : {"Process", "Parameters", "Caption", "Description"})
        EXPECT_EQ(History(store, field), std::vector<std::string>{}) << field;
    // Stricter than empty lists: with nothing to remember, the registry file is not even created.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CommandsTest, BothEditorsAndTheirFieldsUseTheDialogFaceAtEightPoints) {
    // "MS Sans Serif" where it is installed, else the first installed stand-in.
    QString expected = "MS Sans Serif";
    // The name is replaced only while the current choice is not installed. If "MS Sans Serif" is
    // missing and "Liberation Sans" is present, the second pass keeps the latter. With none of the
    // three installed the assertion below fails.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        if (!QFontDatabase::hasFamily(expected)) expected = family;
    ASSERT_TRUE(QFontDatabase::hasFamily(expected));
    const auto check = [&](const QWidget& w) {
        // QFontInfo reports the font that is really used after matching, while the widget's font()
        // only tells what was asked for.
        const QFontInfo shown(w.font());
        EXPECT_EQ(shown.family().toStdString(), expected.toStdString())
            << w.objectName().toStdString();
        EXPECT_EQ(shown.pointSize(), 8) << w.objectName().toStdString();
    };
    qev::RegistryStore store(dir_.filePath("Registry.txt").toStdString());
    qev::TEditProcessLauncherForm command(*Resources().FindLauncher("PLTestWave"), true,
                                          {nullptr, {}, &store});
    check(command);
    // The fields are checked as well as the form, since a child widget can have a font of its own
    // that differs from its parent's.
    check(*command.process);
    check(*command.shortcut1);
    qev::TEditSubmenuForm dropDown(*Resources().FindTree("MNTestView"));
    check(dropDown);
    check(*dropDown.caption);
    check(*dropDown.popupKey);
}

TEST(EditorPreview, ShowsOnlyBitmapsThatCanBeRead) {
    QTemporaryDir dir;
    // Both names end in .bmp, so the text file can be turned down only by its content and not by
    // its name.
    const QString bmp = dir.filePath("a.bmp"), text = dir.filePath("b.bmp");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(bmp, "BMP"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes out the buffered bytes, so the preview reads the whole text and not an empty
    // file.
    f.close();
    EXPECT_FALSE(qev::PreviewPicture(bmp).isNull());
    EXPECT_TRUE(qev::PreviewPicture(text).isNull());
    EXPECT_TRUE(qev::PreviewPicture(dir.filePath("missing.bmp")).isNull());
    // An empty path gives a null picture, just as a missing or unreadable file does.
    EXPECT_TRUE(qev::PreviewPicture("").isNull());
}

}  // namespace
}  // namespace qevtest
