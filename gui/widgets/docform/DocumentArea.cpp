/*
 * Shows a set of views one at a time below a tab bar. The entries of views_ and the tabs run in
 * parallel, a view's index being its tab's index, so additions and removals must change both.
 * Clicks on a tab and calls from code meet in SetActiveView, which lays the view into page_ and
 * then emits ActiveViewChanged. While code edits the tabs, updatingTabs_ mutes the tab bar's own
 * signal.
 */
#include "gui/widgets/docform/DocumentArea.h"

#include <QIcon>
#include <QTabBar>

#include <algorithm>

#include "gui/widgets/images/IconLibrary.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

DocumentArea::DocumentArea(QWidget* parent, const TIconLibrary* icons)
    : QWidget(parent), icons_(icons), tabs_(new QTabBar(this)), page_(new QWidget(this)) {
    if (icons_) icons_->AttachImages(tabs_);
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (updatingTabs_ || index < 0 || index >= static_cast<int>(views_.size())) return;
        SetActiveView(views_[static_cast<std::size_t>(index)]);
    });
}

DocumentArea::~DocumentArea() { DetachAll(); }

int DocumentArea::IndexOf(const TViewComponent* view) const {
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i] == view) return static_cast<int>(i);
    return -1;
}

bool DocumentArea::HasView(const TViewComponent* view) const { return view && IndexOf(view) >= 0; }

void DocumentArea::AddView(TViewComponent* view, bool activate, const char* documentKind) {
    if (!view || HasView(view)) return;
    // The first tab added to an empty QTabBar becomes current and emits currentChanged. The flag
    // keeps that from activating the view before it has been parented to page_.
    views_.emplace_back(view);
    updatingTabs_ = true;
    const QString text =
        QString::fromStdString(view->Caption().empty() ? view->ViewName() : view->Caption());
    if (icons_) {
        // A null or empty documentKind falls back to the kind the view itself reports.
        const std::string kind =
            documentKind && *documentKind ? documentKind : view->DocumentKind();
        tabs_->addTab(QIcon(icons_->GetIcon(icons_->ImageIndexOf(kind, false, false), false)),
                      text);
    } else {
        tabs_->addTab(text);
    }
    updatingTabs_ = false;
    view->setParent(page_);
    view->hide();
    // The first view becomes active even when activate is false, so an area with views does not
    // start out blank.
    if (activate || !active_) SetActiveView(view);
}

void DocumentArea::RemoveView(TViewComponent* view) {
    const int at = IndexOf(view);
    if (at < 0) return;
    const bool wasActive = active_ == view;
    views_.erase(views_.begin() + at);
    updatingTabs_ = true;
    tabs_->removeTab(at);
    updatingTabs_ = false;
    view->DetachFromContainer();
    if (wasActive) {
        // Cleared first, so that SetActiveView does not hide the view just given back.
        active_ = nullptr;
        if (!views_.empty()) {
            // After the erase the same index names the right-hand neighbour, and the clamp covers
            // the last tab. Removing index 0 of 3 activates the former index 1; removing index 2
            // gives min(2, 1) = 1.
            SetActiveView(views_[static_cast<std::size_t>(
                std::min<int>(at, static_cast<int>(views_.size()) - 1))]);
            return;
        }
        emit ActiveViewChanged();
    }
}

void DocumentArea::SetActiveView(TViewComponent* view) {
    if (!HasView(view) || active_ == view) return;
    if (active_) active_->hide();
    active_ = view;
    updatingTabs_ = true;
    tabs_->setCurrentIndex(IndexOf(view));
    updatingTabs_ = false;
    ShowActive();
    emit ActiveViewChanged();
}

TViewComponent* DocumentArea::ActiveView() const { return active_.data(); }

std::vector<TViewComponent*> DocumentArea::Views() const {
    std::vector<TViewComponent*> out;
    for (const auto& v : views_)
        if (v) out.push_back(v.data());
    return out;
}

void DocumentArea::SwitchView(bool forward) {
    if (views_.size() < 2) return;
    const int n = static_cast<int>(views_.size());
    const int at = std::max(0, IndexOf(active_));
    // Going back adds n - 1 to avoid a negative remainder: with three views and index 0, (0 + 2) %
    // 3 = 2. Without an active view the count starts from index 0.
    SetActiveView(views_[static_cast<std::size_t>((at + (forward ? 1 : n - 1)) % n)]);
}

void DocumentArea::RefreshTabs() {
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i]) {
            views_[i]->ReadCaption();
            const std::string& c = views_[i]->Caption();
            tabs_->setTabText(static_cast<int>(i),
                              QString::fromStdString(c.empty() ? views_[i]->ViewName() : c));
        }
}

void DocumentArea::DetachAll() {
    // The views are children of page_ and Qt would delete them along with it, which is why the
    // destructor comes through here as well.
    for (const auto& v : views_)
        if (v) v->DetachFromContainer();
    views_.clear();
    active_ = nullptr;
}

void DocumentArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPage();
}

void DocumentArea::LayoutPage() {
    const int tabHeight = tabs_->sizeHint().height();
    tabs_->setGeometry(0, 0, width(), tabHeight);
    page_->setGeometry(0, tabHeight, width(), std::max(0, height() - tabHeight));
    if (active_) active_->PlaceIn(page_);
}

void DocumentArea::ShowActive() { LayoutPage(); }

}  // namespace qev
