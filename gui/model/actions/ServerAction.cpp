/*
 * Mirrors one launcher as a bar action of one window. The constructor registers the action with
 * the launcher, which calls back to have its texts read again and when it is freed; Execute and
 * Update go the other way and ask the launcher with the window's active view.
 */
#include "gui/model/actions/ServerAction.h"

#include "gui/model/actions/ProcessLauncherItem.h"
#include "gui/model/bars/BarManager.h"
#include "host/resources/ProcessLauncher.h"

namespace qev {

TServerAction::TServerAction(TProcessLauncher& launcher, CommandWindow& window)
    : bars::BarAction(window.ActionOwner()), launcher_(&launcher), window_(window) {
    launcher.AddActionReference(
        this, &window, [this](TProcessLauncher&) { RefreshFromLauncher(); },
        [this] {
            // The launcher has already taken the reference off its list.
            ForgetLauncher();
            // With launcher_ cleared first, the destructor does not call back into the launcher
            // that is being freed.
            delete this;
        });
    RefreshFromLauncher();
}

TServerAction::~TServerAction() {
    if (launcher_) launcher_->RemoveActionReference(this);
}

int TServerAction::ImageIndexOf(const std::string& name) const {
    if (name.empty()) return -1;
    const ImageIndexer images = window_.Images();
    return images ? images(name) : -1;
}

void TServerAction::RefreshFromLauncher() {
    if (!launcher_) return;
    const TProcessLauncher& l = *launcher_;
    SetHint(QString::fromStdString(l.GetDescription()));
    SetCategory(QString::fromStdString(l.ServerName()));
    SetCaption(QString::fromStdString(l.Caption()));
    SetImageIndex(ImageIndexOf(l.Image()));
    if (!l.Shortcut1().empty())
        SetShortcut(l.Key1(), l.Shift1());
    else if (!l.Shortcut2().empty())
        SetShortcut(l.Key2(), l.Shift2());
    else
        SetShortcut(-1, 0);
}

bool TServerAction::Execute() {
    if (launcher_) launcher_->Execute(window_.ActiveView());
    return true;
}

void TServerAction::Update() {
    if (!launcher_) return;
    if (window_.IsCustomizing()) {
        SetEnabled(true);
        SetVisible(true);
        SetChecked(false);
        return;
    }
    // GetState may change the launcher's value, so a copy is kept to compare with. The edit items
    // are written only when the value differs and keep their text otherwise.
    const std::string valueBefore = launcher_->Value();
    const TLauncherState state = launcher_->GetState(window_.ActiveView());
    if (launcher_->Value() != valueBefore) {
        const std::string& value = launcher_->Value();
        for (bars::BarItem* item : window_.BarManagerOfWindow().ItemsOfAction(this))
            if (auto* edit = dynamic_cast<IProcessLauncherItem*>(item)) edit->SetState(value);
    }
    SetEnabled(state.Enabled);
    SetChecked(state.Checked);
    SetVisible(state.Visible);
    const QString caption = QString::fromStdString(state.Caption);
    // An empty caption or an unknown image in the state leaves what is shown.
    if (!caption.isEmpty() && caption != Caption()) SetCaption(caption);
    if (!state.Image.empty())
        if (const int index = ImageIndexOf(state.Image); index >= 0) SetImageIndex(index);
}

TServerAction& GetServerAction(TProcessLauncher& launcher, CommandWindow& window) {
    // The constructor registered its own this pointer, so the untyped pointer must be cast back to
    // exactly TServerAction.
    if (void* found = launcher.FindActionReference(&window))
        return *static_cast<TServerAction*>(found);
    return *new TServerAction(launcher, window);
}

}  // namespace qev
