// The pop-up panel of an unpinned frame's page: a caption bar with its pane-list, pin and close
// buttons over the page's view, a grip on the inner edge that changes its depth, and the
// snapshot that stands in for the live contents while it slides. Its parent is the document
// window; it lies over the document area next to the frame's strip. The view is never owned:
// the pop-up gives it back (hidden, without parent) before it goes.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "controls/buttons/XPPanels.h"
#include "gui/widgets/panels/AbstractPanelFrame.h"

namespace qev {

class TXPButton;
class TXPScrollBox;
class TPopupPanel;

// The grip: a 4-pixel gradient strip; dragging it moves a hatched bar through the clip
// rectangle and, unless Escape cancels, changes the pop-up's depth by the distance moved.
class TPopupPanelResizer final : public TXPGradientPanel {
    Q_OBJECT
public:
    TPopupPanelResizer(TPopupPanel& popup, std::int32_t site);
    [[nodiscard]] bool Vertical() const;
    // The clip rectangle (screen); without it the grip does nothing.
    std::function<std::optional<QRect>()> onGetClipRect;
    // The distance the grip moved along its axis (not called for 0 or a cancelled drag).
    std::function<void(int delta)> onResized;
    // The hatched bar while a drag runs (nullptr otherwise; for tests).
    [[nodiscard]] const QWidget* Bar() const { return bar_.data(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TPopupPanel& popup_;
    std::int32_t site_;
    QPointer<QWidget> bar_;
};

// Shows the snapshot from its edge at the strip, so the contents slide out from under it.
class TPopupBitmapPanel final : public QWidget {
    Q_OBJECT
public:
    TPopupBitmapPanel(QWidget* parent, std::int32_t site);
    QImage Bitmap;
    // Where in the bitmap the panel's top-left pixel comes from.
    [[nodiscard]] QPoint SourceOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t site_;
};

// A panel frame of its own for the focus: the window manager gives it the active look while the
// focus is inside it, as it does for the frames.
class TPopupPanel final : public TAbstractPanelFrame {
    Q_OBJECT
public:
    explicit TPopupPanel(QWidget* window);
    ~TPopupPanel() override;

    // The view becomes the page shown; the grip goes to the edge away from the strip.
    void AttachView(QWidget* view, const QString& caption, std::int32_t site);
    // The view is hidden and loses its parent.
    void DetachView();
    // The hosted view.
    [[nodiscard]] QWidget* ActiveViewControl() const override { return view_.data(); }
    // Caption and buttons in the active or inactive colours; left as they are while the window
    // is not the active window.
    void UpdateActiveLook() override;
    // The view shown inside the scroll box, as the page to show.
    void PrepareView();

    void TakeSnapshot(QSize size);
    void ShowLive(bool live);

    [[nodiscard]] QWidget* MainPanel() const { return mainPanel_; }
    [[nodiscard]] TXPPanel* CaptionPanel() const { return caption_; }
    [[nodiscard]] TXPButton* PaneListButton() const { return paneList_; }
    [[nodiscard]] TXPButton* PinButton() const { return pin_; }
    [[nodiscard]] TXPButton* CloseButton() const { return close_; }
    [[nodiscard]] TPopupPanelResizer* Resizer() const { return resizer_.data(); }
    [[nodiscard]] TPopupBitmapPanel* SnapshotPanel() const { return snapshot_.data(); }

    // Events for the frame.
    std::function<void()> onClose;
    std::function<void()> onPin;
    std::function<void()> onActivate;
    std::function<void()> onCaptionMouseDown;
    std::function<void(QWidget* button)> onPaneList;
    std::function<void(QPoint screen)> onContextMenu;
    // The size changed (not by a slide: the owner decides).
    std::function<void(QRect geometry)> onResized;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WatchPresses(QObject* object);
    void LayoutChildren();

    QWidget* mainPanel_;
    QWidget* captionBar_;
    TXPPanel* caption_;
    TXPButton* paneList_;
    TXPButton* pin_;
    TXPButton* close_;
    TXPScrollBox* scrollBox_;
    QPointer<QWidget> view_;
    QPointer<TPopupPanelResizer> resizer_;
    QPointer<TPopupBitmapPanel> snapshot_;
    std::int32_t site_ = 0;
};

}  // namespace qev
