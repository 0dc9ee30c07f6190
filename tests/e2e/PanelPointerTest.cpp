// The test server's panels worked with the real pointer on a bare X server: a frame dragged by
// the header out of the window so that it floats in a window of its own and back onto a side, a
// drag with Ctrl held, a frame dropped onto another and its page dragged out again, drags
// cancelled by Escape or a focus loss, and the frame unpinned to an edge button whose
// pop-up opens under the resting pointer and hides once pointer and focus have left it. Each
// state comes back after a restart. The test server's "Panels" and "Widget" (on F5 and F6) tell
// what the program shows, UserTools.TLT what it saved.
#include <QPoint>
#include <QStandardPaths>

#include <map>
#include <regex>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::VirtualDisplay;

constexpr int kWaitMs = 15000;

int Number(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)")) ? std::stoi(m[1])
                                                                                : -99999;
}

std::string Text(const std::string& line, const std::string& key) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"" + key + "\":\"([^\"]*)\"")) ? m[1].str()
                                                                                  : std::string();
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(QPoint p) const {
        return p.x() >= x && p.x() < x + w && p.y() >= y && p.y() < y + h;
    }
    QPoint Centre() const { return {x + w / 2, y + h / 2}; }
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

struct WidgetState {
    bool found = false, visible = false;
    Rect rect;  // on the screen
};

struct PanelState {
    bool shown = false, floating = false, focus = false;
    Rect panel, window;
    std::string chain;
};

// One look at the running program.
struct View {
    PanelState panel;  // of the first panel the program watches
    std::map<std::string, PanelState> panels;
    std::map<std::string, WidgetState> widgets;
    std::string log;  // for messages

    const WidgetState& operator[](const std::string& name) const {
        static const WidgetState none;
        const auto it = widgets.find(name);
        return it == widgets.end() ? none : it->second;
    }
    bool Shows(const std::string& name) const { return (*this)[name].visible; }
    bool InPopup() const {
        return panel.shown && panel.chain.find("/PopupPanel/") != std::string::npos;
    }
    bool Docked() const { return panel.shown && !panel.floating && !InPopup(); }
};

std::ostream& operator<<(std::ostream& out, const View& v) {
    out << "panel shown=" << v.panel.shown << " floating=" << v.panel.floating
        << " focus=" << v.panel.focus << " at " << v.panel.panel << " window " << v.panel.window
        << " chain " << v.panel.chain << "\n";
    for (const auto& [name, p] : v.panels)
        out << name << " shown=" << p.shown << " floating=" << p.floating << " at " << p.panel
            << " chain " << p.chain << "\n";
    for (const auto& [name, w] : v.widgets)
        out << name
            << (w.visible ? " shown "
                : w.found ? " hidden "
                          : " missing ")
            << w.rect << "\n";
    return out;
}

const char* const kPanel = "TestPanel";
const std::vector<std::string> kWidgets{
    "pnlHeader",  "UnpinButton",    "UnpinnedPanel", "EdgeButton",
    "PopupPanel", "PopupPinButton", "CloseButton",   "StandinPanelEdit_TestPanel"};

std::string WidgetNames() {
    std::string s;
    for (const std::string& n : kWidgets) s += (s.empty() ? "" : ",") + n;
    return s;
}

// F5 runs "Panels", F6 "Widget" on the names above, in every window without a document.
std::string Shortcuts() {
    const std::pair<const char*, std::string> keys[] = {
        {"F5", "TestServer:Panels'"},
        {"F6", "TestServer:Widget' Params='Names=" + WidgetNames() + "'"},
    };
    std::string rcs;
    int n = 0;
    for (const auto& [key, command] : keys) {
        const std::string id = std::to_string(++n);
        rcs += "PL _User" + id + " Command='" + command + " Caption='Key " + id + "' Shortcut1='" +
               key + "' \r\nEnd\r\n" + "Insertion _UserI" + id +
               " TargetID='HKDefault' InsertType='After' RefID0='HKExit' \r\n    Link LK_User" +
               id + " PLID='_User" + id + "' \r\n    End\r\nEnd\r\n";
    }
    return rcs;
}

// A frame of the user's layout docked at a side, holding one panel.
std::string DockedFrame(const char* site, const std::string& panel, bool visible = true) {
    return std::string("  FrameLayout\r\n    FrameState=FrameStateDocked\r\n") +
           "    FrameDockSite=" + site +
           "\r\n    FrameDockedWidth=200\r\n    FrameDockedHeight=200\r\n"
           "    FrameFloatLeft=300\r\n    FrameFloatTop=200\r\n    FrameFloatWidth=320\r\n"
           "    FrameFloatHeight=260\r\n    PanelLayout\r\n      PanelName='" +
           panel + "'\r\n      PanelVisible=" + (visible ? "True" : "False") +
           "\r\n    End\r\n    ActivePanels\r\n    End\r\n  End\r\n";
}

// The user's layout of a window 1000 x 700 with the frames; the workspace server's panel, in a
// frame of its own at the bottom, is hidden.
std::string UserLayout(const std::string& frames) {
    return "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
           "    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n    FormNormalRight=1000\r\n"
           "  End\r\n" +
           frames + DockedFrame("DockSiteBottom", "Projects", false) + "End\r\n";
}

// The test server's panel alone in a frame docked at the left.
std::string DockedLeftLayout() { return UserLayout(DockedFrame("DockSiteLeft", kPanel)); }

// The saved frame that shows the panel: from its "FrameLayout" to its "End".
std::string SavedFrame(const QevInstall& qev, const std::string& panel = kPanel) {
    const std::string file = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    for (std::size_t at = file.find("  FrameLayout"); at != std::string::npos;
         at = file.find("  FrameLayout", at + 1)) {
        const std::string frame = file.substr(at, file.find("\r\n  End", at) - at);
        if (frame.find("PanelName='" + panel + "'\r\n      PanelVisible=True") != std::string::npos)
            return frame;
    }
    return {};
}

std::string Field(const std::string& frame, const std::string& key) {
    const std::size_t at = frame.find(key + "=");
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 1;
    return frame.substr(from, frame.find('\r', from) - from);
}

struct DragHow {
    bool ctrl = false;    // Ctrl held once the drag has begun, released after the drop
    bool escape = false;  // Escape pressed before the button goes up
    bool blur = false;    // the keyboard focus given to another window before the button goes up
};

// One run of the program on the display, with the user's files as the installation has them.
class Program {
public:
    // panels: the test server's panels to watch, the first as View::panel.
    Program(const VirtualDisplay& display, QevInstall& qev,
            std::vector<std::string> panels = {kPanel})
        : display_(display), qev_(qev), panels_(std::move(panels)) {
        qev_.Start(p_, {});
        const auto end = Deadline();
        while (qev_.LogIndex({QevInstall::Of(p_), "\"event\":\"idle\""}) < 0 &&
               std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
        if (qevtest::ProgramWindow(display_, p_).empty()) return;
        // The document window is the largest (a floating frame may show first).
        for (const auto& [id, rect] : TopLevels())
            if (window_.empty() || rect.w * rect.h > frame_.w * frame_.h) {
                window_ = id;
                frame_ = rect;
            }
    }
    ~Program() {
        if (p_.state() != QProcess::NotRunning) Quit();
    }
    bool Started() const { return !window_.empty(); }
    // The document window on the screen.
    const Rect& Window() const { return frame_; }

    // Asks the test server what the program shows now.
    View Look() {
        display_.Xdotool({"windowfocus", "--sync", window_});
        View v;
        const std::size_t panels = Count("panel.state"), widgets = Count("widget");
        display_.Xdotool({"key", "F5"});
        const auto end = Deadline();
        while (Count("panel.state") < panels + panels_.size() &&
               std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
        display_.Xdotool({"key", "F6"});
        while (Count("widget") < widgets + kWidgets.size() &&
               std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
        std::vector<std::string> widgetLines;
        for (const std::string& line : Lines()) {
            const std::string event = Text(line, "event");
            if (event == "panel.state") {
                PanelState& p = v.panels[Text(line, "name")];
                p.shown = Number(line, "shown") == 1;
                p.floating = Number(line, "floating") == 1;
                p.focus = Number(line, "focus") == 1;
                p.panel = {Number(line, "x"), Number(line, "y"), Number(line, "width"),
                           Number(line, "height")};
                p.window = {Number(line, "wx"), Number(line, "wy"), Number(line, "wwidth"),
                            Number(line, "wheight")};
                p.chain = Text(line, "chain");
            } else if (event == "widget") {
                widgetLines.push_back(line);
            }
        }
        v.panel = v.panels[panels_.front()];
        for (std::size_t i = widgetLines.size() >= kWidgets.size()
                                 ? widgetLines.size() - kWidgets.size()
                                 : widgetLines.size();
             i < widgetLines.size(); ++i) {
            const std::string& line = widgetLines[i];
            WidgetState w;
            w.found = Number(line, "found") == 1;
            w.visible = Number(line, "visible") == 1;
            const int width = Number(line, "w"), height = Number(line, "h");
            w.rect = {Number(line, "x") - width / 2, Number(line, "y") - height / 2, width, height};
            v.widgets[Text(line, "name")] = w;
        }
        return v;
    }

    // Looks until the program shows what the test waits for (the last look when it never does).
    template <class Wanted>
    View WaitFor(Wanted wanted) {
        const auto end = Deadline();
        View v = Look();
        while (!wanted(v) && std::chrono::steady_clock::now() < end) {
            QThread::msleep(50);
            v = Look();
        }
        v.log = qev_.Log();
        return v;
    }

    // The left button pressed at from, carried in steps to to and released there.
    void Drag(QPoint from, QPoint to, DragHow how = {}) {
        const std::size_t windows = how.blur ? Windows().size() : 0;
        Move(from);
        display_.Xdotool({"mousedown", "1"});
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            if (how.ctrl && step == 3) display_.Xdotool({"keydown", "ctrl"});
            Move({from.x() + (to.x() - from.x()) * step / kSteps,
                  from.y() + (to.y() - from.y()) * step / kSteps});
        }
        if (how.escape) display_.Xdotool({"key", "Escape"});
        if (how.blur) {
            // The drag's own windows (the image beside the pointer, the outline) show while it
            // runs and go when it ends.
            WaitForWindows([&](std::size_t n) { return n > windows; });
            const std::string root = display_.Run("xwininfo", {"-root"});
            const std::size_t at = root.find("Window id: ");
            display_.Xdotool(
                {"windowfocus", "--sync", root.substr(at + 11, root.find(' ', at + 11) - at - 11)});
            WaitForWindows([&](std::size_t n) { return n == windows; });
        }
        display_.Xdotool({"mouseup", "1"});
        if (how.ctrl) display_.Xdotool({"keyup", "ctrl"});
    }
    void Move(QPoint to) {
        display_.Xdotool({"mousemove", std::to_string(to.x()), std::to_string(to.y())});
        QThread::msleep(30);
    }
    void Click(QPoint at) {
        Move(at);
        display_.Xdotool({"click", "1"});
    }

    qevtest::RunResult Quit() {
        p_.terminate();
        return QevInstall::Finish(p_, 20000);
    }

    // The visible top-level windows of the program on the screen.
    std::vector<Rect> Windows() const {
        std::vector<Rect> out;
        for (const auto& [id, rect] : TopLevels()) out.push_back(rect);
        return out;
    }

private:
    std::vector<std::pair<std::string, Rect>> TopLevels() const {
        std::vector<std::pair<std::string, Rect>> out;
        const std::string ids =
            display_.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(p_.processId())});
        for (std::size_t at = 0; at < ids.size();) {
            std::size_t end = ids.find('\n', at);
            if (end == std::string::npos) end = ids.size();
            const std::string id = ids.substr(at, end - at);
            at = end + 1;
            if (id.empty()) continue;
            const std::string info = display_.Run("xwininfo", {"-id", id});
            const auto value = [&](const std::string& key) {
                const std::size_t k = info.find(key);
                return k == std::string::npos ? -1 : std::atoi(info.c_str() + k + key.size());
            };
            out.emplace_back(id,
                             Rect{value("Absolute upper-left X:"), value("Absolute upper-left Y:"),
                                  value("Width:"), value("Height:")});
        }
        return out;
    }
    template <class Wanted>
    void WaitForWindows(Wanted wanted) const {
        const auto end = Deadline();
        while (!wanted(Windows().size()) && std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
    }
    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> mine;
        for (const std::string& line : qev_.LogLines())
            if (line.find(QevInstall::Of(p_) + ",") != std::string::npos) mine.push_back(line);
        return mine;
    }
    std::size_t Count(const std::string& event) const {
        std::size_t n = 0;
        for (const std::string& line : Lines()) n += Text(line, "event") == event;
        return n;
    }

    const VirtualDisplay& display_;
    QevInstall& qev_;
    std::vector<std::string> panels_;
    QProcess p_;
    std::string window_;
    Rect frame_;
};

// Where a press on the header starts a drag of the whole frame: its left end, clear of the
// buttons at its right.
QPoint HeaderGrip(const View& v) {
    const Rect& h = v["pnlHeader"].rect;
    return {h.x + 20, h.y + h.h / 2};
}

// The frame holding the panel, by its object name ("PanelFrame<n>").
std::string FrameName(const PanelState& p) {
    std::smatch m;
    return std::regex_search(p.chain, m, std::regex("(PanelFrame[0-9]+)/")) ? m[1].str()
                                                                            : std::string();
}

// Points on the header above a docked or floating panel: on its caption (the frame's active page
// alone), and clear of the caption and the buttons (the whole frame).
QPoint CaptionGrip(const PanelState& p) { return {p.panel.x + 6, p.panel.y - 9}; }
QPoint FrameGrip(const PanelState& p) { return {p.panel.x + 100, p.panel.y - 9}; }

class PanelPointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        qev.Install("good/TestServer.INS");
        qev.WriteUser("QEV.RCS", Shortcuts());
        qev.WriteUser("UserTools.TLT", DockedLeftLayout());
        // The pop-up opens and hides after the shortest delays the settings allow.
        qev.WriteUser("Registry.txt",
                      "; Software\\Korbant\\Veltrana\n[Client Preferences]\n"
                      "Popup delay=dword:0\nHide delay=dword:0\n");
        qev.UseDisplay(display.Name());
    }
    static void ExpectCleanExit(Program& run) {
        const qevtest::RunResult r = run.Quit();
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }

    VirtualDisplay display;
    QevInstall qev;
};

TEST_F(PanelPointer, AFrameDraggedAwayFromEverySiteFloatsAndDraggedOntoASideDocksAgain) {
    Rect floating;
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("pnlHeader"); });
        ASSERT_TRUE(v.Docked()) << v << v.log;
        EXPECT_LT(v.panel.panel.x, window.x + 40) << "docked at the left\n" << v;

        // Over the document area, far from every side.
        const QPoint drop = window.Centre();
        run.Drag(HeaderGrip(v), drop);
        v = run.WaitFor([](const View& v) { return v.panel.floating; });
        ASSERT_TRUE(v.panel.floating) << v << v.log;
        EXPECT_TRUE(v.panel.shown) << v;
        floating = v.panel.window;
        EXPECT_NE(floating, window) << "a window of its own\n" << v;
        EXPECT_TRUE(floating.Contains(drop)) << "under the pointer\n" << v;
        EXPECT_TRUE(floating.Contains(v.panel.panel.Centre())) << v;
        EXPECT_NE(v.panel.chain.find("PanelFrame"), std::string::npos) << "held by the frame\n"
                                                                       << v;
        // The window system shows it as a top-level window there.
        const std::vector<Rect> shown = run.Windows();
        EXPECT_NE(std::find(shown.begin(), shown.end(), floating), shown.end())
            << "no window at " << floating;
        ExpectCleanExit(run);
    }
    std::string saved = SavedFrame(qev);
    EXPECT_EQ(Field(saved, "FrameState"), "FrameStateFloating") << saved;
    EXPECT_EQ(Field(saved, "FrameFloatLeft"), std::to_string(floating.x)) << saved;
    EXPECT_EQ(Field(saved, "FrameFloatTop"), std::to_string(floating.y)) << saved;

    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v =
            run.WaitFor([](const View& v) { return v.panel.floating && v.Shows("pnlHeader"); });
        ASSERT_TRUE(v.panel.floating) << "floating again after the restart\n" << v << v.log;
        EXPECT_EQ(v.panel.window.x, floating.x) << v;
        EXPECT_EQ(v.panel.window.y, floating.y) << v;

        // By its header onto the left side of the document window.
        run.Drag(HeaderGrip(v), {window.x + 8, window.y + window.h / 2});
        v = run.WaitFor([](const View& v) { return v.Docked(); });
        ASSERT_TRUE(v.Docked()) << v << v.log;
        EXPECT_LT(v.panel.panel.x, window.x + 40) << "at the left\n" << v;
        EXPECT_TRUE(window.Contains(v.panel.panel.Centre())) << v;
        const std::vector<Rect> shown = run.Windows();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), floating), shown.end())
            << "the floating window is gone";
        ExpectCleanExit(run);
    }
    saved = SavedFrame(qev);
    EXPECT_EQ(Field(saved, "FrameState"), "FrameStateDocked") << saved;
    EXPECT_EQ(Field(saved, "FrameDockSite"), "DockSiteLeft") << saved;

    Program run(display, qev);
    ASSERT_TRUE(run.Started()) << qev.Log();
    const View v = run.WaitFor([](const View& v) { return v.Docked(); });
    EXPECT_TRUE(v.Docked()) << "docked again after the restart\n" << v << v.log;
    EXPECT_LT(v.panel.panel.x, run.Window().x + 40) << v;
    ExpectCleanExit(run);
}

// The same drag onto the free right side docks there, and floats when Ctrl is held.
TEST_F(PanelPointer, CtrlHeldWhileDraggingOntoASideForcesFloating) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "with Ctrl" : "without Ctrl");
        qev.WriteUser("UserTools.TLT", DockedLeftLayout());
        QPoint drop;
        {
            Program run(display, qev);
            ASSERT_TRUE(run.Started()) << qev.Log();
            const Rect window = run.Window();
            View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("pnlHeader"); });
            ASSERT_TRUE(v.Docked()) << v << v.log;
            drop = {window.x + window.w - 8, window.y + window.h / 2};
            run.Drag(HeaderGrip(v), drop, {.ctrl = ctrl});
            v = run.WaitFor([&](const View& v) {
                return ctrl ? v.panel.floating
                            : v.Docked() && v.panel.panel.x > window.Centre().x();
            });
            if (ctrl) {
                ASSERT_TRUE(v.panel.floating) << v << v.log;
                EXPECT_TRUE(v.panel.window.Contains(drop)) << v;
            } else {
                ASSERT_TRUE(v.Docked()) << v << v.log;
                EXPECT_GT(v.panel.panel.x, window.Centre().x()) << "docked at the right\n" << v;
            }
            ExpectCleanExit(run);
        }
        const std::string saved = SavedFrame(qev);
        EXPECT_EQ(Field(saved, "FrameState"), ctrl ? "FrameStateFloating" : "FrameStateDocked")
            << saved;
        if (!ctrl) {
            EXPECT_EQ(Field(saved, "FrameDockSite"), "DockSiteRight") << saved;
        }

        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const View v = run.WaitFor([&](const View& v) {
            return ctrl ? v.panel.floating
                        : v.Docked() && v.panel.panel.x > run.Window().Centre().x();
        });
        EXPECT_TRUE(ctrl ? v.panel.floating : v.Docked()) << "after the restart\n" << v << v.log;
        if (ctrl) {
            EXPECT_TRUE(v.panel.window.Contains(drop)) << v;
        }
        ExpectCleanExit(run);
    }
}

// Two frames: one dropped onto the other's body joins it as a page and both come back so after a
// restart; the page dragged out by its caption then floats alone while the other stays docked.
TEST_F(PanelPointer, AFrameDroppedOnAnotherJoinsItAsAPageAndAPageDraggedOutFloatsAlone) {
    qev.SetEnvironment("QEV_TESTSERVER_PANELS", "Alpha,Beta");
    qev.WriteUser("UserTools.TLT", UserLayout(DockedFrame("DockSiteLeft", "Alpha") +
                                              DockedFrame("DockSiteRight", "Beta")));
    const std::vector<std::string> names{"Alpha", "Beta"};
    const auto together = [](const View& v) {
        const PanelState &a = v.panels.at("Alpha"), &b = v.panels.at("Beta");
        return FrameName(a) == FrameName(b) && b.shown && !a.shown;
    };
    {
        Program run(display, qev, names);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v = run.WaitFor(
            [](const View& v) { return v.panels.at("Alpha").shown && v.panels.at("Beta").shown; });
        const PanelState alpha = v.panels.at("Alpha"), beta = v.panels.at("Beta");
        ASSERT_TRUE(alpha.shown && beta.shown) << v << v.log;
        ASSERT_NE(FrameName(alpha), FrameName(beta));
        EXPECT_GT(beta.panel.x, window.Centre().x()) << "Beta at the right";

        run.Drag(FrameGrip(beta), alpha.panel.Centre());
        v = run.WaitFor(together);
        ASSERT_TRUE(together(v)) << "Beta did not join Alpha's frame\n"
                                 << v.panels.at("Beta").chain << "\n"
                                 << v.panels.at("Alpha").chain << v.log;
        EXPECT_FALSE(v.panels.at("Beta").floating);
        EXPECT_LT(v.panels.at("Beta").panel.x, window.x + 40) << "shown in the left frame";
        ExpectCleanExit(run);
    }
    const std::string merged = SavedFrame(qev, "Alpha");
    EXPECT_NE(merged.find("PanelName='Beta'\r\n      PanelVisible=True"), std::string::npos)
        << merged;
    EXPECT_EQ(Field(merged, "FrameDockSite"), "DockSiteLeft") << merged;

    Rect floating;
    {
        Program run(display, qev, names);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v = run.WaitFor(together);
        ASSERT_TRUE(together(v)) << "one frame again after the restart\n" << v << merged;

        run.Drag(CaptionGrip(v.panels.at("Beta")), window.Centre());
        const auto apart = [](const View& v) {
            const PanelState &a = v.panels.at("Alpha"), &b = v.panels.at("Beta");
            return b.floating && a.shown && !a.floating;
        };
        v = run.WaitFor(apart);
        ASSERT_TRUE(apart(v)) << v.panels.at("Beta").chain << "\n"
                              << v.panels.at("Alpha").chain << v.log;
        floating = v.panels.at("Beta").window;
        EXPECT_TRUE(floating.Contains(window.Centre()));
        EXPECT_LT(v.panels.at("Alpha").panel.x, window.x + 40) << "Alpha stays at the left";
        ExpectCleanExit(run);
    }
    const std::string beta = SavedFrame(qev, "Beta");
    EXPECT_EQ(Field(beta, "FrameState"), "FrameStateFloating") << beta;
    EXPECT_EQ(beta.find("PanelName='Alpha'\r\n      PanelVisible=True"), std::string::npos) << beta;
    EXPECT_EQ(Field(SavedFrame(qev, "Alpha"), "FrameState"), "FrameStateDocked");

    Program run(display, qev, names);
    ASSERT_TRUE(run.Started()) << qev.Log();
    const View v = run.WaitFor(
        [&](const View& v) { return v.panels.at("Beta").floating && v.panels.at("Alpha").shown; });
    EXPECT_EQ(v.panels.at("Beta").window, floating) << v.log;
    EXPECT_FALSE(v.panels.at("Alpha").floating);
    ExpectCleanExit(run);
}

// Escape, or the focus going to another window, ends the drag where it is, and a frame let go
// over the side it is docked at stays as it was: no window is left behind and the layout saved
// is the one saved without any drag. After a cancelled drag the pointer is free again, so a click
// lands in the panel's edit line. The same drag let go over the document area floats the frame.
TEST_F(PanelPointer, ACancelledDragOrADropOnItsOwnSideChangesNothingAndFreesThePointer) {
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        ASSERT_TRUE(run.WaitFor([](const View& v) { return v.Docked(); }).Docked());
        ExpectCleanExit(run);
    }
    const std::string untouched = SavedFrame(qev);
    ASSERT_FALSE(untouched.empty());

    const struct {
        const char* name;
        bool ownSide;  // let go over the frame's own side, else over the document area
        DragHow how;
    } drags[] = {
        {"Escape", false, {.escape = true}},
        {"the focus lost to another window", false, {.blur = true}},
        {"let go over its own side", true, {}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        const View before =
            run.WaitFor([](const View& v) { return v.Docked() && v.Shows("pnlHeader"); });
        ASSERT_TRUE(before.Docked()) << before << before.log;
        const std::size_t windows = run.Windows().size();
        run.Drag(HeaderGrip(before),
                 d.ownSide ? QPoint(window.x + 8, window.y + window.h / 2) : window.Centre(),
                 d.how);
        View v = run.Look();
        EXPECT_TRUE(v.Docked()) << v;
        EXPECT_EQ(v.panel.panel, before.panel.panel) << v;
        EXPECT_EQ(run.Windows().size(), windows) << "no window left behind";
        // A drop focuses the panel; a cancelled drag leaves the focus where it was.
        if (!d.ownSide) {
            ASSERT_FALSE(v.panel.focus) << "the panel held the focus already";
            run.Click(v["StandinPanelEdit_TestPanel"].rect.Centre());
            v = run.WaitFor([](const View& v) { return v.panel.focus; });
            EXPECT_TRUE(v.panel.focus) << "the click did not reach the panel\n" << v << v.log;
            EXPECT_TRUE(v.Docked()) << v;
        }
        ExpectCleanExit(run);
        EXPECT_EQ(SavedFrame(qev), untouched);
    }

    Program run(display, qev);
    ASSERT_TRUE(run.Started()) << qev.Log();
    View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("pnlHeader"); });
    ASSERT_TRUE(v.Docked()) << v << v.log;
    run.Drag(HeaderGrip(v), run.Window().Centre());
    v = run.WaitFor([](const View& v) { return v.panel.floating; });
    EXPECT_TRUE(v.panel.floating) << "the drag let go\n" << v << v.log;
    ExpectCleanExit(run);
}

// Unpinned, the frame is a strip of edge buttons at its side; resting the pointer on the button
// slides the panel out, it stays while the pointer is over it and hides once the pointer has
// gone and a click elsewhere took the focus; the pop-up's pin button docks it again.
TEST_F(PanelPointer, UnpinnedThePanelPopsUpUnderThePointerHidesWhenLeftAndPinsBack) {
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("UnpinButton"); });
        ASSERT_TRUE(v.Shows("UnpinButton")) << v << v.log;

        run.Click(v["UnpinButton"].rect.Centre());
        v = run.WaitFor(
            [](const View& v) { return v.Shows("EdgeButton") && !v.Shows("pnlHeader"); });
        ASSERT_TRUE(v.Shows("EdgeButton")) << v << v.log;
        const Rect strip = v["UnpinnedPanel"].rect, button = v["EdgeButton"].rect;
        EXPECT_EQ(strip.w, 28) << v;
        EXPECT_LT(strip.x, window.x + 10) << "at the left side\n" << v;
        EXPECT_TRUE(strip.Contains(button.Centre())) << v;
        EXPECT_TRUE(v.InPopup()) << "left out in its pop-up at first\n" << v;

        // The pointer leaves, a click elsewhere takes the focus: the pop-up goes.
        const QPoint elsewhere{window.x + window.w - 150, window.y + window.h / 2};
        run.Click(elsewhere);
        v = run.WaitFor([](const View& v) { return !v.Shows("PopupPanel") && !v.panel.shown; });
        ASSERT_FALSE(v.Shows("PopupPanel")) << v << v.log;
        EXPECT_TRUE(v.Shows("EdgeButton")) << v;

        run.Move(button.Centre());
        v = run.WaitFor([](const View& v) { return v.Shows("PopupPanel") && v.InPopup(); });
        ASSERT_TRUE(v.InPopup()) << "the resting pointer opened nothing\n" << v << v.log;
        const Rect popup = v["PopupPanel"].rect;
        EXPECT_GE(popup.x, strip.x + strip.w - 1) << "beside the strip\n" << v;
        EXPECT_TRUE(popup.Contains(v.panel.panel.Centre())) << v;

        // Over the pop-up it stays, for many times the hide delay.
        run.Move(popup.Centre());
        for (int look = 0; look < 6; ++look) {
            v = run.Look();
            ASSERT_TRUE(v.InPopup()) << "closed under the pointer\n" << v;
        }

        run.Click(elsewhere);
        v = run.WaitFor([](const View& v) { return !v.Shows("PopupPanel") && !v.panel.shown; });
        EXPECT_FALSE(v.Shows("PopupPanel")) << "still open after pointer and focus left\n"
                                            << v << v.log;
        EXPECT_TRUE(v.Shows("EdgeButton")) << v;
        ExpectCleanExit(run);
    }
    std::string saved = SavedFrame(qev);
    EXPECT_EQ(Field(saved, "FrameState"), "FrameStateUnpinned") << saved;
    EXPECT_EQ(Field(saved, "FrameDockSite"), "DockSiteLeft") << saved;
    EXPECT_EQ(Field(saved, "FrameDockedWidth"), "200") << "kept while unpinned\n" << saved;

    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        View v = run.WaitFor([](const View& v) { return v.Shows("EdgeButton"); });
        ASSERT_TRUE(v.Shows("EdgeButton")) << "unpinned again after the restart\n" << v << v.log;
        EXPECT_FALSE(v.panel.shown) << v;

        run.Move(v["EdgeButton"].rect.Centre());
        v = run.WaitFor([](const View& v) { return v.Shows("PopupPinButton") && v.InPopup(); });
        ASSERT_TRUE(v.Shows("PopupPinButton")) << v << v.log;
        run.Click(v["PopupPinButton"].rect.Centre());
        v = run.WaitFor([](const View& v) { return v.Docked() && !v.Shows("EdgeButton"); });
        EXPECT_TRUE(v.Docked()) << v << v.log;
        EXPECT_FALSE(v.Shows("EdgeButton")) << v;
        EXPECT_FALSE(v.Shows("PopupPanel")) << v;
        EXPECT_TRUE(v.Shows("UnpinButton")) << v;
        ExpectCleanExit(run);
    }
    saved = SavedFrame(qev);
    EXPECT_EQ(Field(saved, "FrameState"), "FrameStateDocked") << saved;

    Program run(display, qev);
    ASSERT_TRUE(run.Started()) << qev.Log();
    const View v = run.WaitFor([](const View& v) { return v.Docked(); });
    EXPECT_TRUE(v.Docked()) << "pinned again after the restart\n" << v << v.log;
    EXPECT_FALSE(v.Shows("EdgeButton")) << v;
    ExpectCleanExit(run);
}

// The header's close button takes its own click: the panel and its frame go, and the layout
// keeps the panel hidden across a restart.
TEST_F(PanelPointer, TheHeadersCloseButtonHidesThePanelAndItStaysHiddenAfterARestart) {
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("CloseButton"); });
        ASSERT_TRUE(v.Shows("CloseButton")) << v << v.log;
        run.Click(v["CloseButton"].rect.Centre());
        v = run.WaitFor([](const View& v) { return !v.panel.shown && !v.Shows("pnlHeader"); });
        EXPECT_FALSE(v.panel.shown) << v << v.log;
        EXPECT_FALSE(v.Shows("pnlHeader")) << "the emptied frame goes\n" << v;
        ExpectCleanExit(run);
    }
    const std::string saved = QevInstall::ReadFile(qev.UserFile("UserTools.TLT"));
    EXPECT_NE(saved.find(std::string("PanelName='") + kPanel + "'\r\n      PanelVisible=False"),
              std::string::npos)
        << saved;

    Program run(display, qev);
    ASSERT_TRUE(run.Started()) << qev.Log();
    const View v = run.Look();
    EXPECT_FALSE(v.panel.shown) << v;
    EXPECT_FALSE(v.Shows("pnlHeader")) << v;
    ExpectCleanExit(run);
}

// An unpinned frame is dragged by its strip: let go away from every side, it floats as a whole.
TEST_F(PanelPointer, AnUnpinnedFrameDraggedByItsStripFloats) {
    {
        Program run(display, qev);
        ASSERT_TRUE(run.Started()) << qev.Log();
        const Rect window = run.Window();
        View v = run.WaitFor([](const View& v) { return v.Docked() && v.Shows("UnpinButton"); });
        ASSERT_TRUE(v.Shows("UnpinButton")) << v << v.log;
        run.Click(v["UnpinButton"].rect.Centre());
        run.Click({window.x + window.w - 150, window.y + window.h / 2});
        v = run.WaitFor([](const View& v) { return v.Shows("EdgeButton") && !v.panel.shown; });
        ASSERT_TRUE(v.Shows("EdgeButton") && !v.panel.shown) << v << v.log;

        // Below the edge button, on the strip itself.
        const Rect strip = v["UnpinnedPanel"].rect, button = v["EdgeButton"].rect;
        const QPoint grip{strip.x + strip.w / 2, button.y + button.h + 40};
        ASSERT_TRUE(strip.Contains(grip)) << v;
        run.Drag(grip, window.Centre());
        v = run.WaitFor([](const View& v) { return v.panel.floating; });
        ASSERT_TRUE(v.panel.floating) << v << v.log;
        EXPECT_TRUE(v.panel.window.Contains(window.Centre())) << v;
        EXPECT_TRUE(v.Shows("pnlHeader")) << "pinned again in its window\n" << v;
        EXPECT_FALSE(v.Shows("EdgeButton")) << v;
        ExpectCleanExit(run);
    }
    const std::string saved = SavedFrame(qev);
    EXPECT_EQ(Field(saved, "FrameState"), "FrameStateFloating") << saved;
}

}  // namespace
