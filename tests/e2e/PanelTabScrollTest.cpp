// A panel dragged by its tab with the real pointer on a bare X server, over its own frame's tab
// strip whose tabs do not fit: coming into the strip's right end scrolls the tabs one on, moving
// about there scrolls no further, and the panel lands behind the tab it is let go over. The
// frame tells where its tabs are (F7); the test works out from that where the tabs stand after
// one tab of scrolling.
#include <QRect>
#include <QString>
#include <QStringList>

#include "PanelProgram.h"

namespace {

using qevtest::PanelFrameText;
using qevtest::PanelProgram;
using qevtest::QevInstall;
using qevtest::VirtualDisplay;

struct TabStrip {
    QRect strip;
    int first = -1;
    std::vector<std::string> texts;
    std::vector<QRect> tabs;  // empty for tabs scrolled off
};

QRect RectOf(const QString& text) {
    const QStringList v = text.split(',');
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

// "strip=x,y,w,h;first=n;Name=x,y,w,h;..." as the frame answers it.
TabStrip Parse(const std::string& answer) {
    TabStrip s;
    for (const QString& part : QString::fromStdString(answer).split(';')) {
        const int eq = part.indexOf('=');
        if (eq < 0) continue;
        const QString key = part.left(eq), value = part.mid(eq + 1);
        if (key == "strip")
            s.strip = RectOf(value);
        else if (key == "first")
            s.first = value.toInt();
        else {
            s.texts.push_back(key.toStdString());
            s.tabs.push_back(RectOf(value));
        }
    }
    return s;
}

std::string ResultOf(const std::string& line) {
    const std::string k = "\"result\":\"";
    const std::size_t at = line.find(k);
    if (at == std::string::npos) return {};
    return line.substr(at + k.size(), line.find('"', at + k.size()) - at - k.size());
}

TEST(PanelTabScroll, ADraggedTabReachingTheStripsEndScrollsOneTabAndLandsThere) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    const std::vector<std::string> names{"Pan1", "Pan2", "Pan3", "Pan4", "Pan5",
                                         "Pan6", "Pan7", "Pan8", "Pan9"};
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
    qev.SetEnvironment("QEV_TESTSERVER_PANELS", list);
    qev.WriteUser("QEV.RCS",
                  "PL _UserTabs Command='TestServer:Invoke' "
                  "Params='Object=PanelFrame1|Method=TabStripText' Caption='Tabs' "
                  "Shortcut1='F7' \r\nEnd\r\n"
                  "PL _UserFirst Command='TestServer:Panel' Params='Name=Pan1|Show=True' "
                  "Caption='First' Shortcut1='F8' \r\nEnd\r\n"
                  "Insertion _UserITabs TargetID='HKDefault' InsertType='After' RefID0='HKExit' "
                  "\r\n    Link LK_UserTabs PLID='_UserTabs' \r\n    End\r\nEnd\r\n"
                  "Insertion _UserIFirst TargetID='HKDefault' InsertType='After' RefID0='HKExit' "
                  "\r\n    Link LK_UserFirst PLID='_UserFirst' \r\n    End\r\nEnd\r\n");
    qev.WriteUser(
        "UserTools.TLT",
        "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalTop=0\r\n"
        "    FormNormalLeft=0\r\n    FormNormalBottom=700\r\n    FormNormalRight=1000\r\n"
        "  End\r\n" +
            PanelFrameText("FrameStateDocked", "DockSiteLeft", 220, names) + "End\r\n");
    qev.UseDisplay(display.Name());

    PanelProgram run(display, qev);
    ASSERT_TRUE(run.Started()) << run.Log();
    const auto tabs = [&] {
        const std::vector<std::string> lines = run.Ask("F7", "invoke", "invoke");
        return Parse(lines.empty() ? std::string() : ResultOf(lines.back()));
    };
    // The first page shown: the strip scrolls back to its start.
    run.Ask("F8", "panel.answer", "panel.answer");
    const TabStrip before = tabs();
    ASSERT_EQ(before.first, 0) << run.Log();
    ASSERT_EQ(before.texts.size(), before.tabs.size());
    ASSERT_GE(before.texts.size(), names.size()) << run.Log();
    const int count = static_cast<int>(before.texts.size());
    const int dragged = before.first;
    ASSERT_LT(dragged + 2, count);
    ASSERT_GT(before.tabs.back().right(), before.strip.right()) << "the tabs must not fit\n"
                                                                << run.Log();

    // Scrolled one tab on, the whole row moves left by the step from the first visible tab to
    // the next: the tab then under the strip's end is the one under that point further right.
    const int y = before.strip.center().y();
    const int endX = before.strip.right() - 4;
    const int step = before.tabs[dragged + 1].left() - before.tabs[dragged].left();
    int expected = -1;
    for (int i = dragged + 1; i < count && expected < 0; ++i)
        if (before.tabs[i].contains(QPoint(endX + step, y))) expected = i;
    ASSERT_GT(expected, dragged) << "a tab lies under the strip's end";

    run.Drag(before.tabs[dragged].center(),
             {QPoint(before.strip.center().x(), y), QPoint(endX, y), QPoint(endX - 3, y),
              QPoint(endX + 2, y), QPoint(endX, y)});

    std::vector<std::string> order = before.texts;
    const std::string moved = order[static_cast<std::size_t>(dragged)];
    order.erase(order.begin() + dragged);
    order.insert(order.begin() + expected, moved);
    const TabStrip after = tabs();
    EXPECT_EQ(after.texts, order) << run.Log()
                                  << "dropped behind the tab under the pointer after one tab of "
                                     "scrolling";
    const qevtest::RunResult r = run.Quit();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
