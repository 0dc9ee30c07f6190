/*
 * Keeps the program's one list of bar windows and passes layering and alpha calls on to them. The
 * list holds plain pointers, so a window must be unregistered before it is destroyed; callers get
 * QPointer copies, which go null by themselves.
 */
#include "gui/widgets/bars/BarRegistry.h"

#include "gui/widgets/bars/BarControl.h"

#include <QWidget>

#include <algorithm>

namespace qev::bars {

namespace {

std::vector<BarControl*>& Controls() {
    static std::vector<BarControl*> list;
    return list;
}

}  // namespace

std::vector<QPointer<BarControl>> ListBarControls() {
    std::vector<QPointer<BarControl>> out;
    for (BarControl* c : Controls()) out.emplace_back(c);
    return out;
}

Bar* BarOfControl(const BarControl* control) { return control ? control->ModelBar() : nullptr; }

void SetBarLayered(BarControl* control, bool on) {
    if (control) control->SetLayered(on);
}

void SetBarControlAlpha(BarControl* control, int alpha) {
    if (control) control->SetAlpha(alpha);
}

void RegisterBarControl(BarControl* control) { Controls().push_back(control); }
void UnregisterBarControl(BarControl* control) {
    auto& v = Controls();
    // Unregistering a control that is not listed changes nothing.
    v.erase(std::remove(v.begin(), v.end(), control), v.end());
}

}  // namespace qev::bars
