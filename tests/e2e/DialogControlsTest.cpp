// Controls inside the program's dialogs used with the real pointer and keys, the dialogs shown
// as the user sees them (not answered by a test script): the servers dialog in its first-use
// icon view and the customisation dialog's bar list. One run of the program serves every case.
#include <QStandardPaths>

#include <functional>
#include <sstream>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

struct Box {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

class DialogControls : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qev.UseDisplay(display.Name());
        // Real dialogs, modal until the user closes them.
        qev.SetEnvironment("LD_PRELOAD", "");
        p.setStandardErrorFile(QString::fromStdString(qev.Root() + "/stderr.txt"));
        qev.Start(p, {});
        ASSERT_TRUE(qev.WaitForIdle(p)) << qev.Log();
        window = qevtest::ProgramWindow(display, p);
        ASSERT_FALSE(window.empty()) << "no window of the program";
    }
    void TearDown() override {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    Box Geometry(const std::string& id) const {
        const std::string shape = display.Xdotool({"getwindowgeometry", "--shell", id});
        auto number = [&](const std::string& key) {
            const std::size_t at = shape.find("\n" + key + "=");
            return at == std::string::npos ? 0 : std::atoi(shape.c_str() + at + key.size() + 2);
        };
        return {id, number("X"), number("Y"), number("WIDTH"), number("HEIGHT")};
    }
    // The visible window of the program whose title starts with the text, waiting up to five
    // seconds for it; an empty id when none shows.
    Box WaitForWindow(const std::string& title, int timeoutMs = 5000) const {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            for (const std::string& id : qevtest::VisibleWindows(display, p)) {
                std::string name = display.Xdotool({"getwindowname", id});
                if (!name.empty() && name.back() == '\n') name.pop_back();
                if (name.rfind(title, 0) == 0) return Geometry(id);
            }
            QThread::msleep(50);
        }
        return {};
    }
    bool WaitUntilGone(const std::string& id) const {
        for (int waited = 0; waited < 3000; waited += 50) {
            if (!qevtest::VisibleWindows(display, p).count(id)) return true;
            QThread::msleep(50);
        }
        return false;
    }
    void Click(int x, int y, int times = 1) const {
        display.Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        QThread::msleep(100);
        if (times == 1)
            display.Xdotool({"click", "1"});
        else
            display.Xdotool({"click", "--repeat", std::to_string(times), "--delay", "80", "1"});
        QThread::msleep(300);
    }
    // Types into the window; with no window, into whatever has the keys (an open pop-up menu).
    void Keys(const std::string& into, const std::vector<const char*>& keys) const {
        if (!into.empty()) display.Xdotool({"windowfocus", "--sync", into});
        for (const char* key : keys) {
            display.Xdotool({"key", key});
            QThread::msleep(150);
        }
    }
    // Closes the window with Escape; false when it stays.
    bool Dismiss(const Box& box) const {
        Keys(box.id, {"Escape"});
        return WaitUntilGone(box.id);
    }
    std::size_t LogSize() const { return qev.LogLines().size(); }
    bool LoggedSince(std::size_t from, const std::string& text) const {
        for (int waited = 0; waited < 4000; waited += 50) {
            const std::vector<std::string> lines = qev.LogLines();
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].find(text) != std::string::npos) return true;
            QThread::msleep(50);
        }
        return false;
    }

    qevtest::VirtualDisplay display;
    QevInstall qev;
    QProcess p;
    std::string window;
};

TEST_F(DialogControls, ActOnWhatTheUserClickedAndTheProgramSurvives) {
    // The servers dialog opens in large icons; the host's workspace server is its only row.
    Keys(window, {"alt+h", "s"});
    const Box servers = WaitForWindow("EDA Servers");
    ASSERT_FALSE(servers.id.empty()) << "Help > Servers showed no dialog";
    // Widget places of the fixed-size dialog: the first icon of the list, the "Menu" button.
    const int iconX = servers.x + 36, iconY = servers.y + 62;
    const int menuX = servers.x + 440, menuY = servers.y + 412;
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* opens;
    };
    const std::vector<Case> serverCases{
        {"a click on the server, then Menu > About...",
         [&] {
             Click(iconX, iconY);
             Click(menuX, menuY);
             Keys({}, {"a"});
         },
         "About"},
        {"a click on the server, then Menu > Properties...",
         [&] {
             Click(iconX, iconY);
             Click(menuX, menuY);
             Keys({}, {"p"});
         },
         "Server"},
        {"a double click on the server", [&] { Click(iconX, iconY, 2); }, "Server"},
    };
    for (const Case& c : serverCases) {
        SCOPED_TRACE(c.what);
        c.act();
        const Box opened = WaitForWindow(c.opens);
        ASSERT_FALSE(opened.id.empty()) << "no window \"" << c.opens << "\" opened";
        EXPECT_TRUE(Dismiss(opened));
        ASSERT_EQ(p.state(), QProcess::Running);
    }
    ASSERT_TRUE(Dismiss(servers));

    // The bar list of the customisation dialog: the check box of a row that is not the current
    // one shows and hides its tool bar at once (the docked Projects panel follows its height).
    Keys(window, {"alt+v", "c"});
    const Box customize = WaitForWindow("Customizing ");
    ASSERT_FALSE(customize.id.empty()) << "View > Customize showed no dialog";
    Click(customize.x + 115, customize.y + 23);  // the "Bars" tab
    const int standardX = customize.x + 232, standardY = customize.y + 148;
    const int menuRowX = customize.x + 52, menuRowY = customize.y + 134;
    for (const char* toggle : {"hides", "shows"}) {
        SCOPED_TRACE(std::string("the check box of Standard ") + toggle + " its bar");
        Click(menuRowX, menuRowY);  // the menu bar's row is the current one
        const std::size_t from = LogSize();
        Click(standardX, standardY);
        EXPECT_TRUE(LoggedSince(from, "\"event\":\"panel.bounds\"")) << "the bar did not change";
        ASSERT_EQ(p.state(), QProcess::Running);
    }
    EXPECT_TRUE(Dismiss(customize));
    ASSERT_EQ(p.state(), QProcess::Running);
}

}  // namespace
