// The host panel that carries one server view (a document's editor view or a panel view).
//
// Ownership: the window manager owns every view component. Containers (a window's document area,
// panel frames) only parent it while they show it and give it back with DetachFromContainer
// before they go, so a component never dies with the widget that shows it.
#pragma once

#include <QWidget>

#include <string>

#include "rtl/abi/ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

class TViewComponent final : public QWidget {
    Q_OBJECT
public:
    // Holds one reference to the view for its life.
    explicit TViewComponent(IServerView* view);
    ~TViewComponent() override;

    [[nodiscard]] IServerView* View() const { return view_.get(); }
    // The view as a document view, nullptr for a plain server view.
    [[nodiscard]] IServerDocumentView* DocumentView() const { return documentView_.get(); }
    // The owner document of a document view (borrowed), nullptr otherwise.
    [[nodiscard]] IServerDocument* OwnerDocument() const;
    [[nodiscard]] const std::string& ViewName() const { return name_; }
    [[nodiscard]] bool IsPanel() const { return isPanel_; }
    // The document kind the view serves; empty for every kind.
    [[nodiscard]] const std::string& DocumentKind() const { return documentKind_; }
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    // Reads the caption of the view again.
    void ReadCaption();

    // Shows the component inside container, filling it; the view's own window joins it.
    void PlaceIn(QWidget* container);
    // Hides the component and takes it out of its container.
    void DetachFromContainer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitViewWindow();

    ComPtr<IServerView> view_;
    ComPtr<IServerDocumentView> documentView_;
    std::string name_, documentKind_, caption_;
    bool isPanel_ = false;
    bool attached_ = false;
};

}  // namespace qev
