// A panel frame in a window of its own (offscreen): pages follow the layout, the tab strip
// comes with the second page, closing, unpinning and pinning keep the layout's sizes, and a
// reorder never takes a view out of its frame.
#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <memory>

#include "FakeForms.h"
#include "controls/buttons/XPButton.h"
#include "controls/tabs/XPTabSet.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/model/bars/BarManager.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qevtest {
namespace {

using namespace qev;

class Views final : public PanelViewSource {
public:
    TViewComponent* Add(const std::string& name) {
        forms_[name] = ComPtr<FakeForm>(new FakeForm(name, name + " caption"));
        auto view = std::make_unique<TViewComponent>(forms_[name].get());
        TViewComponent* raw = view.get();
        views_[name] = std::move(view);
        return raw;
    }
    TViewComponent* PanelViewByName(IServerDocument*, const std::string& name) override {
        for (auto& [n, v] : views_)
            if (SameTextNoCase(n, name)) return v.get();
        return nullptr;
    }
    FakeForm& Form(const std::string& name) { return *forms_.at(name).get(); }

private:
    std::map<std::string, ComPtr<FakeForm>> forms_;
    std::map<std::string, std::unique_ptr<TViewComponent>> views_;
};

struct FrameWindow {
    FrameWindow() : manager(&window), host(manager, window) {
        window.resize(1000, 700);
        window.show();
    }
    ~FrameWindow() { frame.reset(); }

    // A frame docked at site holding the panels (all visible unless hidden names them).
    TPanelFrame& Make(std::int32_t site, std::int32_t state, const std::vector<std::string>& panels,
                      const std::vector<std::string>& hidden = {}) {
        TPanelFrameLayout& f = layout.AddFrameLayout();
        f.FrameDockSite = site;
        f.FrameState = state;
        f.FrameDockedWidth = 200;
        for (const std::string& name : panels) {
            auto p = std::make_unique<TPanelLayout>();
            p->PanelName = name;
            p->PanelVisible = std::find(hidden.begin(), hidden.end(), name) == hidden.end();
            f.AddPanel(std::move(p));
            if (!views.PanelViewByName(nullptr, name)) views.Add(name);
        }
        frame = TPanelFrame::CreatePanelFrame(window, host, f, views);
        frame->onLayoutChanged = [this] { ++layoutChanges; };
        host.Sync();
        return *frame;
    }

    QWidget window;
    bars::BarManager manager;
    bars::BarHost host;
    TToolsLayout layout;
    Views views;
    std::unique_ptr<TPanelFrame> frame;
    int layoutChanges = 0;
};

TEST(PanelFrame, TheTabStripShowsFromTwoPagesOn) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B"}, {"B"});
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(f.Tabs()->isVisibleTo(&f));
    f.ShowPanelPage("B");
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(f.Tabs()->isVisibleTo(&f));
    EXPECT_EQ(f.Tabs()->Tabs().Strings(1), "B caption");
    EXPECT_EQ(f.ActivePanel(), "B");
    f.HidePanelPage("B");
    EXPECT_FALSE(f.Tabs()->isVisibleTo(&f));
    EXPECT_EQ(f.ActivePanel(), "A") << "the page left takes over";
    EXPECT_FALSE(f.Layout().PanelByName("B")->PanelVisible);
}

TEST(PanelFrame, TheCloseButtonHidesEveryPageInTheLayoutAndTheFrame) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B", "C"});
    ASSERT_TRUE(f.BarVisible());
    emit f.CloseButton()->clicked();
    for (const char* name : {"A", "B", "C"}) EXPECT_FALSE(f.Layout().PanelByName(name)->PanelVisible);
    EXPECT_FALSE(f.BarVisible());
    EXPECT_EQ(f.PageCount(), 0);
    EXPECT_EQ(w.layoutChanges, 1);
    EXPECT_EQ(w.views.PanelViewByName(nullptr, "A")->parentWidget(), nullptr) << "given back";
}

// Unpinning a frame docked at the left, 200 wide: a 28-pixel strip whose pop-up opens 200 wide
// right of it; pinning again gives the 200 back. The docked width is kept all along.
TEST(PanelFrame, UnpinningKeepsTheDockedSizeAndPinningGivesItBack) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B"});
    ASSERT_NE(f.BarControl(), nullptr);
    EXPECT_EQ(f.BarControl()->width(), 200);
    EXPECT_TRUE(f.UnpinButton()->isVisibleTo(&f));

    f.UnpinButtonClick();
    w.host.Sync();
    EXPECT_TRUE(f.Unpinned());
    EXPECT_EQ(f.Layout().FrameState, fsUnpinned);
    EXPECT_EQ(f.BarControl()->width(), 28);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 200);
    EXPECT_TRUE(f.StripWidget()->isVisible());
    const QRect popup = f.GetPopupBounds();
    EXPECT_EQ(popup.left(), 28);
    EXPECT_EQ(popup.width(), 200);
    EXPECT_EQ(w.layoutChanges, 1);

    f.CaptureLayout();
    EXPECT_EQ(f.Layout().FrameState, fsUnpinned);
    EXPECT_EQ(f.Layout().FrameDockedWidth, 200) << "no size is written while unpinned";

    f.SetUnpinned(false);
    w.host.Sync();
    EXPECT_EQ(f.BarControl()->width(), 200);
    EXPECT_EQ(f.Layout().FrameState, fsDocked);
    EXPECT_EQ(f.Page(f.ActivePageIndex())->parentWidget()->objectName(), "ScrollBox");
}

TEST(PanelFrame, AFloatingFrameHasNoUnpinButtonAndCannotBeUnpinned) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsNone, fsFloating, {"A"});
    EXPECT_FALSE(f.UnpinButton()->isVisibleTo(&f));
    f.SetUnpinned(true);
    EXPECT_FALSE(f.Unpinned());
    EXPECT_EQ(f.Layout().FrameState, fsFloating);
    ASSERT_NE(f.BarControl(), nullptr);
    EXPECT_TRUE(f.BarControl()->isWindow());
}

// A panel moved within its frame's layout (as a tab drop does) only moves its page: no view is
// detached from the frame on the way.
TEST(PanelFrame, AReorderedLayoutMovesPagesWithoutDetachingTheirViews) {
    FrameWindow w;
    TPanelFrame& f = w.Make(dsLeft, fsDocked, {"A", "B", "C", "D"});
    for (const char* name : {"A", "B", "C", "D"}) w.views.Form(name).Calls().clear();
    TPanelFrameLayout& l = f.Layout();
    l.MovePanelBefore(l.PanelByName("C"), "B");
    f.RefreshPages();
    EXPECT_EQ(f.PageNames(), (std::vector<std::string>{"A", "C", "B", "D"}));
    for (const char* name : {"A", "B", "C", "D"}) {
        SCOPED_TRACE(name);
        const auto& calls = w.views.Form(name).Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Detach"), 0);
        EXPECT_EQ(w.views.PanelViewByName(nullptr, name)->parentWidget()->objectName(),
                  "ScrollBox");
    }
    EXPECT_EQ(f.Tabs()->Tabs().Strings(1), "C caption");
}

// A layout naming a panel no server offers gives no page; a frame of only such panels stays
// hidden and answers nothing.
TEST(PanelFrame, APanelNoServerOffersIsSkipped) {
    FrameWindow w;
    TPanelFrameLayout& f = w.layout.AddFrameLayout();
    auto p = std::make_unique<TPanelLayout>();
    p->PanelName = "Nobody";
    f.AddPanel(std::move(p));
    w.frame = TPanelFrame::CreatePanelFrame(w.window, w.host, f, w.views);
    EXPECT_EQ(w.frame->PageCount(), 0);
    EXPECT_FALSE(w.frame->BarVisible());
    w.frame->ShowPanelPage("Nobody");
    EXPECT_FALSE(w.frame->BarVisible());
    EXPECT_TRUE(f.PanelByName("Nobody")->PanelVisible) << "the record is kept as it was";
}

}  // namespace
}  // namespace qevtest
