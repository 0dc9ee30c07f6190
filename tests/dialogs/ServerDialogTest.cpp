// Server dialogs: title-bar icons, sizing and theming as they are first shown, widgets added
// later, and the placement rules as pure arithmetic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include "controls/edits/XPEdits.h"
#include "rtl/dialogs/Rt_forms.h"

namespace qevtest {

// A control that takes the dialog's theme engine.
class EngineUser : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QObject* ThemeEngine MEMBER engine)
public:
    using QWidget::QWidget;
    // Starts null, so a non-null value proves that something outside the class set the ThemeEngine
    // property. The widget does not own the object.
    QObject* engine = nullptr;
};

namespace {

// Resolves system colours such as clBtnFace to plain RGB first, then splits the channels, so that
// palette entries and pixels can be compared with TColor constants.
QColor Rgb(qev::TColor c) {
    const qev::TColor rgb = qev::ColorToRGB(c);
    return QColor(qev::GetRValue(rgb), qev::GetGValue(rgb), qev::GetBValue(rgb));
}

// The hooks live for one test at a time. The placement and gradient tests at the end call plain
// functions and do without this fixture.
class ServerDialogs : public ::testing::Test {
protected:
    void SetUp() override { qev::InstallDialogHooks(); }
    void TearDown() override { qev::RemoveDialogHooks(); }
};

TEST_F(ServerDialogs, TitleBarIconsFollowTheKindOfDialog) {
    qev::TServerDialog plain;
    plain.show();
    EXPECT_TRUE(plain.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(plain.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowMinimizeButtonHint);

    qev::TServerDialogEx own;
    // Set before the first show. The mask names neither help nor maximize, so both of those flags
    // are expected to be off, while borderIcons must hold the mask unchanged.
    own.SetBorderIcons(qev::biSystemMenu | qev::biMinimize);
    own.show();
    EXPECT_EQ(own.ThemedForm()->borderIcons, unsigned(qev::biSystemMenu | qev::biMinimize));
    EXPECT_TRUE(own.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(own.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(own.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(ServerDialogs, OnlyASizeableBorderGivesAResizableFrameAndTheDesignedSizeStays) {
    qev::TServerDialog fixed;
    fixed.resize(300, 200);
    fixed.show();
    EXPECT_FALSE(fixed.ThemedForm()->resizable);
    EXPECT_EQ(fixed.size(), QSize(300, 200));
    // Equal minimum and maximum sizes are what pins a Qt window's size; the sizeable dialog below
    // must therefore have them differ.
    EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());

    qev::TServerDialog sizeable;
    sizeable.SetBorderStyle(qev::TFormBorderStyle::Sizeable);
    sizeable.resize(300, 200);
    sizeable.show();
    EXPECT_TRUE(sizeable.ThemedForm()->resizable);
    EXPECT_EQ(sizeable.size(), QSize(300, 200));
    EXPECT_NE(sizeable.minimumSize(), sizeable.maximumSize());
}

TEST_F(ServerDialogs, ThemingReachesEveryWidgetAlsoThoseAddedLater) {
    qev::TServerDialog d;
    // The controls sit in a panel rather than directly in the dialog, so theming passes only if it
    // descends through nested widgets.
    auto* panel = new QWidget(&d);
    auto* early = new EngineUser(panel);
    auto* grey = new QLabel("note", panel);
    QPalette p = grey->palette();
    // The explicit grey text colour marks this label out: it is expected to turn to cl3DDkShadow
    // and Arial, while the label left at its default colour must not get Arial.
    p.setColor(QPalette::WindowText, Rgb(qev::clGrayText));
    grey->setPalette(p);
    auto* black = new QLabel("text", panel);
    auto* check = new QCheckBox("Check", panel);
    d.resize(200, 150);
    d.show();
    ASSERT_TRUE(d.Themed());
    ASSERT_NE(d.ThemeEngine(), nullptr);
    EXPECT_EQ(early->engine, d.ThemeEngine());
    EXPECT_EQ(grey->palette().color(QPalette::WindowText), Rgb(qev::cl3DDkShadow));
    EXPECT_EQ(grey->font().family(), "Arial");
    EXPECT_NE(black->font().family(), "Arial");
    EXPECT_EQ(check->height(), 19);
    EXPECT_EQ(d.palette().color(QPalette::Window), Rgb(qev::clBtnFace));
    EXPECT_EQ(early->style(), d.ThemeEngine()->style);

    // A grandchild inserted while the dialog is open, and a frame.
    auto* later = new EngineUser(panel);
    auto* frame = new qev::TFrame(panel);
    // Qt does not show a child added to a parent that is already visible, so both need their own
    // show() before they are checked.
    later->show();
    frame->show();
    EXPECT_EQ(later->engine, d.ThemeEngine());
    EXPECT_TRUE(frame->autoFillBackground());
    EXPECT_EQ(frame->palette().color(QPalette::Window), Rgb(qev::clBtnFace));

    // Outside a server dialog nothing is themed.
    QWidget other;
    // The themed dialog is still open at this point, so this also shows that its engine does not
    // leak into unrelated windows.
    auto* outside = new EngineUser(&other);
    other.show();
    EXPECT_EQ(outside->engine, nullptr);
}

TEST_F(ServerDialogs, FlatEditsAreFramedOnlyDirectlyInAGroupBoxOrFrame) {
    qev::TServerDialog d;
    auto* group = new QGroupBox("Group", &d);
    auto* frame = new qev::TFrame(&d);
    auto* panel = new QWidget(&d);
    auto* inGroupPanel = new QWidget(group);
    struct Case {
        const char* where;
        qev::TCustomXPEdit* edit;
        bool framed;
    };
    // The edits are created before the dialog is shown, and their parents own them; the table only
    // borrows the pointers. The panel inside the group box shows that the immediate parent
    // decides, not a group box further up.
    const Case cases[] = {
        {"group box", new qev::TCustomXPEdit(group), true},
        {"spin edit in a group box", new qev::TXPSpinEdit(group), true},
        {"frame", new qev::TCustomXPEdit(frame), true},
        {"plain panel", new qev::TCustomXPEdit(panel), false},
        {"panel inside a group box", new qev::TCustomXPEdit(inGroupPanel), false},
        {"dialog itself", new qev::TCustomXPEdit(&d), false},
    };
    d.resize(300, 200);
    d.show();
    ASSERT_TRUE(d.Themed());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.framed) {
            EXPECT_FALSE(c.edit->Transparent);
            // These are compared as symbolic system colours, not resolved RGB, so an equal-looking
            // literal colour would fail.
            EXPECT_EQ(c.edit->Colors().FrameColor(), qev::clBtnShadow);
            EXPECT_EQ(c.edit->Colors().Color(), qev::clWindow);
            EXPECT_EQ(c.edit->FontColor, qev::clWindowText);
        } else {
            EXPECT_TRUE(c.edit->Transparent);
            // Blue is the unframed colour inside a themed dialog; an edit outside one keeps
            // clHotLight, as checked at the end of this test.
            EXPECT_EQ(c.edit->FontColor, qev::clBlue);
        }
    }

    // An edit put into the group box while the dialog is open is framed as well, and draws it.
    auto* later = new qev::TCustomXPEdit(group);
    later->resize(80, 21);
    later->show();
    EXPECT_FALSE(later->Transparent);
    // Rendering the widget proves that the frame is painted and not merely configured. At 80x21
    // without display scaling, the second pixel checked is (40, 19), one row above the bottom
    // edge: it must already show the window colour, so the frame is one pixel thick there.
    const QImage shot = later->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), Rgb(qev::clBtnShadow));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 2), Rgb(qev::clWindow));

    // Outside a server dialog the edit keeps its own colours.
    QGroupBox outside;
    auto* plain = new qev::TCustomXPEdit(&outside);
    outside.show();
    EXPECT_TRUE(plain->Transparent);
    EXPECT_EQ(plain->FontColor, qev::clHotLight);
}

TEST(DialogPlacement, CentreAndFileDialogArithmetic) {
    struct Case {
        QRect monitor;
        QSize size;
        QPoint centre, file;
    };
    // For the first row the file dialog keeps the centred x, and its y is (1080 - 300) / 3 = 260;
    // in the second, (1080 - 400) / 3 gives 226. In the third, the edges are summed before
    // halving: (-1920 + 0 - 401) / 2 = -1160.5, cut to -1160. Halving the free width first would
    // give -1920 + 759 = -1161. A dialog as large as the monitor lands on its origin.
    const Case cases[] = {
        {{1280, 0, 1920, 1080}, {400, 300}, {2040, 390}, {2040, 260}},
        {{1280, 0, 1920, 1080}, {600, 400}, {1940, 340}, {1940, 226}},
        // Division truncates towards zero on monitors left of the primary one.
        {{-1920, 0, 1920, 1080}, {401, 300}, {-1160, 390}, {-1160, 260}},
        {{0, 0, 800, 600}, {800, 600}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qev::CentreOn(c.monitor, c.size), c.centre);
        EXPECT_EQ(qev::FileDialogPlace(c.monitor, c.size), c.file);
    }
}

TEST(GradientColors, GreyShadowsAreTintedOthersKept) {
    struct Case {
        qev::TColor shadow, end;
    };
    // The expected tint adds 4 to red and takes 7 from blue, starting from the mean but from at
    // least 150. So 128 is lifted to 150 and gives (154, 150, 143), while 160 gives (164, 160,
    // 153). For 252, red would be 256 and is held at 255.
    const Case cases[] = {
        {qev::RGB(128, 128, 128), qev::RGB(154, 150, 143)},
        {qev::RGB(160, 160, 160), qev::RGB(164, 160, 153)},
        {qev::RGB(130, 133, 127), qev::RGB(154, 150, 143)},  // grey within 3, mean below 150
        {qev::RGB(130, 134, 130), qev::RGB(130, 134, 130)},  // green 4 away: not grey
        {qev::RGB(252, 252, 252), qev::RGB(255, 252, 245)},  // red stays in range
    };
    for (const Case& c : cases) EXPECT_EQ(qev::GradientEndColor(c.shadow), c.end);
    // Both are output parameters; the zeros only give them a defined value before the call.
    qev::TColor begin = 0, end = 0;
    qev::GetXPGradientColors(begin, end);
    EXPECT_EQ(begin, qev::ColorToRGB(qev::clBtnFace));
    // The shadow colour is resolved to RGB before tinting, because the tint works on the actual
    // channel values.
    EXPECT_EQ(end, qev::GradientEndColor(qev::ColorToRGB(qev::clBtnShadow)));
}

}  // namespace
}  // namespace qevtest

#include "ServerDialogTest.moc"
