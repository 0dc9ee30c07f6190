// The bar action of one process launcher in one document window: it runs the launcher with the
// window's active view and mirrors the launcher's texts, image, shortcut and states.
//
// There is at most one action per launcher and window (GetServerAction). The window owns its
// actions as QObject children; a launcher that is freed frees its actions with it. Either end
// takes the action off the launcher's reference list.
#pragma once

#include "gui/model/actions/CommandWindow.h"
#include "gui/model/bars/BarAction.h"

#include <QString>

#include <string>

namespace qev {

class TProcessLauncher;

class TServerAction final : public bars::BarAction {
    Q_OBJECT
public:
    // window must outlive the action: its ActionOwner is the window itself or one of its parts.
    TServerAction(TProcessLauncher& launcher, CommandWindow& window);
    ~TServerAction() override;

    // nullptr only while the launcher is being freed.
    [[nodiscard]] TProcessLauncher* Launcher() const { return launcher_; }
    [[nodiscard]] CommandWindow& Window() const { return window_; }

    // Runs the launcher with the window's active view and no extra parameters. Always true.
    bool Execute() override;
    // Asks the launcher for its state for the window's active view (never starting a server)
    // and shows it; while the window customises, enabled, visible and unchecked.
    void Update() override;
    // Texts, image and shortcut from the launcher's own fields.
    void RefreshFromLauncher();

private:
    void ForgetLauncher() { launcher_ = nullptr; }
    [[nodiscard]] int ImageIndexOf(const std::string& name) const;

    TProcessLauncher* launcher_;
    CommandWindow& window_;
};

// The window's action for the launcher, made (and refreshed from the launcher) when there is
// none yet. The launcher's reference names the window by its CommandWindow address.
TServerAction& GetServerAction(TProcessLauncher& launcher, CommandWindow& window);

}  // namespace qev
