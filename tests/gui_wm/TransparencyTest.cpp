// Transparent bars: a floating bar window turns translucent with the transparency preferences,
// through the window manager, while docked bars stay opaque.
#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "gui/model/bars/Bar.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/services/BarTransparency.h"
#include "gui/widgets/bars/BarControl.h"
#include "gui/widgets/bars/BarRegistry.h"
#include "host/prefs/Preferences.h"

namespace qevtest {
namespace {

using qev::bars::BarControl;

// Starts the harness and puts one floating and one top-docked bar into its first window, so a test
// can compare how both react to the same call. The controls are borrowed: the harness must be
// declared first, so that it outlives this struct.
struct FloatingBar {
    explicit FloatingBar(WindowHarness& h) {
        h.Start();
        qev::TDocumentForm* form = h.Forms().front();
        form->show();
        qev::bars::BarHost& host = form->BarHost();
        qev::bars::Bar& tools = host.Manager().AddBar("Tools");
        tools.SetDocking(qev::bars::DockingStyle::None);
        tools.SetFloatLeft(100);
        tools.SetFloatTop(100);
        tools.SetFloatClientWidth(120);
        tools.SetFloatClientHeight(30);
        tools.SetVisible(true);
        qev::bars::Bar& menu = host.Manager().AddBar("Menu");
        menu.SetDocking(qev::bars::DockingStyle::Top);
        menu.SetVisible(true);
        // ControlOf is asked after Sync, when the bars' docking, size and visibility are all set.
        host.Sync();
        floating = host.ControlOf(tools.Id());
        docked = host.ControlOf(menu.Id());
    }
    BarControl* floating = nullptr;
    BarControl* docked = nullptr;
};

TEST(BarTransparency, AFloatingBarsAlphaFollowsTheSettingsDockedBarsStayOpaque) {
    WindowHarness h;
    FloatingBar bars(h);
    ASSERT_NE(bars.floating, nullptr);
    ASSERT_TRUE(bars.floating->isWindow());
    ASSERT_NE(bars.docked, nullptr);
    // These preferences are reached by reference and outlast the test, so they are written after
    // the ASSERT checks, which could return early, and set again at the end.
    qev::TSystemPreferences& prefs = qev::SystemPreferences();
    prefs.lowestTransparency = 40;
    prefs.highestTransparency = 90;
    prefs.dynamicAutoTransparency = false;
    prefs.autoTransparentToolbars = true;
    qev::TGUIManager& wm = h.Manager();

    wm.SetForcedTransparency(true);
    EXPECT_TRUE(wm.GetForcedTransparency());
    EXPECT_TRUE(bars.floating->Layered());
    // Transparency is a percentage: 40 leaves 60 % of 255, an alpha of 153. The opacity checks
    // allow 0.01, about 2.5 alpha steps, for rounding.
    EXPECT_EQ(bars.floating->Alpha(), qev::AlphaOfTransparency(40));  // 153
    EXPECT_NEAR(bars.floating->windowOpacity(), 153 / 255.0, 0.01);
    // An alpha of 0 on a docked bar does not mean invisible: its window opacity stays 1.
    EXPECT_EQ(bars.docked->Alpha(), 0);
    EXPECT_DOUBLE_EQ(bars.docked->windowOpacity(), 1.0);

    // A new setting takes effect at the next update.
    prefs.lowestTransparency = 20;
    wm.UpdateAutoTransparency();
    EXPECT_NEAR(bars.floating->windowOpacity(), qev::AlphaOfTransparency(20) / 255.0, 0.01);
    // Auto transparency does not start while transparency is forced.
    const qev::Rect32 everywhere{-10000, -10000, 10000, 10000};
    // Had this call started auto transparency, the alpha would move to the value for 90; it stays
    // at the one for 20.
    wm.BeginAutoTransparency(&everywhere);
    EXPECT_EQ(bars.floating->Alpha(), qev::AlphaOfTransparency(20));

    // Forcing has to end before the next BeginAutoTransparency, which would otherwise be refused
    // like the one above.
    wm.SetForcedTransparency(false);
    EXPECT_FALSE(bars.floating->Layered());
    EXPECT_DOUBLE_EQ(bars.floating->windowOpacity(), 1.0);

    // Auto transparency over the bar: the highest transparency while it runs.
    wm.BeginAutoTransparency(&everywhere);
    EXPECT_TRUE(bars.floating->Layered());
    EXPECT_NEAR(bars.floating->windowOpacity(), qev::AlphaOfTransparency(90) / 255.0, 0.01);
    wm.EndAutoTransparency();
    EXPECT_FALSE(bars.floating->Layered());
    EXPECT_DOUBLE_EQ(bars.floating->windowOpacity(), 1.0);

    // Switched off in the preferences, it does not start.
    prefs.autoTransparentToolbars = false;
    wm.BeginAutoTransparency(&everywhere);
    EXPECT_FALSE(bars.floating->Layered());
    EXPECT_DOUBLE_EQ(bars.floating->windowOpacity(), 1.0);
    prefs.autoTransparentToolbars = true;
    prefs.dynamicAutoTransparency = true;
    prefs.lowestTransparency = 10;
    prefs.highestTransparency = 90;
}

TEST(BarTransparency, AlphaChangesBelowTenAreIgnoredAndDockedWindowsIgnoreThemAll) {
    WindowHarness h;
    FloatingBar bars(h);
    ASSERT_NE(bars.floating, nullptr);
    // Layering starts at alpha 255, fully opaque, and the first step below is measured against
    // that.
    qev::bars::SetBarLayered(bars.floating, true);
    EXPECT_EQ(bars.floating->Alpha(), 255);
    EXPECT_DOUBLE_EQ(bars.floating->windowOpacity(), 1.0);
    struct Step {
        int asked, kept;
    };
    // Each step is compared with the alpha kept so far, not with the last one asked for. 250 is 5
    // from 255 and is dropped, 245 is exactly 10 away and is taken, 236 is 9 from 245 and is
    // dropped, 100 is 145 away and is taken.
    for (const Step s : {Step{250, 255}, Step{245, 245}, Step{236, 245}, Step{100, 100}}) {
        qev::bars::SetBarControlAlpha(bars.floating, s.asked);
        EXPECT_EQ(bars.floating->Alpha(), s.kept) << s.asked;
        EXPECT_NEAR(bars.floating->windowOpacity(), s.kept / 255.0, 0.01) << s.asked;
    }
    qev::bars::SetBarLayered(bars.docked, true);
    qev::bars::SetBarControlAlpha(bars.docked, 100);
    EXPECT_EQ(bars.docked->Alpha(), 0);
    EXPECT_DOUBLE_EQ(bars.docked->windowOpacity(), 1.0);
    qev::bars::SetBarLayered(nullptr, true);  // harmless
}

}  // namespace
}  // namespace qevtest
