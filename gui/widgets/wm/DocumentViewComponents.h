// One shown server document with the view components of its views.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

class TViewComponent;

class TDocumentViewComponents {
public:
    // Makes one component per view of the document: panels into the panel views (sorted by
    // name), the others into the editor views (in the document's order).
    explicit TDocumentViewComponents(IServerDocument* document);
    ~TDocumentViewComponents();

    // Held as a plain pointer: the document's server keeps it alive until it removes it.
    [[nodiscard]] IServerDocument* Document() const { return document_; }
    [[nodiscard]] int EditorViewCount() const { return static_cast<int>(editorViews_.size()); }
    [[nodiscard]] TViewComponent* EditorView(int index) const;
    [[nodiscard]] TViewComponent* EditorViewByName(const std::string& name) const;
    [[nodiscard]] int PanelViewCount() const { return static_cast<int>(panelViews_.size()); }
    [[nodiscard]] TViewComponent* PanelView(int index) const;
    [[nodiscard]] bool Holds(const TViewComponent* view) const;

private:
    IServerDocument* document_;
    std::vector<std::unique_ptr<TViewComponent>> panelViews_;
    std::vector<std::unique_ptr<TViewComponent>> editorViews_;
};

// True when the document has at least one view that is not a panel.
[[nodiscard]] bool HasEditorView(IServerDocument* document);

}  // namespace qev
