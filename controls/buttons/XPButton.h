// A flat button with a one-pixel frame: hot while the pointer is over it, pressed while the left
// button is held on it, optionally staying down (CanBeDown toggles Down on every left release,
// also outside; clicked() only fires for a release over it). A glyph per state, the top-left
// pixel of each being its transparent colour.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

#include "rtl/SysColors.h"

namespace qev {

class TXPButton : public QWidget {
    Q_OBJECT
public:
    enum class TDrawState { Normal, Hot, Pressed, Held };

    explicit TXPButton(QWidget* parent = nullptr);

    QImage Bitmap, HotBitmap, PressedBitmap, DownBitmap, DarkBitmap, LightBitmap;
    bool CanBeDown = false;
    TColor DownColor = clBtnFace;
    TColor FrameColor = clWindowFrame;
    TColor HotColor = RGB(182, 189, 210);
    TColor HotFrameColor = RGB(10, 36, 106);
    TColor PressedColor = RGB(133, 146, 181);
    TColor Color = clBtnFace;
    TColor FontColor = clBtnText;

    // Replace the normal or pressed glyph and repaint (the others show at the next paint).
    void SetBitmap(const QImage& glyph);
    void SetPressedBitmap(const QImage& glyph);

    [[nodiscard]] bool Down() const { return down_; }
    void SetDown(bool down);
    [[nodiscard]] const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    [[nodiscard]] TDrawState State() const { return state_; }

    // While on, every state change lands in the held state; off: hot or normal again from where
    // the pointer is.
    void SetStayDown(bool value);
    // Hot when the pointer (at local, else at the cursor) is over the button, else normal.
    void UpdateMouseState(std::optional<QPoint> local = std::nullopt);
    // The status-bar look: colours derived from the button face.
    void UseFlatColors();

signals:
    void clicked();
    // 0 when the pointer enters, 1 when it leaves.
    void mouseHover(int state);

protected:
    virtual void DoMouseHover(int state);
    // Called with the client rectangle before the face is drawn; may draw an outer edge and
    // shrink r.
    virtual void PaintBorder(QPainter& painter, QRect& r);
    void SetMouseState(TDrawState state);
    [[nodiscard]] const QImage& ChosenGlyph() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Enter();
    void Leave();

    TDrawState state_ = TDrawState::Normal;
    bool stayDown_ = false;
    bool mouseDown_ = false;
    bool down_ = false;
    bool inside_ = false;
    QString caption_;
};

// The arrow strips of the scroll box, 11 pixels high, hidden until the box needs them.
class TXPScrollUpButton : public TXPButton {
    Q_OBJECT
public:
    explicit TXPScrollUpButton(QWidget* parent = nullptr);

protected:
    void PaintBorder(QPainter& painter, QRect& r) override;
};

class TXPScrollDownButton : public TXPButton {
    Q_OBJECT
public:
    explicit TXPScrollDownButton(QWidget* parent = nullptr);

protected:
    void PaintBorder(QPainter& painter, QRect& r) override;
};

}  // namespace qev
