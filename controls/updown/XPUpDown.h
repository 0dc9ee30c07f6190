// Two flat arrow buttons, side by side (the up button left, arrow pointing left) or stacked, with
// hot and pressed looks. A held button repeats after 500 ms and then every 100 ms; a release
// inside the control steps once more for the button it lands on.
#pragma once

#include <QTimer>
#include <QWidget>

#include "rtl/SysColors.h"

namespace qev {

enum TUpDownKind { udkHorizontal, udkVertical };

// What a parent edit offers its up-down: the spin edit steps its value through it.
class IUpDownTarget {
public:
    [[nodiscard]] virtual bool StepBlocked() const = 0;  // read-only
    virtual void StepBy(int direction) = 0;              // +1 up, -1 down
protected:
    ~IUpDownTarget() = default;
};

class TXPUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TXPUpDown(QWidget* parent = nullptr, IUpDownTarget* target = nullptr);

    [[nodiscard]] TUpDownKind Kind() const { return kind_; }
    // 32 x 16 side by side, 16 x 32 stacked; the position stays.
    void SetKind(TUpDownKind kind);
    void SetUpEnabled(bool value);
    void SetDownEnabled(bool value);
    [[nodiscard]] bool UpEnabled() const { return upEnabled_; }
    [[nodiscard]] bool DownEnabled() const { return downEnabled_; }

    [[nodiscard]] QRect GetUpRect() const;
    [[nodiscard]] QRect GetMiddleRect() const;
    [[nodiscard]] QRect GetDownRect() const;

    void StepUp();
    void StepDown();

    [[nodiscard]] QTimer& RepeatTimer() { return timer_; }
    // What a tick of the repeat timer does.
    void RepeatTick();
    [[nodiscard]] bool UpHot() const { return upHot_; }
    [[nodiscard]] bool UpPressed() const { return upPressed_; }
    [[nodiscard]] bool DownHot() const { return downHot_; }
    [[nodiscard]] bool DownPressed() const { return downPressed_; }

signals:
    void upClick();
    void downClick();

protected:
    virtual void UpClick();
    virtual void DownClick();
    virtual void DrawArrow(QPainter& p, const QRect& r, TColor color, bool isUp);
    virtual void DrawButton(QPainter& p, const QRect& r, bool pressed, bool hot, bool isUp);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void HotTrack(QPoint at);

    IUpDownTarget* target_;
    TUpDownKind kind_ = udkHorizontal;
    bool upEnabled_ = true, downEnabled_ = true;
    bool upHot_ = false, upPressed_ = false, downHot_ = false, downPressed_ = false;
    bool mouseInside_ = false, leftDown_ = false, pressOnUp_ = false;
    QTimer timer_;
};

}  // namespace qev
