/*
 * Builds and runs the pop-up that hosts one page's view: caption bar, scroll box, resize grip and
 * sliding snapshot. AttachView puts a view in and rebuilds the grip and snapshot for the dock
 * site, LayoutChildren places everything on each resize, and DetachView must give the view back
 * before the pop-up is deleted. An event filter on the pop-up and its descendants sees each mouse
 * press first, activates the pop-up and then handles caption and pane-list presses. Results leave
 * through the callbacks, which the button and strip code fills in.
 */
#include "gui/widgets/popuppanel/PopupPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/buttons/XPButton.h"
#include "controls/buttons/XPScrollBox.h"
#include "gui/model/layout/LayoutItems.h"
#include "platform/modal/ModalTracker.h"
#include "rtl/SysColors.h"
#include "rtl/dialogs/Rt_forms.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

constexpr int kResizerThickness = 4;
constexpr int kCaptionBarHeight = 16;
constexpr int kHeaderButton = 16;
constexpr TColor kPinDownColor = RGB(212, 213, 216);

// The hatched bar that follows the grip, a child of the document window above everything.
class HatchBar final : public QWidget {
public:
    explicit HatchBar(QWidget* parent) : QWidget(parent) {
        // The bar lies under the pointer during a drag, so it must let mouse events through to
        // what is beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The pattern brush paints only its black dots, so the white has to go down first to fill
        // the gaps.
        p.fillRect(rect(), Qt::white);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

// Moves the bar along one axis while the tracker runs; along the other axis the bar spans the clip
// rectangle.
class ResizeTrack final : public TrackClient {
public:
    ResizeTrack(QWidget& bar, bool vertical, int offset, const QRect& clip)
        : bar_(bar), vertical_(vertical), offset_(offset), clip_(clip) {}
    // Takes a screen position. The offset is where the grip was pressed, so the bar keeps that
    // place under the pointer: a press at screen x 300, 1 pixel into the grip, puts the bar's left
    // edge at 299. The rectangle is then mapped to the parent's coordinates, keeping its size.
    void Place(QPoint screen) {
        QWidget* parent = bar_.parentWidget();
        QRect r = vertical_
                      ? QRect(screen.x() - offset_, clip_.top(), kResizerThickness, clip_.height())
                      : QRect(clip_.left(), screen.y() - offset_, clip_.width(), kResizerThickness);
        r.moveTopLeft(parent->mapFromGlobal(r.topLeft()));
        bar_.setGeometry(r);
        bar_.raise();
        bar_.show();
    }
    void Moved(QPoint screen, Qt::KeyboardModifiers) override {
        const int axis = vertical_ ? screen.x() : screen.y();
        // Movement across the drag axis changes nothing, so it is dropped without a repaint.
        if (axis == last_) return;
        last_ = axis;
        Place(screen);
    }
    // Last axis position shown. The caller sets it to the start point before tracking, so a first
    // move that stays on that position is ignored.
    int last_ = 0;

private:
    QWidget& bar_;
    bool vertical_;
    int offset_;
    QRect clip_;
};

}  // namespace

// The grip is a child of the main panel, so it is rendered into the snapshot along with the rest.
TPopupPanelResizer::TPopupPanelResizer(TPopupPanel& popup, std::int32_t site)
    : TXPGradientPanel(popup.MainPanel()), popup_(popup), site_(site) {
    TColor begin = clBtnFace, end = clBtnShadow;
    GetXPGradientColors(begin, end);
    SetBeginColor(begin);
    SetEndColor(end);
    SetGradientStyle(gsTopToBottom);
    setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool TPopupPanelResizer::Vertical() const { return site_ == dsLeft || site_ == dsRight; }

// The whole drag runs inside this handler: Run comes back only when the drag has ended. The press
// is ignored for other buttons, without a clip rectangle or while another modal tracker is active.
void TPopupPanelResizer::mousePressEvent(QMouseEvent* event) {
    TXPGradientPanel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !onGetClipRect || ModalTracker::Active()) return;
    const std::optional<QRect> clip = onGetClipRect();
    if (!clip) return;
    QWidget* window = popup_.parentWidget() ? popup_.parentWidget() : &popup_;
    const QPoint start = event->globalPosition().toPoint();
    const QPoint local = event->position().toPoint();
    const bool vertical = Vertical();
    // Parented to the window and not to the pop-up, so the bar can be drawn beyond the pop-up's
    // edges.
    auto* bar = new HatchBar(window);
    bar_ = bar;
    ResizeTrack track(*bar, vertical, vertical ? local.x() : local.y(), *clip);
    track.last_ = vertical ? start.x() : start.y();
    track.Place(start);
    ModalTracker tracker;
    QPointer<TPopupPanelResizer> self(this);
    const TrackResult r = tracker.Run(*this, track, start, &popup_, *clip);
    // Deleting the bar also clears bar_, so Bar() reads nullptr again before onResized runs.
    delete bar;
    // The grip may have been deleted while tracking ran, since AttachView replaces it, so no
    // member may be used before this test.
    if (!self) return;
    update();
    if (r.end != TrackEnd::Released) return;
    // The distance is signed in screen direction: from x 300 to 340 gives 40, and back to 280
    // gives -20. The receiver has to know which side the grip is on.
    const int delta = vertical ? r.screen.x() - start.x() : r.screen.y() - start.y();
    if (delta != 0 && onResized) onResized(delta);
}

TPopupBitmapPanel::TPopupBitmapPanel(QWidget* parent, std::int32_t site)
    : QWidget(parent), site_(site) {
    // Qt does not clear the background first, which avoids flicker while the panel changes size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

// With a 300-pixel-wide bitmap and the panel slid out to 100 at the left site, the offset is 200,
// so the bitmap's right-hand 100 columns show. At the right and bottom sites the bitmap's start is
// shown.
QPoint TPopupBitmapPanel::SourceOffset() const {
    if (site_ == dsLeft) return {Bitmap.width() - width(), 0};
    if (site_ == dsTop) return {0, Bitmap.height() - height()};
    return {0, 0};
}

void TPopupBitmapPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), Bitmap, QRect(SourceOffset(), size()));
}

TPopupPanel::TPopupPanel(QWidget* window)
    : TAbstractPanelFrame(window),
      mainPanel_(new QWidget(this)),
      captionBar_(new QWidget(mainPanel_)),
      caption_(new TXPPanel(captionBar_)),
      paneList_(new TXPButton(captionBar_)),
      pin_(new TXPButton(captionBar_)),
      close_(new TXPButton(captionBar_)),
      scrollBox_(new TXPScrollBox(mainPanel_)) {
    setObjectName("PopupPanel");
    caption_->setObjectName("pnlCaption");
    paneList_->setObjectName("PopupPaneListButton");
    pin_->setObjectName("PopupPinButton");
    close_->setObjectName("PopupCloseButton");
    hide();
    resize(295, 505);
    setAutoFillBackground(true);
    caption_->SetDrawLines(false);
    caption_->SetShowTab(false);
    QFont f("Tahoma");
    f.setPixelSize(11);
    f.setBold(true);
    caption_->setFont(f);
    caption_->FontColor = clCaptionText;
    caption_->Color = clActiveCaption;
    for (TXPButton* b : {paneList_, pin_, close_}) {
        b->resize(kHeaderButton, kHeaderButton);
        b->Color = b->FrameColor = b->HotFrameColor = clActiveCaption;
    }
    paneList_->PressedColor = clBtnFace;
    paneList_->setToolTip("Panes");
    pin_->DownColor = kPinDownColor;
    pin_->setToolTip("Pin");
    close_->setToolTip("Close");
    scrollBox_->ScrollDelta = 5;
    // Close and pin act on a completed click, while the pane-list button is handled on the press
    // in eventFilter.
    connect(close_, &TXPButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    connect(pin_, &TXPButton::clicked, this, [this] {
        if (onPin) onPin();
    });
    // Comes last so that the walk finds the children created above.
    WatchPresses(this);
}

// Without this the view, a child of the scroll box, would be deleted together with the pop-up.
TPopupPanel::~TPopupPanel() { DetachView(); }

// Covers the object and all its widget descendants. Qt keeps one registration per filter object,
// so watching a widget again does not deliver its events twice.
void TPopupPanel::WatchPresses(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) WatchPresses(child);
}

void TPopupPanel::AttachView(QWidget* view, const QString& caption, std::int32_t site) {
    site_ = site;
    view_ = view;
    caption_->SetCaption(caption);
    if (view) {
        view->setParent(scrollBox_);
        WatchPresses(view);
        // setParent hides a widget, so it has to be shown again.
        view->show();
    }
    // The grip and snapshot depend on the site and are rebuilt on every call. Callbacks set on the
    // old grip go with it, so the caller must set them again after this call.
    delete resizer_.data();
    resizer_ = new TPopupPanelResizer(*this, site);
    delete snapshot_.data();
    snapshot_ = new TPopupBitmapPanel(this, site);
    LayoutChildren();
    UpdateActiveLook();
}

// Does nothing when no view is attached, so the destructor may follow an earlier call.
void TPopupPanel::DetachView() {
    if (!view_) return;
    view_->removeEventFilter(this);
    view_->hide();
    view_->setParent(nullptr);
    view_ = nullptr;
}

void TPopupPanel::UpdateActiveLook() {
    if (QApplication::activeWindow() != window()) return;
    const TColor color = CaptionColor();
    const TColor gradient = CaptionGradientColor();
    caption_->Color = color;
    caption_->update();
    for (TXPButton* b : {paneList_, pin_, close_}) {
        // This also replaces the pin's own down colour from the constructor.
        b->Color = b->FrameColor = b->HotFrameColor = b->DownColor = color;
        b->HotColor = b->PressedColor = gradient;
        b->update();
    }
}

// Restores the view if it was moved to another parent or hidden since the last slide.
void TPopupPanel::PrepareView() {
    if (!view_) return;
    if (view_->parentWidget() != scrollBox_) view_->setParent(scrollBox_);
    view_->setGeometry(scrollBox_->rect());
    view_->show();
}

// Renders the main panel at the full target size, even when the pop-up is currently smaller, and
// then restores the old size. An empty size still yields a 1 by 1 image.
void TPopupPanel::TakeSnapshot(QSize size) {
    if (!snapshot_) return;
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().window().color());
    const QSize old = this->size();
    const bool sizing = old != size;
    if (sizing) resize(size);
    // Qt postpones the resize event of a hidden widget until it is shown, so the children are laid
    // out here directly.
    LayoutChildren();
    mainPanel_->ensurePolished();
    // Delivers pending layout requests now, otherwise the image could show the children at
    // outdated positions.
    QCoreApplication::sendPostedEvents(mainPanel_, QEvent::LayoutRequest);
    mainPanel_->render(&image, mainPanel_->pos(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (sizing) resize(old);
    snapshot_->Bitmap = image;
}

void TPopupPanel::ShowLive(bool live) {
    mainPanel_->setVisible(live);
    if (snapshot_) {
        snapshot_->setVisible(!live);
        // The snapshot and the main panel are siblings over the same area, so the snapshot must be
        // on top.
        if (!live) snapshot_->raise();
    }
}

// The grip takes 4 pixels from the edge away from the strip and the rest goes to the caption bar
// and scroll box. For the left site at 295 by 505, the grip covers x 291 to 294, the content is
// 291 wide, the caption gets 291 - 48 = 243 and the scroll box is 505 - 16 = 489 high.
void TPopupPanel::LayoutChildren() {
    const QRect all = rect();
    mainPanel_->setGeometry(all);
    if (snapshot_) snapshot_->setGeometry(all);
    QRect content(QPoint(0, 0), all.size());
    if (resizer_) {
        QRect g;
        switch (site_) {
            case dsLeft:
                g = QRect(content.right() - kResizerThickness + 1, 0, kResizerThickness,
                          content.height());
                content.setRight(g.left() - 1);
                break;
            case dsTop:
                g = QRect(0, content.bottom() - kResizerThickness + 1, content.width(),
                          kResizerThickness);
                content.setBottom(g.top() - 1);
                break;
            case dsRight:
                g = QRect(0, 0, kResizerThickness, content.height());
                content.setLeft(kResizerThickness);
                break;
            // The bottom site, and any value not listed above, has its grip along the top.
            default:
                g = QRect(0, 0, content.width(), kResizerThickness);
                content.setTop(kResizerThickness);
                break;
        }
        resizer_->setGeometry(g);
    }
    captionBar_->setGeometry(content.left(), content.top(), content.width(), kCaptionBarHeight);
    const int w = captionBar_->width();
    close_->move(w - kHeaderButton, 0);
    pin_->move(w - 2 * kHeaderButton, 0);
    paneList_->move(w - 3 * kHeaderButton, 0);
    caption_->setGeometry(0, 0, std::max(0, w - 3 * kHeaderButton), kCaptionBarHeight);
    scrollBox_->setGeometry(content.left(), content.top() + kCaptionBarHeight, content.width(),
                            std::max(0, content.height() - kCaptionBarHeight));
    if (view_ && view_->parentWidget() == scrollBox_) view_->setGeometry(scrollBox_->rect());
}

void TPopupPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Children are placed before the report, so the listener sees a finished layout.
    LayoutChildren();
    if (onResized) onResized(geometry());
}

// Returns false in every case, so the pressed widget still gets its event after the work done
// here.
bool TPopupPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* ce = static_cast<QChildEvent*>(event);
        // Widgets added later, such as controls a view creates on demand, are watched from here
        // on.
        if (ce->child()->isWidgetType()) WatchPresses(ce->child());
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    // A press anywhere inside activates the pop-up first: it takes the focus and tells the
    // frame, which selects the page.
    if (!IsActive()) {
        // A pressed control inside the view keeps the focus if it accepts it; for anything else
        // the pop-up takes it.
        QWidget* target = view_ && (widget == view_ || view_->isAncestorOf(widget)) &&
                                  widget->focusPolicy() != Qt::NoFocus
                              ? widget
                              : this;
        setFocusPolicy(Qt::StrongFocus);
        target->setFocus(Qt::MouseFocusReason);
        if (onActivate) onActivate();
        UpdateActiveLook();
    }
    // Runs after the activation above, so the page has been reported as active before a drag or
    // menu starts.
    if (widget == caption_) {
        if (me->button() == Qt::LeftButton) {
            if (onCaptionMouseDown) onCaptionMouseDown();
        } else if (me->button() == Qt::RightButton) {
            if (onContextMenu) onContextMenu(me->globalPosition().toPoint());
        }
    } else if (widget == paneList_ && me->button() == Qt::LeftButton) {
        if (onPaneList) onPaneList(paneList_);
    }
    return false;
}

}  // namespace qev
