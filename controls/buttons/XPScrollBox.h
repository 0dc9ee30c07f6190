// A container without scroll bars: while the pointer rests on the arrow strip at its top or
// bottom edge, a timer moves its children by ScrollDelta pixels per tick. The strips are
// siblings lying over the box. Scrolling stops at either end of the content (the timer stops
// there too), so the content never runs past its first or last row.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qev {

class TXPScrollDownButton;
class TXPScrollUpButton;

class TXPScrollBox : public QWidget {
    Q_OBJECT
public:
    explicit TXPScrollBox(QWidget* parent = nullptr);
    ~TXPScrollBox() override;

    unsigned ScrollDelta = 1;  // pixels per step
    [[nodiscard]] unsigned ScrollDelay() const { return static_cast<unsigned>(timer_.interval()); }
    void SetScrollDelay(unsigned ms) { timer_.setInterval(static_cast<int>(ms)); }

    // Up strip while scrolled down, down strip while children reach below the client area.
    void UpdateScrollButtons();
    void ResetScroll();
    // Re-runs what follows an alignment of the children: the strips shown and placed.
    void Realign();
    [[nodiscard]] int ScrollOffset() const { return offset_; }

    [[nodiscard]] TXPScrollUpButton* UpButton() const { return up_; }
    [[nodiscard]] TXPScrollDownButton* DownButton() const { return down_; }
    [[nodiscard]] QTimer& ScrollTimer() { return timer_; }
    // One step of the running scroll (what a timer tick does).
    void ScrollStep();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Direction { Up, Down };
    void PlaceButtons();
    void Start(Direction direction);
    [[nodiscard]] int ContentBottom() const;

    QPointer<TXPScrollUpButton> up_;
    QPointer<TXPScrollDownButton> down_;
    QTimer timer_;
    Direction direction_ = Direction::Down;
    int offset_ = 0;
    bool realigning_ = false;
};

}  // namespace qev
