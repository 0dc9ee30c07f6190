/*
 * Checks the editing model by itself first, then the edit and spin widgets that work on such a
 * model, driven by key and wheel events as a user would cause them. The model tests set text,
 * caret and selection and read them back; the widget tests also look at the change signal, the
 * scroll position, the clipboard and painted pixels. For the spin edit the two limits act at
 * different times: the upper one can already cut what is typed, the lower one waits until editing
 * ends.
 */
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/edits/EditModel.h"
#include "controls/edits/XPEdits.h"
#include "rtl/draw/Rt_Draw.h"

namespace {

using qev::TEditModel;

// The text has to be set before the caret, because a caret position is limited to the length of
// the text. The false argument moves it without selecting.
TEditModel Model(const QString& text, int caret) {
    TEditModel m;
    m.SetText(text);
    m.MoveCaret(caret, false);
    return m;
}

TEST(EditModel, MaxLengthCutsWhatIsInserted) {
    // What is selected makes room before the limit is applied. In the last row "bc" goes, three
    // characters stay, and 5 - 3 = 2 places take "xy", which gives "axyde".
    const struct {
        const char* name;
        QString text;
        int selStart, selLength;
        QString result;
    } rows[] = {
        {"one place left", "abcd", 4, 0, "abcdx"},
        {"full, nothing selected", "abcde", 5, 0, "abcde"},
        {"two of five selected", "abcde", 1, 2, "axyde"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TEditModel m;
        m.MaxLength = 5;
        m.SetText(row.text);
        m.SetSelStart(row.selStart);
        m.SetSelLength(row.selLength);
        m.Insert("xyz");
        EXPECT_EQ(m.Text(), row.result);
    }
}

TEST(EditModel, CaretSelectionAndWords) {
    TEditModel m = Model("hello world", 2);
    // The true argument keeps the other end of the selection at 2, so the length is 11 - 2 = 9.
    m.MoveCaret(11, true);  // Shift+End
    EXPECT_EQ(m.SelStart(), 2);
    EXPECT_EQ(m.SelLength(), 9);
    m.MoveCaret(m.Caret() - 1, false);  // Left without Shift collapses at the new place
    EXPECT_EQ(m.Caret(), 10);
    EXPECT_EQ(m.SelLength(), 0);
    m.MoveCaret(8, false);
    m.MoveCaret(m.WordRight(), false);  // on the last word: to the end
    EXPECT_EQ(m.Caret(), 11);
    m.MoveCaret(0, false);
    EXPECT_EQ(m.WordLeft(), 0);
    // From the end the caret goes to the start of "cd" at 4. From inside "ab" it skips the rest of
    // the word and both blanks, and also arrives at 4.
    EXPECT_EQ(Model("ab  cd", 6).WordLeft(), 4);
    EXPECT_EQ(Model("ab  cd", 1).WordRight(), 4);
    // Positions outside the text are pulled to its nearest end, also while selecting, so callers
    // may pass caret - 1 or caret + 1 without a check.
    m.MoveCaret(99, false);
    EXPECT_EQ(m.Caret(), 11);
    m.MoveCaret(-5, true);
    EXPECT_EQ(m.Caret(), 0);
}

TEST(EditModel, DoubleClickSelectsAWord) {
    const struct {
        const char* text;
        int at;
        const char* word;
    } rows[] = {
        {"ab  cd ", 4, "cd"},  // on a letter
        {"ab  cd ", 2, "ab"},  // on a blank: the word before
        {"ab  cd ", 7, "cd"},  // at the end: the last word, trailing blanks skipped
        {"   x", 1, "x"},      // only blanks before: the word after
        {"    ", 2, ""},       // only blanks
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + "@" + std::to_string(row.at));
        TEditModel m = Model(row.text, 0);
        m.SelectWordAt(row.at);
        EXPECT_EQ(m.SelText(), row.word);
        // The caret ends behind the selected word. With only blanks there is no word, and just the
        // empty selection is checked.
        if (*row.word) EXPECT_EQ(m.Caret(), m.SelStart() + m.SelLength());
    }
}

TEST(EditModel, ReadOnlyBlocksEveryEdit) {
    TEditModel m = Model("text", 2);
    m.ReadOnly = true;
    // The result tells whether the text was changed, so a refused edit returns false.
    EXPECT_FALSE(m.Insert("x"));
    EXPECT_FALSE(m.DeleteKey());
    EXPECT_FALSE(m.BackspaceKey());
    // Selecting stays possible when read-only. It also gives DeleteSelection() something it could
    // delete, so its refusal means something.
    m.SelectAll();
    EXPECT_FALSE(m.DeleteSelection());
    EXPECT_EQ(m.Text(), "text");
    EXPECT_EQ(m.SelText(), "text");  // copying still works
}

TEST(XPEdit, KeysEditAndChangeFiresOncePerEdit) {
    qev::TCustomXPEdit edit;
    edit.show();
    QSignalSpy changes(&edit, &qev::TCustomXPEdit::changed);
    // Setting the text from code counts as one change and puts the caret at the end.
    edit.SetText("hello");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit.Model().Caret(), 5);
    EXPECT_EQ(edit.FirstVisible(), 0);
    // Home and then Shift+End select the whole text. Copying leaves that selection in place, so
    // the cut below can use it.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ControlModifier);  // copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);  // cut
    EXPECT_EQ(edit.Text(), "");
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);  // paste
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.Text(), "hellohello");
    // Removes the last "o" of "hellohello"; the "!" then takes its place at the end.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "!");
    EXPECT_EQ(edit.Text(), "hellohell!");
    // Both deletes below find nothing to remove, and the signal must stay silent for a key that
    // changes nothing.
    const int before = changes.count();
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ControlModifier);  // does nothing
    QTest::keyClick(&edit, Qt::Key_Delete);                       // at the end: nothing
    EXPECT_EQ(changes.count(), before);
}

TEST(XPEdit, LongTextScrollsToKeepTheCaretInView) {
    qev::TCustomXPEdit edit;
    edit.resize(60, 20);
    edit.SetText(QString(200, QLatin1Char('w')));
    EXPECT_GT(edit.FirstVisible(), 0);  // set from outside: the caret at the end stays in view
    edit.Model().MoveCaret(0, false);
    // The caret is already at 0 when the key arrives, so the view has to return to the start even
    // though Home moves nothing.
    QTest::keyClick(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.FirstVisible(), 0);
}

TEST(XPEdit, FrameAndDisabledColours) {
    qev::TCustomXPEdit edit;
    edit.Transparent = false;
    edit.resize(60, 20);
    EXPECT_EQ(qev::FromQRgb(edit.grab().toImage().pixel(0, 0)), qev::RGB(127, 157, 185));
    edit.setEnabled(false);
    // (0, 0) lies on the frame and (1, 1) just inside it, so the two pixels check the disabled
    // frame and background separately.
    const QImage off = edit.grab().toImage();
    EXPECT_EQ(qev::FromQRgb(off.pixel(0, 0)), qev::RGB(172, 168, 153));
    EXPECT_EQ(qev::FromQRgb(off.pixel(1, 1)), qev::RGB(236, 233, 216));
}

// Clears the text first, because a new spin edit holds "0", which would mix with the typed keys.
// The keys arrive one by one, so the limits see each unfinished number.
void Type(qev::TXPSpinEdit& spin, const char* text) {
    spin.SetText("");
    QTest::keyClicks(&spin, text);
}

TEST(XPSpinEdit, TypingAndLimits) {
    // Unfinished numbers must survive the limits. On the way to "50" in 10 .. 100 the "5" is below
    // the minimum, and on the way to "-50" in -100 .. -10 the "-5" is above the maximum; cutting
    // either at once would make the number impossible to type. "25" with a maximum of 10 is
    // replaced as soon as the 5 arrives.
    const struct {
        const char* name;
        int min, max;
        const char* typed;
        const char* text;
    } rows[] = {
        {"no limits when equal", 0, 0, "123456", "123456"},
        {"above the maximum", 0, 10, "25", "10"},
        {"a value in 10 .. 100 can be typed", 10, 100, "50", "50"},
        {"a negative range can be typed", -100, -10, "-50", "-50"},
        {"letters are refused", 0, 0, "1a2", "12"},
        {"signs are taken", 0, 0, "+7", "+7"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qev::TXPSpinEdit spin;
        spin.MinValue = row.min;
        spin.MaxValue = row.max;
        Type(spin, row.typed);
        EXPECT_EQ(spin.Text(), row.text);
    }
}

TEST(XPSpinEdit, TheLowerLimitAppliesWhenEditingEndsAndOnSteps) {
    QWidget window;
    qev::TXPSpinEdit spin(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    window.show();
    spin.MinValue = 10;
    spin.MaxValue = 100;
    spin.setFocus();
    Type(spin, "5");
    EXPECT_EQ(spin.Text(), "5");
    // Return ends the editing, and only now is 5 raised to the minimum.
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.Text(), "10");
    // SetText() does not filter letters as typing does, so Value() has to cope with text that is
    // not a number.
    spin.SetText("abc");
    EXPECT_EQ(spin.Value(), 10);  // not a number: the minimum, the text stays
    EXPECT_EQ(spin.Text(), "abc");
    spin.SetValue(100);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 100);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 99);
}

TEST(XPSpinEdit, ArrowsStepWithoutTheEditorButNotWhenReadOnly) {
    qev::TXPSpinEdit spin;
    // This switches off typing only: the digit below is refused and the text stays "0", while
    // keys, buttons and the wheel still step.
    spin.EditorEnabled = false;
    spin.Increment = 5;
    QTest::keyClicks(&spin, "7");
    EXPECT_EQ(spin.Text(), "0");
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 5);
    spin.UpDown()->StepUp();
    EXPECT_EQ(spin.Value(), 10);
    // An angle of -120 is one notch of the wheel towards the user and counts as one step down,
    // from 10 to 5.
    QWheelEvent down(QPointF(5, 5), spin.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&spin, &down);
    EXPECT_EQ(spin.Value(), 5);
    // Read-only is stronger than a disabled editor, as it blocks the steps too.
    spin.Model().ReadOnly = true;
    spin.UpDown()->StepUp();
    EXPECT_EQ(spin.Value(), 5);

    qev::TXPSpinEdit big;  // no limits: stepping saturates instead of overflowing
    big.SetValue(INT_MAX);
    big.UpDown()->StepUp();
    EXPECT_EQ(big.Value(), INT_MAX);
}

TEST(XPSpinEdit, ValidCharacters) {
    qev::TXPSpinEdit spin;
    for (const char c : {'+', '-', '0', '9', '\t', '\b'})
        EXPECT_TRUE(spin.IsValidChar(QChar(c))) << c;
    for (const char c : {'a', ' ', '\r'}) EXPECT_FALSE(spin.IsValidChar(QChar(c))) << int(c);
    // Without the editor even the backspace is refused, since it would change the text as a digit
    // does.
    spin.EditorEnabled = false;
    for (const char c : {'5', '\b'}) EXPECT_FALSE(spin.IsValidChar(QChar(c))) << int(c);
}

}  // namespace
