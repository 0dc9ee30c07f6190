// The exception dialog offscreen: its texts, its results and what they do to the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "host/startup/ClientException.h"

using namespace qev;

namespace {

struct Harness {
    std::vector<std::string> log;
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    bool closeRequested = false;

    // The log entry is made before run is called, so "dialog" is recorded even when run returns a
    // fixed result without showing anything.
    ExceptionDialogHooks Hooks(std::function<int(TExceptionIgnore&)> run) {
        ExceptionDialogHooks h;
        h.closeSplash = [this] { log.push_back("close splash"); };
        h.mainWindow = [this] { return main.get(); };
        h.terminate = [this] { log.push_back("terminate"); };
        h.run = [this, run = std::move(run)](TExceptionIgnore& d) {
            log.push_back("dialog");
            return run(d);
        };
        return h;
    }
};

// The result with which a test ends a dialog that the key under test did not close.
constexpr int kStillOpen = 99;

// Runs the dialog modally and lets action end it once it shows.
int RunWith(TExceptionIgnore& dialog, const std::function<void(TExceptionIgnore&)>& action) {
    // A zero timer fires only once the event loop turns, which is inside exec, so action meets a
    // dialog that is already shown. The action has to end the dialog, or exec does not return and
    // the test hangs.
    QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
    return dialog.exec();
}

TEST(ExceptionDialogTest, LayoutAndTextsArePlainAndComposedFromBothMessages) {
    TExceptionIgnore dialog("<b>boom</b>", "Exception Occurred In \rTestServer:Explode");
    EXPECT_EQ(dialog.windowTitle(), "Error");
    EXPECT_EQ(dialog.size(), QSize(422, 169));
    // The composed text keeps carriage returns as its line breaks, with two between the messages;
    // the label shows the same text with line feeds.
    EXPECT_EQ(dialog.InformationText(),
              "<b>boom</b>\r\rException Occurred In \rTestServer:Explode");
    // With plain text the tags of a message such as "<b>boom</b>" appear literally instead of
    // turning it bold.
    EXPECT_EQ(dialog.Information()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.Information()->text(),
              "<b>boom</b>\n\nException Occurred In \nTestServer:Explode");
    EXPECT_TRUE(dialog.Information()->wordWrap());
    EXPECT_EQ(dialog.Ignore()->text(), "OK");
    EXPECT_TRUE(dialog.Ignore()->isDefault());
    EXPECT_EQ(dialog.Quit()->text(), "Quit");
    // The dialog is not shown here, so isVisible would be false for both buttons; isHidden tells
    // that this one was hidden explicitly.
    EXPECT_TRUE(dialog.Quit()->isHidden());
}

TEST(ExceptionDialogTest, TheHostTextIsCutAt255BytesButTheExceptionMessageIsNot) {
    const std::string exception(1000, 'e');
    // The prefix has 23 bytes, so the text has 323 and the cut at 255 leaves 232 of the 300
    // letters.
    const std::string host = "Exception Occurred In \r" + std::string(300, 'p');
    TExceptionHandler handler(exception, host, {});
    EXPECT_EQ(handler.Message(), host.substr(0, 255));
    // A character is never cut in half.
    TExceptionHandler wide("x", std::string(254, 'a') + "\xC3\xA9", {});
    // The text has 256 bytes and its last character takes two of them. A cut at 255 would keep
    // half of it, so the whole character goes and 254 bytes remain.
    EXPECT_EQ(wide.Message(), std::string(254, 'a'));

    Harness h;
    std::string shown;
    TExceptionHandler full(exception, host, h.Hooks([&](TExceptionIgnore& d) {
        shown = d.InformationText();
        return int(QDialog::Accepted);
    }));
    full.Handle();
    EXPECT_EQ(shown, exception + "\r\r" + host.substr(0, 255));
}

TEST(ExceptionDialogTest, OkContinuesWithTheMainWindowEnabledAndClosingStartsClosingIt) {
    struct Case {
        const char* name;
        std::function<void(TExceptionIgnore&)> action;
        bool mainEnabled;
        bool mainClosed;
    };
    const std::vector<Case> cases{
        {"OK", [](TExceptionIgnore& d) { d.Ignore()->click(); }, true, false},
        // When Enter leaves the dialog open, it is ended with a result that is neither OK nor
        // the close box, so the main window stays disabled and open and the case fails.
        {"Enter",
         [](TExceptionIgnore& d) {
             // sendEvent delivers at once, so the visibility check after it already sees how the
             // dialog reacted.
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&d, &enter);
             if (d.isVisible()) d.done(kStillOpen);
         },
         true, false},
        {"close box", [](TExceptionIgnore& d) { d.close(); }, false, true},
    };
    for (const Case& c : cases) {
        Harness h;
        // The window starts disabled but shown, so that being enabled or being closed can only
        // come from the handler.
        h.main->setEnabled(false);
        h.main->show();
        TExceptionHandler handler(
            "boom", "Exception Occurred In \rP",
            h.Hooks([&](TExceptionIgnore& d) { return RunWith(d, c.action); }));
        handler.Handle();
        // No "terminate" may appear: while there is a main window, quitting goes through closing
        // that window.
        EXPECT_EQ(h.log, (std::vector<std::string>{"close splash", "dialog"})) << c.name;
        EXPECT_EQ(h.main->isEnabled(), c.mainEnabled) << c.name;
        EXPECT_EQ(!h.main->isVisible(), c.mainClosed) << c.name;
    }
}

TEST(ExceptionDialogTest, EscapeLeavesTheDialogOpen) {
    TExceptionIgnore dialog("boom", "text");
    bool stillOpen = false;
    const int result = RunWith(dialog, [&](TExceptionIgnore& d) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
        // Visibility is read before the click, because the click ends the dialog and hides it in
        // each case.
        stillOpen = d.isVisible();
        d.Ignore()->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ExceptionDialogTest, QuittingWithoutAMainWindowEndsTheProgram) {
    Harness h;
    h.main.reset();
    // Rejected is the result a closed dialog gives, so no real dialog is needed to reach the
    // quitting path.
    ExceptionDialogHooks hooks = h.Hooks([](TExceptionIgnore&) { return int(QDialog::Rejected); });
    hooks.mainWindow = [] { return static_cast<QWidget*>(nullptr); };
    DialogExceptionReporter reporter(hooks);
    reporter.ShowException("boom", "Exception Occurred In \rP");
    EXPECT_EQ(h.log, (std::vector<std::string>{"close splash", "dialog", "terminate"}));
}

}  // namespace
