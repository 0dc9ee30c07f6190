// The page menu (close a page, its dock permissions) and the pane list of a panel frame.
#include <QMenu>

#include "controls/buttons/XPButton.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

// Works by page name rather than index: the menu blocks in its own event loop, and pages may come,
// go or move meanwhile, so page and panel are both looked up again after it closes.
void TPanelFrame::ShowPageMenu(int index, QPoint screen) {
    if (index < 0 || index >= PageCount()) return;
    const std::string name = PageName(index);
    QMenu menu;
    QAction* close = menu.addAction(QString::fromStdString("Close '" + PageCaption(index) + "'"));
    QAction* horizontally = nullptr;
    QAction* vertically = nullptr;
    if (TPanelLayout* panel = layout_->PanelByName(name)) {
        QMenu* allow = menu.addMenu("Allow Dock");
        horizontally = allow->addAction("Horizontally");
        horizontally->setCheckable(true);
        horizontally->setChecked(panel->CanDockHorizontally);
        vertically = allow->addAction("Vertically");
        vertically->setCheckable(true);
        vertically->setChecked(panel->CanDockVertically);
        // The permission of the side the frame stands at cannot be taken away there.
        const bool floating = !bars::IsDocked(Docking());
        // A frame docked left gets "Vertically" greyed out and "Horizontally" free; a floating one
        // counts as dsNone, which leaves both free.
        const std::int32_t site = floating ? dsNone : layout_->FrameDockSite;
        horizontally->setEnabled(site != dsTop && site != dsBottom);
        vertically->setEnabled(site != dsLeft && site != dsRight);
    }
    QAction* chosen = menu.exec(screen);
    if (!chosen) return;
    TPanelLayout* panel = layout_->PanelByName(name);
    if (chosen == close) {
        const int at = IndexOf(name);
        if (at < 0) return;
        // Must be read before RemovePage, while the index still refers to this page.
        const bool wasActive = at == ActivePageIndex();
        if (unpinned_ && strip_->OpenPopupName() == name) strip_->ClosePopups();
        RemovePage(at);
        HideIfEmpty();
        if (panel) panel->PanelVisible = false;
        // After the removal the index points at the page that followed: closing page 1 of 0..2
        // passes 1, the former page 2; closing the last page passes PageCount(). A bar that is no
        // longer visible needs no new selection.
        if (wasActive && BarVisible()) SelectPageNear(at);
        if (unpinned_ && BarVisible()) strip_->Sync();
    } else if (panel && chosen == horizontally) {
        // Qt has already toggled the checkable action when exec returns, so isChecked() is the new
        // permission.
        panel->CanDockHorizontally = horizontally->isChecked();
    } else if (panel && chosen == vertically) {
        panel->CanDockVertically = vertically->isChecked();
    }
}

void TPanelFrame::ShowPaneList() {
    QMenu menu;
    std::vector<std::pair<QAction*, std::string>> entries;
    const int n = layout_->VisibleApplicablePanelCount(views_, document_);
    for (int i = 0; i < n; ++i) {
        TPanelLayout* panel = layout_->VisibleApplicablePanel(views_, document_, i);
        TViewComponent* view = views_.PanelViewByName(document_, panel->PanelName);
        QAction* a =
            menu.addAction(QString::fromStdString(view ? view->Caption() : panel->PanelName));
        a->setCheckable(true);
        a->setChecked(panel->PanelName == active_);
        entries.emplace_back(a, panel->PanelName);
    }
    // Leaves before the button is pressed down, so no empty menu opens.
    if (entries.empty()) return;
    paneListButton_->SetStayDown(true);
    QAction* chosen = menu.exec(paneListButton_->mapToGlobal(QPoint(0, paneListButton_->height())));
    paneListButton_->SetStayDown(false);
    // A dismissed menu gives nullptr, which matches no entry.
    for (const auto& [action, name] : entries)
        if (action == chosen) ShowPanelPage(name);
}

}  // namespace qev
