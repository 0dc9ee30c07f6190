/*
 * Builds one component for each view of a document and owns them in two lists. Editor views keep
 * the document's order, while panel views are sorted by name as they are inserted. The lookups
 * hand out borrowed pointers, which stay valid as long as this object lives.
 */
#include "gui/widgets/wm/DocumentViewComponents.h"

#include <algorithm>

#include "gui/widgets/views/ViewComponent.h"
#include "rtl/Rt_Util.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Folds only A to Z, independent of the locale. "alpha" sorts before "Zoom", although the plain
// codes, 97 for a and 90 for Z, would put it after.
bool NameLess(const std::unique_ptr<TViewComponent>& a, const std::unique_ptr<TViewComponent>& b) {
    const std::string& x = a->ViewName();
    const std::string& y = b->ViewName();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
        return lower(c) < lower(d);
    });
}

}  // namespace

// Asks the document directly, without building components, and stops at the first view that is not
// a panel.
bool HasEditorView(IServerDocument* document) {
    if (!document) return false;
    for (std::int32_t i = 0; i < document->GetViewCount(); ++i) {
        ComPtr<IServerView> view;
        document->GetView(view.put(), i);
        if (view && !view->IsPanel()) return true;
    }
    return false;
}

TDocumentViewComponents::TDocumentViewComponents(IServerDocument* document) : document_(document) {
    for (std::int32_t i = 0; document && i < document->GetViewCount(); ++i) {
        ComPtr<IServerView> view;
        document->GetView(view.put(), i);
        if (!view) continue;
        auto component = std::make_unique<TViewComponent>(view.get());
        if (component->IsPanel()) {
            // upper_bound places a panel after those with an equal name, so duplicates keep the
            // document's order.
            auto at = std::upper_bound(panelViews_.begin(), panelViews_.end(), component, NameLess);
            panelViews_.insert(at, std::move(component));
        } else {
            editorViews_.push_back(std::move(component));
        }
    }
}

TDocumentViewComponents::~TDocumentViewComponents() = default;

// An index outside 0 to count - 1 gives nullptr, so callers can probe without checking the count.
TViewComponent* TDocumentViewComponents::EditorView(int index) const {
    return index >= 0 && index < EditorViewCount()
               ? editorViews_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

TViewComponent* TDocumentViewComponents::EditorViewByName(const std::string& name) const {
    for (const auto& v : editorViews_)
        if (SameTextNoCase(v->ViewName(), name)) return v.get();
    return nullptr;
}

TViewComponent* TDocumentViewComponents::PanelView(int index) const {
    return index >= 0 && index < PanelViewCount()
               ? panelViews_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// Compares addresses and never dereferences view, so even a pointer to a component already gone
// may be asked about; nullptr gives false.
bool TDocumentViewComponents::Holds(const TViewComponent* view) const {
    for (const auto& v : editorViews_)
        if (v.get() == view) return true;
    for (const auto& v : panelViews_)
        if (v.get() == view) return true;
    return false;
}

}  // namespace qev
