// Document windows on a real X server (Xvfb, no window manager): what the server holds for
// them is read back with xprop and xwininfo, and the user's focus is moved with xdotool.
#include <QElapsedTimer>
#include <QStandardPaths>

#include <regex>
#include <set>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;

using qevtest::VirtualDisplay;

bool Installed(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

std::string Hex(const std::string& decimal) {
    if (decimal.find_first_of("0123456789") == std::string::npos) return "";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", std::stoul(decimal));
    return buffer;
}

std::string Property(const VirtualDisplay& x, const std::string& window, const char* name) {
    return x.Run("xprop", {"-id", window, name});
}

// The top-level windows with a name, from the top of the stack down.
std::vector<std::string> Stack(const VirtualDisplay& x) {
    std::vector<std::string> ids;
    static const std::regex child(R"(^\s+(0x[0-9a-f]+) "[^"]*":)");
    std::istringstream lines(x.Run("xwininfo", {"-root", "-children"}));
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, child)) ids.push_back(m[1]);
    return ids;
}

// The visible windows of the process with the name, waiting until count are there.
std::vector<std::string> Windows(const VirtualDisplay& x, qint64 pid, const std::string& name,
                                 std::size_t count) {
    std::vector<std::string> ids;
    QElapsedTimer timer;
    timer.start();
    while (ids.size() < count && timer.elapsed() < 15000) {
        ids.clear();
        std::istringstream out(x.Xdotool(
            {"search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", name}));
        for (std::string id; out >> id;) ids.push_back(Hex(id));
        if (ids.size() < count) QThread::msleep(50);
    }
    return ids;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

template <typename Done>
bool WaitUntil(Done done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QThread::msleep(50);
    return done();
}

TEST(TaskbarWindows, EachDocumentWindowHasItsOwnEntryAndTheModalDialogStaysOnTop) {
    for (const char* tool : {"Xvfb", "xprop", "xwininfo", "xdotool"})
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay x;
    ASSERT_FALSE(x.Name().empty());
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    QProcessEnvironment env = qev.Environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(x.Name()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(qev.Bin() + "/qev"),
            {"-RClient:NewDocumentForm", "-RTestServer:Modal(Ms=60000)"});
    ASSERT_TRUE(qev.WaitForLog("\"event\":\"modal.shown\"")) << qev.Log();

    // Two top-level windows of their own: no owner, normal windows, not kept off the taskbar.
    const std::vector<std::string> forms = Windows(x, p.processId(), "Veltrana QEV", 2);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_NE(forms[0], forms[1]);
    for (const std::string& w : forms) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(Has(Property(x, w, "WM_TRANSIENT_FOR"), "not found"));
        EXPECT_TRUE(Has(Property(x, w, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL"));
        EXPECT_FALSE(Has(Property(x, w, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // The server's dialog, shown without a parent, is transient for the window shown last.
    const std::vector<std::string> dialogs = Windows(x, p.processId(), "TestServer modal", 1);
    ASSERT_EQ(dialogs.size(), 1u);
    const std::string dialog = dialogs[0];
    const std::string owner = Property(x, dialog, "WM_TRANSIENT_FOR");
    const std::string* ownerForm = nullptr;
    for (const std::string& w : forms)
        if (Has(owner, "# " + w)) ownerForm = &w;
    ASSERT_NE(ownerForm, nullptr) << owner;
    EXPECT_TRUE(Has(Property(x, dialog, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));

    // The user brings the other window above the dialog and clicks into it.
    const std::string other = forms[0] == *ownerForm ? forms[1] : forms[0];
    x.Run("xprop", {"-id", other, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE",
                    "_NET_WM_STATE_SKIP_TASKBAR"});
    x.Xdotool({"windowraise", other});
    ASSERT_TRUE(WaitUntil([&] { return !Stack(x).empty() && Stack(x).front() == other; }));
    x.Xdotool({"windowfocus", other});

    // The repair: the dialog on top again with the window right below it, the dialog has the
    // focus, and the window's entry is back on the taskbar asking for attention.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::string> stack = Stack(x);
        return stack.size() >= 2 && stack[0] == dialog && stack[1] == other;
    })) << x.Run("xwininfo", {"-root", "-children"});
    EXPECT_TRUE(WaitUntil([&] {
        const std::string state = Property(x, other, "_NET_WM_STATE");
        return Has(state, "_NET_WM_STATE_DEMANDS_ATTENTION") &&
               !Has(state, "_NET_WM_STATE_SKIP_TASKBAR");
    })) << Property(x, other, "_NET_WM_STATE");
    EXPECT_EQ(Hex(x.Xdotool({"getwindowfocus"})), dialog);

    p.kill();
    p.waitForFinished(5000);
}

}  // namespace
