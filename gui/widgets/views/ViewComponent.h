// The host panel that carries one server view (a document's editor view or a panel view): the
// external-form panel plus what the host needs to know of the view.
//
// Ownership: the window manager owns every view component. Containers (a window's document area,
// panel frames) only parent it while they show it and give it back with DetachFromContainer
// before they go, so a component never dies with the widget that shows it.
#pragma once

#include <string>

#include "gui/widgets/views/ExternalFormComponent.h"
#include "rtl/abi/ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

class TViewComponent final : public TExternalFormComponent {
    Q_OBJECT
public:
    // Carries view (one reference held for its life; nullptr: nothing yet).
    explicit TViewComponent(IServerView* view = nullptr);
    ~TViewComponent() override;

    // Besides the form: view name and document kind when it is a server view; server view,
    // owner document and caption when it is a document view.
    void SetExternalForm(IExternalForm* form) override;

    // The carried form as a server view, nullptr when it is none.
    [[nodiscard]] IServerView* View() const { return view_.get(); }
    // The view as a document view (GetServerView), nullptr for a plain server view.
    [[nodiscard]] IServerDocumentView* DocumentView() const { return documentView_.get(); }
    [[nodiscard]] IServerDocumentView* GetServerView() const { return documentView_.get(); }
    // The owner document of a document view (borrowed), nullptr otherwise.
    [[nodiscard]] IServerDocument* OwnerDocument() const { return document_; }
    [[nodiscard]] IServerDocument* GetDocument() const { return document_; }
    [[nodiscard]] const std::string& ViewName() const { return name_; }
    // The carried form is a server view that says it is a panel.
    [[nodiscard]] bool IsPanel() const;
    // The document kind the view serves; empty for every kind.
    [[nodiscard]] const std::string& DocumentKind() const { return documentKind_; }
    // A panel's caption is its form's caption; a document view's the file name (no folder) of
    // its owner document.
    [[nodiscard]] std::string GetViewCaption() const;
    // The component's text becomes GetViewCaption.
    void UpdateCaption();
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void ReadCaption() { UpdateCaption(); }
    // The caption of the panel's status-bar button.
    [[nodiscard]] std::string PanelButtonCaption() const;
    // The view named "Quillar" (any case) never gets a status-bar button.
    [[nodiscard]] bool IsQuillarView() const;
    // The keyboard focus is in this component or anywhere inside the server's form.
    [[nodiscard]] bool ContainsFocus() const;

    // Shows the component inside container, filling it.
    void PlaceIn(QWidget* container);
    // Hides the component and takes it out of its container.
    void DetachFromContainer();

private:
    ComPtr<IServerView> view_;
    ComPtr<IServerDocumentView> documentView_;
    IServerDocument* document_ = nullptr;
    std::string name_, documentKind_, caption_;
};

}  // namespace qev
