#include "gui/widgets/popuppanel/PopupButtonStrip.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/popuppanel/PopupPanel.h"
#include "gui/widgets/popuppanel/PopupPanelButton.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

namespace {

constexpr int kFirst = 2;
// The pop-up's close button acts once its own click handler has finished.
constexpr int kCloseDelayMs = 50;

class PopupButtonStrip final : public PanelFrameStrip {
public:
    PopupButtonStrip(TPanelFrame& frame, QWidget& strip, TimerService& timers,
                     std::function<docking::PopupPreferences()> preferences)
        : frame_(frame), strip_(&strip), timers_(timers), preferences_(std::move(preferences)) {}
    ~PopupButtonStrip() override {
        for (auto& b : buttons_) delete b.data();
    }

    // The buttons follow the pages: a button whose view is a later page stays and the present
    // page gets a new button before it; one whose view is no later page goes.
    void Sync() override {
        std::vector<TViewComponent*> pages;
        for (int i = 0; i < frame_.PageCount(); ++i) pages.push_back(frame_.Page(i));
        std::size_t b = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (;;) {
                if (b == buttons_.size()) {
                    buttons_.push_back(Create(pages[p]));
                    break;
                }
                TViewComponent* view = ViewOf(b);
                if (view == pages[p]) break;
                if (std::find(pages.begin() + static_cast<std::ptrdiff_t>(p) + 1, pages.end(),
                              view) != pages.end()) {
                    buttons_.insert(buttons_.begin() + static_cast<std::ptrdiff_t>(b),
                                    Create(pages[p]));
                    break;
                }
                Remove(b);
            }
            ++b;
        }
        while (buttons_.size() > pages.size()) Remove(buttons_.size() - 1);
        Layout();
    }

    void OpenPopup(const std::string& name) override {
        for (auto& b : buttons_)
            if (b && ViewName(b) == name) {
                b->ShowInstant();
                if (TPopupPanel* p = b->Popup()) {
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
    std::string OpenPopupName() const override {
        for (const auto& b : buttons_)
            if (b && b->State().Open()) return ViewName(b);
        return {};
    }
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
        popup->onClose = [frame, self, name] {
            QTimer::singleShot(kCloseDelayMs, frame, [frame, self, name] {
                if (self) self->HideInstant();
                if (frame) frame->HidePanelPage(name);
            });
        };
        popup->onPin = [frame, self, name] {
            if (self) self->HideInstant();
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
};

}  // namespace

PanelFrameStripFactory PopupButtonStrips(TimerService& timers,
                                         std::function<docking::PopupPreferences()> preferences) {
    return [&timers, preferences](TPanelFrame& frame, QWidget& strip) {
        return std::make_unique<PopupButtonStrip>(frame, strip, timers, preferences);
    };
}

}  // namespace qev
