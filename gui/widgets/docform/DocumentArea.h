// The document area of a window: the editor views of its documents as tabs, the active one
// shown. The views are only parented here (the window manager owns them); every view is given
// back before the area goes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabBar;

namespace qev {

class TIconLibrary;
class TViewComponent;

class DocumentArea final : public QWidget {
    Q_OBJECT
public:
    // icons: where the tabs take their documents' kind icons (borrowed; nullptr: no icons).
    explicit DocumentArea(QWidget* parent, const TIconLibrary* icons = nullptr);
    ~DocumentArea() override;

    // Appends a tab showing the icon of documentKind; activate: it becomes the active view.
    void AddView(TViewComponent* view, bool activate, const char* documentKind = nullptr);
    // Takes the view out (hidden, unparented); nothing when it is not here.
    void RemoveView(TViewComponent* view);
    void SetActiveView(TViewComponent* view);
    [[nodiscard]] TViewComponent* ActiveView() const;
    [[nodiscard]] std::vector<TViewComponent*> Views() const;
    [[nodiscard]] bool HasView(const TViewComponent* view) const;
    // The next (forward) or previous view becomes active, wrapping around.
    void SwitchView(bool forward);
    // Renews the tab texts from the view captions.
    void RefreshTabs();
    // Gives every view back.
    void DetachAll();

signals:
    // The active view changed (also to none).
    void ActiveViewChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int IndexOf(const TViewComponent* view) const;
    void ShowActive();
    void LayoutPage();

    const TIconLibrary* icons_;
    QTabBar* tabs_;
    QWidget* page_;
    std::vector<QPointer<TViewComponent>> views_;
    QPointer<TViewComponent> active_;
    bool updatingTabs_ = false;
};

}  // namespace qev
