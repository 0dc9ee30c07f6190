/*
 * Shows a frame's pages as a row or column of edge buttons, each with its own pop-up. Sync
 * compares the page views with the views the buttons host, then removes, moves or creates buttons
 * and lays them out again. Create wires each pop-up's events back to the frame, and a close click
 * is queued so that a timer can finish it later. Other methods open, close or reposition the
 * pop-ups, hold them still around a drag, and convert between pointer positions and page indexes.
 */
#include "gui/widgets/popuppanel/PopupButtonStrip.h"

#include <QCursor>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "gui/model/panels/PageSync.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/popuppanel/PopupPanel.h"
#include "gui/widgets/popuppanel/PopupPanelButton.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

namespace {

// Offset in pixels of the first button from the strip's start, and of every button from the
// strip's other edge.
constexpr int kFirst = 2;
// The pop-up's close button acts once its own click handler has finished.
constexpr int kCloseDelayMs = 50;

class PopupButtonStrip final : public PanelFrameStrip {
public:
    PopupButtonStrip(TPanelFrame& frame, QWidget& strip, TimerService& timers,
                     std::function<docking::PopupPreferences()> preferences)
        : frame_(frame),
          strip_(&strip),
          timers_(timers),
          preferences_(std::move(preferences)),
          closeTimer_(timers, kCloseDelayMs, false, [this] { CloseTimerFired(); }) {}
    ~PopupButtonStrip() override {
        // The buttons are also children of the strip widget, which may delete them first. Their
        // pointers are then null and the delete does nothing.
        for (auto& b : buttons_) delete b.data();
    }

    // The buttons follow the pages in place: a button whose page went is removed, one whose
    // page moved is moved with it (its pop-up keeps the view), a new page gets a new button.
    void Sync() override {
        std::vector<TViewComponent*> pages;
        for (int i = 0; i < frame_.PageCount(); ++i) pages.push_back(frame_.Page(i));
        std::vector<TViewComponent*> current;
        // This list must run parallel to buttons_, because the ops below use its positions as
        // indexes into buttons_. A button without a view still takes a place, as nullptr.
        for (std::size_t i = 0; i < buttons_.size(); ++i) current.push_back(ViewOf(i));
        struct Ops {
            PopupButtonStrip& strip;
            void remove(int i) { strip.Remove(static_cast<std::size_t>(i)); }
            void move(int from, int to) {
                auto& b = strip.buttons_;
                // The copy keeps the button reachable while its entry is out of the list. The
                // target index applies to the list after the erase.
                QPointer<TPopupPanelButton> moved = b[static_cast<std::size_t>(from)];
                b.erase(b.begin() + from);
                b.insert(b.begin() + to, moved);
            }
            void insert(int at, TViewComponent* view) {
                strip.buttons_.insert(strip.buttons_.begin() + at, strip.Create(view));
            }
        } ops{*this};
        SyncPageList(current, pages, ops);
        // Runs even when no page changed, so a new dock site or button size also takes effect
        // here.
        Layout();
    }

    void OpenPopup(const std::string& name) override {
        for (auto& b : buttons_)
            if (b && ViewName(b) == name) {
                b->ShowInstant();
                if (TPopupPanel* p = b->Popup()) {
                    // Focus goes to the page's view if that accepts it, otherwise to the pop-up
                    // itself, so that the keyboard ends up inside the pop-up either way.
                    QWidget* target = p->ActiveViewControl();
                    if (target && target->focusPolicy() != Qt::NoFocus)
                        target->setFocus(Qt::OtherFocusReason);
                    else
                        p->setFocus(Qt::OtherFocusReason);
                }
            }
    }
    void ClosePopups() override {
        for (auto& b : buttons_)
            if (b) b->HideInstant();
    }
    // An empty string means that no pop-up is open, or that the open one hosts no view.
    std::string OpenPopupName() const override {
        for (const auto& b : buttons_)
            if (b && b->State().Open()) return ViewName(b);
        return {};
    }
    // Stopping the timers comes after the hide, and FinishDrag must follow to start the watch
    // again.
    void PrepareForDrag() override {
        for (auto& b : buttons_)
            if (b) {
                b->HideInstant();
                b->StopTimers();
            }
    }
    void FinishDrag() override {
        for (auto& b : buttons_)
            if (b) b->StartWatch();
    }
    void RepositionPopups() override {
        for (auto& b : buttons_)
            if (b) b->RepositionPopup();
    }
    // The position is in the coordinates of the strip's parent, hence the translation by the
    // strip's own position. The result is the first button whose far edge is not before the
    // pointer. In a row of buttons covering x 2 to 61 and 62 to 101, x = 61 gives 0, x = 62 gives
    // 1 and x = 102 gives 2. It is -1 when there are no buttons or the pointer is beside the row
    // or column.
    int InsertionIndexAt(QPoint local) const override {
        const bool column = Column();
        int index = 0;
        QRect all;
        for (const auto& b : buttons_)
            if (b) all |= b->geometry().translated(strip_->pos());
        if (all.isEmpty()) return -1;
        if (column ? local.x() < all.left() || local.x() > all.right()
                   : local.y() < all.top() || local.y() > all.bottom())
            return -1;
        for (const auto& b : buttons_) {
            if (!b) continue;
            const QRect g = b->geometry().translated(strip_->pos());
            if (column ? g.bottom() >= local.y() : g.right() >= local.x()) return index;
            ++index;
        }
        return index;
    }
    // Gives the point just after button index - 1, or at the start of the first button for index
    // 0, on the side of the buttons that faces away from the dock edge. With a first button
    // covering x 2 to 61, index 1 in a row gives x = 62.
    QPoint InsertionPoint(int index) const override {
        const std::int32_t site = frame_.Layout().FrameDockSite;
        const bool column = Column();
        QRect all;
        for (const auto& b : buttons_)
            if (b) all |= b->geometry().translated(strip_->pos());
        const auto edge = [&](int i) -> QRect {
            return i >= 0 && i < static_cast<int>(buttons_.size()) && buttons_[i]
                       ? buttons_[i]->geometry().translated(strip_->pos())
                       : QRect();
        };
        if (column) {
            // QRect::bottom() is the last row inside the rectangle, so the next button starts one
            // pixel further.
            const int y = index <= 0 ? edge(0).top() : edge(index - 1).bottom() + 1;
            return {site == dsLeft ? all.right() + 1 : all.left(), y};
        }
        const int x = index <= 0 ? edge(0).left() : edge(index - 1).right() + 1;
        return {x, site == dsTop ? all.bottom() + 1 : all.top()};
    }

private:
    [[nodiscard]] bool Column() const {
        const std::int32_t site = frame_.Layout().FrameDockSite;
        return site == dsLeft || site == dsRight;
    }
    TViewComponent* ViewOf(std::size_t i) const {
        const auto& b = buttons_[i];
        return b && b->Popup() ? qobject_cast<TViewComponent*>(b->Popup()->ActiveViewControl())
                               : nullptr;
    }
    static std::string ViewName(const QPointer<TPopupPanelButton>& b) {
        auto* v = b && b->Popup() ? qobject_cast<TViewComponent*>(b->Popup()->ActiveViewControl())
                                  : nullptr;
        return v ? v->ViewName() : std::string();
    }
    // The entry leaves the list before the button is taken down, so anything that walks buttons_
    // meanwhile no longer meets it. The view is detached before the delete because it belongs to
    // the page and must outlive the pop-up.
    void Remove(std::size_t i) {
        QPointer<TPopupPanelButton> b = buttons_[i];
        buttons_.erase(buttons_.begin() + static_cast<std::ptrdiff_t>(i));
        if (b) {
            b->HideInstant();
            if (b->Popup()) b->Popup()->DetachView();
            delete b.data();
        }
    }
    QPointer<TPopupPanelButton> Create(TViewComponent* view) {
        auto* b = new TPopupPanelButton(strip_, timers_, preferences_);
        b->setObjectName("EdgeButton");
        b->SetupButton(frame_.OwnerWindow(), view, QString::fromStdString(view->Caption()),
                       frame_.Layout().FrameDockSite);
        // Bounds are asked of the frame on each call and not stored, so they follow its current
        // layout. An empty rectangle becomes nullopt, which callers read as nothing to use.
        b->onGetPopupBounds = [this]() -> std::optional<QRect> {
            const QRect r = frame_.GetPopupBounds();
            if (r.isEmpty()) return std::nullopt;
            return r;
        };
        b->onGetPopupClipRect = [this]() -> std::optional<QRect> {
            const QRect r = frame_.GetPopupClipRect();
            if (r.isEmpty()) return std::nullopt;
            return r;
        };
        QPointer<TPopupPanelButton> self(b);
        TPopupPanel* popup = b->Popup();
        const std::string name = view->ViewName();
        QPointer<TPanelFrame> frame(&frame_);
        // The name is captured rather than the view, so the page can still be identified when the
        // timer fires.
        popup->onClose = [this, name] { PopupCloseClick(name); };
        popup->onPin = [frame, self, name] {
            if (self) self->HideInstant();
            // Hiding the pop-up can run other code, so the frame is tested only afterwards.
            if (!frame) return;
            frame->SetUnpinned(false);
            frame->SelectPanel(name);
            frame->setFocus(Qt::OtherFocusReason);
        };
        popup->onActivate = [frame, name] {
            if (frame) frame->SelectPanel(name);
        };
        popup->onCaptionMouseDown = [frame] {
            if (frame && frame->onBeginDrag) frame->onBeginDrag(*frame, true, QCursor::pos());
        };
        popup->onPaneList = [frame](QWidget*) {
            if (frame) frame->ShowPaneList();
        };
        popup->onContextMenu = [frame](QPoint screen) {
            if (frame) frame->ShowPageMenu(frame->ActivePageIndex(), screen);
        };
        b->show();
        return b;
    }
    // The close button's handler is still running: the pop-up and its button go once the close
    // timer fires. Every pop-up closed meanwhile goes with it.
    void PopupCloseClick(const std::string& name) {
        // A second click on the same pop-up before the timer fires adds no second entry.
        if (std::find(closing_.begin(), closing_.end(), name) == closing_.end())
            closing_.push_back(name);
        closeTimer_.SetEnabled(true);
    }
    void CloseTimerFired() {
        closeTimer_.SetEnabled(false);
        // Emptying the queue first means that a close requested during the loop goes into a fresh
        // batch, and the local list stays valid even if this strip is destroyed.
        const std::vector<std::string> names = std::exchange(closing_, {});
        QPointer<TPanelFrame> frame(&frame_);
        for (const std::string& name : names) {
            // Hiding a page may take the frame down, and this strip with it, so the frame is
            // checked before each name and no member is touched after it is gone.
            if (!frame) return;
            for (auto& b : buttons_)
                if (b && ViewName(b) == name) b->HideInstant();
            frame->HidePanelPage(name);
        }
    }
    // Places the buttons end to end without gaps. In a row, widths of 60 and 40 give x = 2 and x =
    // 62.
    void Layout() {
        int along = kFirst;
        const bool column = Column();
        for (auto& b : buttons_) {
            if (!b) continue;
            b->move(column ? QPoint(kFirst, along) : QPoint(along, kFirst));
            along += column ? b->height() : b->width();
        }
    }

    TPanelFrame& frame_;
    QPointer<QWidget> strip_;
    TimerService& timers_;
    std::function<docking::PopupPreferences()> preferences_;
    std::vector<QPointer<TPopupPanelButton>> buttons_;
    std::vector<std::string> closing_;
    // Declared last and so destroyed first, before the lists its callback uses.
    VclTimer closeTimer_;
};

}  // namespace

// The factory keeps a reference to the timers but copies the preferences function, and every strip
// gets its own copy.
PanelFrameStripFactory PopupButtonStrips(TimerService& timers,
                                         std::function<docking::PopupPreferences()> preferences) {
    return [&timers, preferences](TPanelFrame& frame, QWidget& strip) {
        return std::make_unique<PopupButtonStrip>(frame, strip, timers, preferences);
    };
}

}  // namespace qev
