/*
 * Checks the message box form: which buttons a bit mask produces, which of them answer to Enter
 * and Escape, what result they leave, and how text, icon and button row are laid out. Tests that
 * need a visible form call show(), which returns at once, so clicks and key events can be followed
 * by plain checks. The last test runs the blocking prompt service instead and has to answer it
 * from inside its event loop.
 */
#include "rtl/dialogs/ZelvinMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace qev {
namespace {

// Sorts by x because findChildren does not promise screen order. The names are object names, free
// of the & that marks the shortcut letter.
std::vector<QString> ButtonNamesLeftToRight(const TZelvinMessageForm& form) {
    auto buttons = form.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    std::vector<QString> names;
    for (auto* b : buttons) names.push_back(b->objectName());
    return names;
}

// sendEvent delivers the key before it returns and needs no keyboard focus, so the result can be
// read on the next line.
void Press(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

TEST(MessageForm, DefaultAndCancelButtons) {
    struct Case {
        unsigned buttons;
        const char* defaultName;
        const char* cancelName;
    };
    // No serves as cancel button where there is no Cancel, and a single OK takes both roles. Abort
    // with Ignore has neither, so both pointers are null.
    const Case cases[] = {
        {mbYes | mbNo, "Yes", "No"},
        {mbOK | mbCancel, "OK", "Cancel"},
        {mbOK, "OK", "OK"},
        {mbYes | mbNo | mbCancel, "Yes", "Cancel"},
        {mbRetry | mbCancel, "Retry", "Cancel"},
        {mbAbort | mbRetry | mbIgnore, "Retry", nullptr},
        {mbAbort | mbIgnore, nullptr, nullptr},
        {mbYesToAll | mbNoToAll | mbAll, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        TZelvinMessageForm form("Question?", mtConfirmation, c.buttons);
        const QString want = c.defaultName ? c.defaultName : "",
                      wantCancel = c.cancelName ? c.cancelName : "";
        EXPECT_EQ(form.DefaultButton() ? form.DefaultButton()->objectName() : QString(), want)
            << c.buttons;
        EXPECT_EQ(form.CancelButton() ? form.CancelButton()->objectName() : QString(), wantCancel)
            << c.buttons;
        // Counted separately because Qt can make an auto-default button of a dialog the default by
        // itself; with Abort and Ignore the count has to be 0.
        int defaults = 0;
        for (auto* b : form.findChildren<QPushButton*>()) defaults += b->isDefault();
        EXPECT_EQ(defaults, c.defaultName ? 1 : 0) << c.buttons;
    }
}

TEST(MessageForm, EnterEscapeAndTheTitleBar) {
    struct Case {
        unsigned buttons;
        int key;  // 0: close by the title bar
        int result;
        bool closes;
    };
    // Escape presses the cancel button, so OK alone ends with mrOk. The title bar gives mrCancel
    // instead: a Yes and No box ends with mrNo by Escape but mrCancel by closing. Without a
    // fitting button the form stays open and the result stays 0.
    const Case cases[] = {
        {mbYes | mbNo, Qt::Key_Escape, mrNo, true},
        {mbYes | mbNo, Qt::Key_Return, mrYes, true},
        {mbOK | mbCancel, Qt::Key_Enter, mrOk, true},
        {mbOK | mbCancel, Qt::Key_Escape, mrCancel, true},
        {mbOK, Qt::Key_Escape, mrOk, true},
        {mbAbort | mbIgnore, Qt::Key_Escape, 0, false},
        {mbAbort | mbIgnore, Qt::Key_Return, 0, false},
        {mbYes | mbNo, 0, mrCancel, true},
    };
    for (const auto& c : cases) {
        TZelvinMessageForm form("Text", mtWarning, c.buttons);
        form.show();
        if (c.key)
            Press(form, c.key);
        else
            form.close();
        EXPECT_EQ(form.isVisible(), !c.closes) << c.buttons << " " << c.key;
        EXPECT_EQ(form.result(), c.result) << c.buttons << " " << c.key;
    }
}

TEST(MessageForm, ButtonsClickToTheirResultsAndHelpDoesNotClose) {
    int helpAsked = -2;
    // The handler outlives this call and refers to a local variable, so it must be removed before
    // the test ends.
    SetMessageHelpHandler([&](int context, const std::string&) { helpAsked = context; });
    const std::pair<const char*, int> rows[] = {{"Yes", mrYes},         {"No", mrNo},
                                                {"OK", mrOk},           {"Cancel", mrCancel},
                                                {"Abort", mrAbort},     {"Retry", mrRetry},
                                                {"Ignore", mrIgnore},   {"All", mrAll},
                                                {"NoToAll", mrNoToAll}, {"YesToAll", mrYesToAll}};
    for (const auto& [name, result] : rows) {
        // 0x7ff sets eleven bits, for the ten closing buttons in rows and Help.
        TZelvinMessageForm form("Text", mtCustom, 0x7ff);
        form.SetHelpContext(17);
        form.show();
        form.findChild<QPushButton*>("Help")->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(helpAsked, 17);
        form.findChild<QPushButton*>(name)->click();
        EXPECT_FALSE(form.isVisible()) << name;
        EXPECT_EQ(form.result(), result) << name;
    }
    SetMessageHelpHandler(nullptr);
}

TEST(MessageForm, LayoutFollowsDialogUnitsAndButtonOrder) {
    // The flags carry no order of their own; the form decides it. The fixed 800 by 600 size keeps
    // the layout independent of the real screen.
    TZelvinMessageForm form("Word", mtError, mbHelp | mbCancel | mbNo | mbYes | mbAll, nullptr,
                            QSize(800, 600));
    // Dialog units depend on the font, so the expected sizes are asked from the form rather than
    // written as pixels.
    const int margin = form.DialogUnitsX(8), vmargin = form.DialogUnitsY(8);
    const int bw = form.DialogUnitsX(50), gap = form.DialogUnitsX(4);
    ASSERT_GT(form.AverageCharSize().width(), 0);
    EXPECT_EQ(ButtonNamesLeftToRight(form),
              (std::vector<QString>{"Yes", "No", "Cancel", "All", "Help"}));
    const auto* yes = form.findChild<QPushButton*>("Yes");
    EXPECT_EQ(yes->text(), "&Yes");
    EXPECT_EQ(form.findChild<QPushButton*>("All")->text(), "All");
    EXPECT_EQ(yes->width(), bw);
    EXPECT_EQ(yes->height(), form.DialogUnitsY(14));
    const int row = 5 * bw + 4 * gap;
    EXPECT_EQ(form.width(), row + 2 * margin);  // the row is wider than icon and word
    EXPECT_EQ(yes->x(), (form.width() - row) / 2);
    EXPECT_EQ(form.findChild<QPushButton*>("No")->x(), yes->x() + bw + gap);

    ASSERT_NE(form.Image(), nullptr);
    EXPECT_EQ(form.Image()->objectName(), "Image");
    EXPECT_EQ(form.Image()->geometry(), QRect(margin, vmargin, 32, 32));
    EXPECT_EQ(form.MessageLabel()->x(), margin + 32 + form.DialogUnitsX(10));
    EXPECT_EQ(form.MessageLabel()->y(), vmargin);
    // One word is lower than the 32 pixel icon, so the icon sets the height of the upper part.
    EXPECT_EQ(yes->y(), 32 + vmargin + form.DialogUnitsY(10));
    EXPECT_EQ(form.height(), 32 + form.DialogUnitsY(10) + form.DialogUnitsY(14) + 2 * vmargin);

    TZelvinMessageForm custom("Word", mtCustom, mbOK);
    EXPECT_EQ(custom.Image(), nullptr);
    EXPECT_EQ(custom.MessageLabel()->x(), custom.DialogUnitsX(8));
}

TEST(MessageForm, LongTextWrapsAtHalfTheScreenAndGrowsInHeight) {
    std::string words;
    for (int i = 0; i < 200; ++i) words += "wrapping ";
    // With no space to break at, this text has to be split inside the word.
    const std::string unbroken(5000, 'x');
    TZelvinMessageForm oneLine("short", mtInformation, mbOK, nullptr, QSize(800, 600));
    for (const std::string& text : {words, unbroken}) {
        TZelvinMessageForm form(text, mtInformation, mbOK, nullptr, QSize(800, 600));
        // Half of 800 gives the limit of 400; the lower bound shows that the width is put to use
        // before the text wraps.
        EXPECT_LE(form.MessageLabel()->width(), 400);
        EXPECT_GT(form.MessageLabel()->width(), 300);
        EXPECT_LE(form.width(), 400 + 32 + form.DialogUnitsX(10) + 2 * form.DialogUnitsX(8));
        EXPECT_GT(form.MessageLabel()->height(), 5 * form.AverageCharSize().height());
        EXPECT_GT(form.height(), oneLine.height());
    }
}

TEST(MessageForm, TextIsPlainAndAmpersandsShowAsWritten) {
    struct Case {
        std::string callerText;
        QString shown;
    };
    // The label must show what the caller passed to DoubleAmpersands, so a pair typed by the
    // caller stays a pair. A lone \r becomes a line break.
    const Case cases[] = {
        {"Save & exit", "Save & exit"},
        {"Tom && Jerry", "Tom && Jerry"},
        {"<b>not bold</b> &amp;", "<b>not bold</b> &amp;"},
        {"Error reading X at line 1: bad.\rCancel loading this file?",
         "Error reading X at line 1: bad.\nCancel loading this file?"},
    };
    for (const auto& c : cases) {
        TZelvinMessageForm form(DoubleAmpersands(c.callerText), mtInformation, mbOK);
        EXPECT_EQ(form.MessageLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(form.MessageLabel()->text(), c.shown);
        EXPECT_EQ(form.MessageLabel()->objectName(), "Message");
    }
}

TEST(MessageForm, PromptServiceShowsTheBoxModallyWithTheCaption) {
    QString caption, shown;
    // MessageBoxEx blocks, so the answer is queued first: the timer fires in the box's own loop,
    // reads caption and text while the form exists, and closes it with Escape.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TZelvinMessageForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        shown = form->MessageLabel()->text();
        Press(*form, Qt::Key_Escape);
    });
    QtPromptService service;
    EXPECT_EQ(service.MessageBoxEx("A & B", "Confirm", mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(shown, "A & B");
}

}  // namespace
}  // namespace qev
