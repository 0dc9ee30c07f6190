// One panel frame of a tools layout: where it sits, the panels it holds in page order and which
// panel it shows for each editor kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

struct IServerDocument;
class TToolsLayout;
class TViewComponent;

// Which panel views exist for a document: the window manager answers (its panel-view list).
class PanelViewSource {
public:
    // The view component of the panel view of that name for the document (nullptr: the global
    // list only), or nullptr. Borrowed.
    virtual TViewComponent* PanelViewByName(IServerDocument* document, const std::string& name) = 0;

protected:
    ~PanelViewSource() = default;
};

class TPanelFrameLayout {
public:
    explicit TPanelFrameLayout(TToolsLayout* owner = nullptr) : owner_(owner) {}
    TPanelFrameLayout(const TPanelFrameLayout&) = delete;
    TPanelFrameLayout& operator=(const TPanelFrameLayout&) = delete;

    std::int32_t FrameState = fsDocked;
    std::int32_t FrameDockSite = dsLeft;
    std::int32_t FrameDockedWidth = 200;
    std::int32_t FrameDockedHeight = 200;
    std::int32_t FrameFloatLeft = 100;
    std::int32_t FrameFloatTop = 200;
    std::int32_t FrameFloatWidth = 400;
    std::int32_t FrameFloatHeight = 400;

    [[nodiscard]] TToolsLayout* Owner() const { return owner_; }
    void SetOwner(TToolsLayout* owner) { owner_ = owner; }

    // State, site, sizes and active-panel entries of other (not its panels).
    void CopySettingsFrom(const TPanelFrameLayout& other);

    // Panels in page order; names compared ignoring case.
    [[nodiscard]] int PanelCount() const { return static_cast<int>(panels_.size()); }
    [[nodiscard]] TPanelLayout* Panel(int index) const;
    [[nodiscard]] TPanelLayout* PanelByName(const std::string& name) const;
    [[nodiscard]] int IndexOfPanel(const std::string& name) const;
    TPanelLayout& AddPanel(std::unique_ptr<TPanelLayout> panel);
    // Before the panel named beforeName, or at the end when there is none.
    TPanelLayout& InsertPanelLayout(std::unique_ptr<TPanelLayout> panel,
                                    const std::string& beforeName);
    // Takes the panel out without freeing it; nullptr when it is not here.
    std::unique_ptr<TPanelLayout> TakePanel(const TPanelLayout* panel);
    // Drops and frees the panel of that name, if any.
    void RemovePanel(const std::string& name);
    // The other frame's panels are appended in their order; then the other frame is removed from
    // its layout and freed (the reference is then dangling).
    void TakeAllPanels(TPanelFrameLayout& other);
    // The panel moves to the position of the panel named beforeName (the end when there is
    // none), one less when it moves down the list; a panel not in this frame is ignored.
    void MovePanelBefore(const TPanelLayout* panel, const std::string& beforeName);

    // Active panels: editor kind -> panel name, in order; kinds compared ignoring case.
    [[nodiscard]] int ActivePanelCount() const { return static_cast<int>(active_.size()); }
    [[nodiscard]] const std::string& ActivePanelKind(int index) const {
        return active_.at(index).first;
    }
    [[nodiscard]] const std::string& ActivePanelName(int index) const {
        return active_.at(index).second;
    }
    // Empty when the kind has no entry.
    [[nodiscard]] std::string GetActivePanel(const std::string& kind) const;
    // Replaces the entry's name, or appends a new entry.
    void SetActivePanel(const std::string& kind, const std::string& name);
    // For callers that keep their own index of the kinds: the name of entry index, and a new
    // entry at the end (its kind must have none yet).
    void SetActivePanelNameAt(int index, const std::string& name) {
        active_.at(index).second = name;
    }
    void AppendActivePanel(const std::string& kind, const std::string& name) {
        active_.emplace_back(kind, name);
    }
    // Keyed by the document's kind, or "DefaultEditor" without a document.
    [[nodiscard]] std::string GetActivePanelFor(IServerDocument* document) const;
    void SetActivePanelFor(IServerDocument* document, const std::string& name);

    // Panels that apply to a document: those the source has a view for.
    [[nodiscard]] int ApplicablePanelCount(PanelViewSource& views, IServerDocument* document) const;
    [[nodiscard]] TPanelLayout* ApplicablePanel(PanelViewSource& views, IServerDocument* document,
                                                int index) const;
    [[nodiscard]] int VisibleApplicablePanelCount(PanelViewSource& views,
                                                  IServerDocument* document) const;
    [[nodiscard]] TPanelLayout* VisibleApplicablePanel(PanelViewSource& views,
                                                       IServerDocument* document, int index) const;
    // The view component of the index-th visible applicable panel, or nullptr.
    [[nodiscard]] TViewComponent* PanelViewAt(PanelViewSource& views, IServerDocument* document,
                                              int index) const;
    void HidePanelsFor(PanelViewSource& views, IServerDocument* document);

private:
    [[nodiscard]] std::vector<TPanelLayout*> Applicable(PanelViewSource& views,
                                                        IServerDocument* document,
                                                        bool visibleOnly) const;

    TToolsLayout* owner_;
    std::vector<std::unique_ptr<TPanelLayout>> panels_;
    std::vector<std::pair<std::string, std::string>> active_;
};

// The editor kind of a document for the active-panel entries: its kind, or "DefaultEditor".
[[nodiscard]] std::string EditorKindOf(IServerDocument* document);

}  // namespace qev
