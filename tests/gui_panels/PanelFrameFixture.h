// A panel frame in a window of its own (offscreen), over views the test makes by name.
#pragma once

#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeForms.h"
#include "gui/model/bars/BarManager.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qevtest {

using namespace qev;

// Owns the forms and the views and plays the part of the servers that offer panels.
class Views final : public PanelViewSource {
public:
    // Adding a name again replaces its form and view, and a pointer returned earlier is then no
    // longer valid.
    TViewComponent* Add(const std::string& name) {
        forms_[name] = ComPtr<FakeForm>(new FakeForm(name, name + " caption"));
        auto view = std::make_unique<TViewComponent>(forms_[name].get());
        TViewComponent* raw = view.get();
        views_[name] = std::move(view);
        return raw;
    }
    TViewComponent* PanelViewByName(IServerDocument*, const std::string& name) override {
        // The map's own lookup is case-sensitive, so the entries are compared one by one. Null
        // means that no such panel is offered; the document is not looked at.
        for (auto& [n, v] : views_)
            if (SameTextNoCase(n, name)) return v.get();
        return nullptr;
    }
    // Needs the exact spelling used in Add and throws for an unknown name.
    FakeForm& Form(const std::string& name) { return *forms_.at(name).get(); }

private:
    std::map<std::string, ComPtr<FakeForm>> forms_;
    std::map<std::string, std::unique_ptr<TViewComponent>> views_;
};

// The window is declared first because the manager and the host are built on it, and so it is also
// destroyed after them.
struct FrameWindow {
    FrameWindow() : manager(&window), host(manager, window) {
        window.resize(1000, 700);
        window.show();
    }
    // The frame goes first, while the host, layout and views it was built from still exist.
    ~FrameWindow() { frame.reset(); }

    // A frame docked at site holding the panels (all visible unless hidden names them); strip:
    // its unpinned presentation (the plain one when empty).
    TPanelFrame& Make(std::int32_t site, std::int32_t state, const std::vector<std::string>& panels,
                      const std::vector<std::string>& hidden = {},
                      PanelFrameStripFactory strip = {}) {
        TPanelFrameLayout& f = layout.AddFrameLayout();
        f.FrameDockSite = site;
        f.FrameState = state;
        f.FrameDockedWidth = 200;
        for (const std::string& name : panels) {
            auto p = std::make_unique<TPanelLayout>();
            p->PanelName = name;
            p->PanelVisible = std::find(hidden.begin(), hidden.end(), name) == hidden.end();
            f.AddPanel(std::move(p));
            // A view the test added beforehand is kept.
            if (!views.PanelViewByName(nullptr, name)) views.Add(name);
        }
        frame = TPanelFrame::CreatePanelFrame(window, host, f, views, std::move(strip));
        // Set after creation, so the counter leaves out whatever building the frame does.
        frame->onLayoutChanged = [this] { ++layoutChanges; };
        // Lays out the docks before the frame is returned, so tests can measure it at once: a
        // frame docked at the left is already 200 wide.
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

}  // namespace qevtest
