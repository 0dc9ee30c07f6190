// The plain unpinned presentation of a panel frame: a captioned button per page along the strip
// and a pop-up over the window that shows the page while it is open.
#include <QFontMetrics>

#include "controls/buttons/XPButton.h"
#include "gui/widgets/panels/PanelFrame.h"
#include "gui/widgets/views/ViewComponent.h"

namespace qev {

namespace {

// Buttons cover pixels 2 to 25 across the strip: they start at kFirst and are 24 thick.
constexpr int kButtonThickness = 24;
constexpr int kFirst = 2;

// Buttons are matched to pages by position, not by name, and one pop-up widget is reused for
// whichever page is open. open_ holds that page's name and is empty while the pop-up is closed.
class EdgeButtonStrip final : public PanelFrameStrip {
public:
    EdgeButtonStrip(TPanelFrame& frame, QWidget& strip) : frame_(frame), strip_(strip) {}
    // The shown page is detached first, because deleting a QWidget deletes its children. If the
    // window has already destroyed the pop-up, the QPointer is null and the delete does nothing.
    ~EdgeButtonStrip() override {
        ClosePopups();
        delete popup_.data();
    }

    void Sync() override {
        const std::vector<std::string> names = frame_.PageNames();
        if (open_.size() && std::find(names.begin(), names.end(), open_) == names.end())
            ClosePopups();
        // Surplus buttons go from the end; the loop below then gives the remaining ones their new
        // captions and places.
        while (buttons_.size() > names.size()) {
            delete buttons_.back().data();
            buttons_.pop_back();
        }
        while (buttons_.size() < names.size()) {
            auto* b = new TXPButton(&strip_);
            b->setObjectName("EdgeButton");
            const std::size_t at = buttons_.size();
            // The lambda keeps the position and looks the name up at the click, so reordered pages
            // need no new connection. A click on the open page's button closes it.
            QObject::connect(b, &TXPButton::clicked, b, [this, at] {
                const std::string name = frame_.PageName(static_cast<int>(at));
                if (open_ == name)
                    ClosePopups();
                else
                    OpenPopup(name);
            });
            buttons_.emplace_back(b);
        }
        const bool column = Column();
        int along = kFirst;
        for (std::size_t i = 0; i < names.size(); ++i) {
            TXPButton* b = buttons_[i];
            const QString caption = QString::fromStdString(frame_.PageCaption(static_cast<int>(i)));
            b->SetCaption(caption);
            // The text width plus 12 pixels: a 40 pixel caption gives a button of 52, so the first
            // covers 2 to 53 and the next starts at 54.
            const int length = QFontMetrics(b->font()).horizontalAdvance(caption) + 12;
            if (column)
                b->setGeometry(kFirst, along, kButtonThickness, length);
            else
                b->setGeometry(along, kFirst, length, kButtonThickness);
            along += length;
            b->show();
        }
    }

    void OpenPopup(const std::string& name) override {
        const int index = [&] {
            const auto names = frame_.PageNames();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == name) return static_cast<int>(i);
            return -1;
        }();
        TViewComponent* view = frame_.Page(index);
        QWidget* window = frame_.OwnerWindow();
        if (!view || !window) return;
        // Comes after the checks, so a request for an unknown page leaves the open pop-up alone,
        // and before PlaceIn, so the former page is out of the shared pop-up.
        ClosePopups();
        if (!popup_) {
            popup_ = new QWidget(window);
            popup_->setObjectName("PanelPopup");
            popup_->setAutoFillBackground(true);
        }
        popup_->setGeometry(frame_.GetPopupBounds());
        view->PlaceIn(popup_);
        popup_->show();
        popup_->raise();
        open_ = name;
        view->setFocus();
    }

    void ClosePopups() override {
        if (open_.empty()) return;
        open_.clear();
        if (!popup_) return;
        for (QObject* child : popup_->children())
            if (auto* view = qobject_cast<TViewComponent*>(child)) view->DetachFromContainer();
        popup_->hide();
    }

    std::string OpenPopupName() const override { return open_; }

    void RepositionPopups() override {
        if (popup_ && !open_.empty()) popup_->setGeometry(frame_.GetPopupBounds());
    }

    // Takes a point in frame coordinates and returns -1 when it lies beside the row of buttons.
    // Otherwise it is the first button whose far edge is not before the point: with buttons at 2
    // to 53 and 54 to 105, 53 gives 0, 54 gives 1 and 106 gives 2, the end.
    int InsertionIndexAt(QPoint local) const override {
        const QPoint at = strip_.mapFrom(&frame_, local);
        const bool column = Column();
        if (column ? (at.x() < kFirst || at.x() >= kFirst + kButtonThickness)
                   : (at.y() < kFirst || at.y() >= kFirst + kButtonThickness))
            return -1;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const QRect r = buttons_[i]->geometry();
            if (column ? r.bottom() >= at.y() : r.right() >= at.x()) return static_cast<int>(i);
        }
        return static_cast<int>(buttons_.size());
    }

    // The reverse of InsertionIndexAt, in frame coordinates: index 1 after a button ending at 53
    // gives 54 along the strip, while index 0 or one past the end gives 2. Across the strip the
    // point lies on the buttons' inner side, 26 for left and top, 2 for right and bottom.
    QPoint InsertionPoint(int index) const override {
        const bool column = Column();
        int along = kFirst;
        if (index > 0 && index - 1 < static_cast<int>(buttons_.size())) {
            const QRect r = buttons_[static_cast<std::size_t>(index - 1)]->geometry();
            along = column ? r.bottom() + 1 : r.right() + 1;
        }
        const bars::DockingStyle style = frame_.Docking();
        QPoint p;
        if (column)
            p = QPoint(style == bars::DockingStyle::Left ? kFirst + kButtonThickness : kFirst,
                       along);
        else
            p = QPoint(along,
                       style == bars::DockingStyle::Top ? kFirst + kButtonThickness : kFirst);
        return frame_.mapFrom(&strip_, p);
    }

private:
    bool Column() const { return bars::IsVerticalDock(frame_.Docking()); }

    TPanelFrame& frame_;
    QWidget& strip_;
    std::vector<QPointer<TXPButton>> buttons_;
    QPointer<QWidget> popup_;
    std::string open_;
};

}  // namespace

std::unique_ptr<PanelFrameStrip> MakeEdgeButtonStrip(TPanelFrame& frame, QWidget& strip) {
    return std::make_unique<EdgeButtonStrip>(frame, strip);
}

}  // namespace qev
