// The demo window of the bar layer: a main menu, two toolbars and a floating bar, all built
// through the model, shown offscreen and captured to bars-demo.png beside the test program.
#include "BarsTestUtil.h"

#include "gui/widgets/bars/BarColors.h"
#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/bars/DockControl.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qev::bars;
using namespace barstest;

namespace {

const QColor kImageColors[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};

QPixmap DemoImage(int index) {
    if (index < 0 || index >= 4) return {};
    QPixmap pm(18, 18);
    pm.fill(kImageColors[index]);
    return pm;
}

Bar& Toolbar(BarManager& m, const QString& name, int row, int offset,
             std::initializer_list<int> images) {
    Bar& bar = m.AddBar(name);
    bar.SetCaption(name.mid(2));
    bar.SetDocking(DockingStyle::Top);
    bar.SetRow(row);
    bar.SetDockedLeft(offset);
    bool first = true;
    for (int image : images) {
        auto& b = Button(m, QString("Command %1").arg(image));
        b.SetImageIndex(image);
        bar.Links().Add(b.Id()).SetBeginGroup(!first && image == 2);
        first = false;
    }
    return bar;
}

}  // namespace

TEST(BarsDemo, BarsStandWhereTheModelSays) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.setGeometry(40, 40, 640, 360);
    BarManager m(&window);
    BarHost host(m, window);
    host.SetImageSource(DemoImage);

    m.BeginUpdate();
    Bar& menu = m.AddBar("MNMain");
    menu.SetMainMenu(true);
    menu.SetDocking(DockingStyle::Top);
    for (const char* caption : {"&File", "&Edit", "&View"}) {
        auto& sub = m.CreateItem<SubItem>();
        sub.SetCaption(caption);
        Fill(m, sub.Links(), {"Open", "|Close"});
        menu.Links().Add(sub.Id());
    }
    Bar& standard = Toolbar(m, "TLStandard", 1, 0, {0, 1, 2});
    Bar& format = Toolbar(m, "TLFormat", 1, 300, {3, 0});
    Bar& floating = Toolbar(m, "TLFloating", 0, 0, {2, 1});
    floating.SetDocking(DockingStyle::None);
    floating.SetFloatLeft(window.x() + 420);
    floating.SetFloatTop(window.y() + 220);
    floating.SetFloatClientWidth(80);
    for (Bar* b : {&menu, &standard, &format, &floating}) b->SetVisible(true);
    m.EndUpdate();
    window.show();
    host.Sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Compose what the screen shows: the window, and the floating bar window over it.
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    BarControl* floatingControl = host.ControlOf(floating.Id());
    ASSERT_TRUE(floatingControl && floatingControl->isWindow());
    {
        QPainter p(&shot);
        p.drawPixmap(floatingControl->pos() - window.pos(), floatingControl->grab());
    }
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/bars-demo.png"));

    // The main menu takes the first row, the toolbars share the second at their offsets.
    BarControl* menuControl = host.ControlOf(menu.Id());
    BarControl* formatControl = host.ControlOf(format.Id());
    BarControl* standardControl = host.ControlOf(standard.Id());
    ASSERT_TRUE(menuControl && formatControl && standardControl);
    EXPECT_EQ(menuControl->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(menuControl->width(), window.width());
    EXPECT_EQ(standardControl->geometry().topLeft(), QPoint(0, menuControl->height()));
    EXPECT_EQ(formatControl->geometry().topLeft(), QPoint(300, menuControl->height()));
    EXPECT_EQ(host.Dock(DockingStyle::Top)->height(),
              menuControl->height() + standardControl->height());
    EXPECT_EQ(host.CentralRect().top(), host.Dock(DockingStyle::Top)->height());

    // Pixels: each first button's image at its place, the bar face around it, the white centre.
    auto imageAt = [&](BarControl* c, int index) {
        const QRect r = c->LinkRects().at(size_t(index));
        return shot.pixelColor(c->mapTo(&window, r.center()));
    };
    EXPECT_EQ(imageAt(standardControl, 0), QColor(Qt::red));
    EXPECT_EQ(imageAt(standardControl, 2), QColor(Qt::blue));
    EXPECT_EQ(imageAt(formatControl, 0), QColor(Qt::magenta));
    EXPECT_EQ(shot.pixelColor(formatControl->mapTo(&window, QPoint(1, 1))), BarColors::Face());
    EXPECT_EQ(shot.pixelColor(host.CentralRect().center()), QColor(Qt::white));
    // The group mark before the third button of the standard bar widens it by the separator.
    EXPECT_EQ(standardControl->LinkRects()[2].left() - standardControl->LinkRects()[1].right() - 1,
              8);

    // The floating bar: at its floating rectangle, caption strip on top, its images inside.
    EXPECT_EQ(floatingControl->pos(), QPoint(floating.FloatLeft(), floating.FloatTop()));
    EXPECT_EQ(floatingControl->width(), 80 + 4);
    const QPoint base = floatingControl->pos() - window.pos();
    EXPECT_EQ(shot.pixelColor(base + QPoint(40, 5)), BarColors::Shadow());
    EXPECT_EQ(shot.pixelColor(base + floatingControl->LinkRects()[0].center()), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(base + floatingControl->LinkRects()[1].center()), QColor(Qt::green));
}
