// A flat single-line edit that draws and edits its own text (caret, selection, horizontal
// scrolling, clipboard, blank-separated words), and an integer spin edit on it with an up-down at
// its right edge.
#pragma once

#include <QTimer>
#include <QWidget>

#include "controls/edits/EditModel.h"
#include "controls/updown/XPUpDown.h"
#include "rtl/SysColors.h"

namespace qev {

class TCustomXPEdit;

class TXPEditColors {
public:
    explicit TXPEditColors(TCustomXPEdit* owner) : owner_(owner) {}
    void Assign(const TXPEditColors& other);
    [[nodiscard]] TColor Color() const { return color_; }
    [[nodiscard]] TColor FrameColor() const { return frame_; }
    [[nodiscard]] TColor DisabledDarkColor() const { return dark_; }
    [[nodiscard]] TColor DisabledLightColor() const { return light_; }
    void SetColor(TColor c);
    void SetFrameColor(TColor c);
    void SetDisabledDarkColor(TColor c);
    void SetDisabledLightColor(TColor c);

private:
    TCustomXPEdit* owner_;
    TColor color_ = clWindow, frame_ = RGB(127, 157, 185), dark_ = RGB(172, 168, 153),
           light_ = RGB(236, 233, 216);
};

class TCustomXPEdit : public QWidget {
    Q_OBJECT
public:
    explicit TCustomXPEdit(QWidget* parent = nullptr);

    [[nodiscard]] QString Text() const { return model_.Text(); }
    // Text set from outside: scrolled to its start, caret at the end; changed() fires.
    void SetText(const QString& text);
    [[nodiscard]] TEditModel& Model() { return model_; }
    [[nodiscard]] const TEditModel& Model() const { return model_; }
    [[nodiscard]] TXPEditColors& Colors() { return colors_; }
    [[nodiscard]] int FirstVisible() const { return firstVisible_; }

    bool AutoSelect = true;
    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent = true;
    TColor FontColor = clHotLight;

    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();
    // The character index under client x (a click on a character's right half lands after it).
    [[nodiscard]] int CharAtX(int x) const;

signals:
    void changed();

protected:
    virtual void GetEditRect(QRect& r) const;
    // Typed characters pass here first; false drops the character.
    virtual bool AcceptChar(QChar c);
    // After every change of the text, typed or not.
    virtual void TextChanged();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    void MoveCaret(int position, bool extend);
    void Edited(bool changedText);

private:
    [[nodiscard]] int UsableWidth() const;
    [[nodiscard]] int TextWidth(int from, int to) const;
    [[nodiscard]] int FullCount(int first) const;
    [[nodiscard]] int FirstFitting(int position) const;
    void ScrollToCaret();
    void FitHeight();

    TEditModel model_;
    TXPEditColors colors_;
    int firstVisible_ = 0;
    bool mouseSelecting_ = false;
    bool autoSize_ = true;
    bool caretOn_ = true;
    QTimer blink_;
};

// An integer edit. Typing only cuts a number of zero or more down to MaxValue (so 50 can be typed
// in 10 .. 100, and -50 in -100 .. -10); the value is brought into range when editing ends (focus
// leaves, Enter) and on every step. MinValue equal to MaxValue: no limit.
class TXPSpinEdit : public TCustomXPEdit, private IUpDownTarget {
    Q_OBJECT
public:
    explicit TXPSpinEdit(QWidget* parent = nullptr);

    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;
    bool EditorEnabled = true;

    // The trimmed text as an integer; MinValue when it is not one.
    [[nodiscard]] int Value() const;
    void SetValue(int value);
    [[nodiscard]] bool IsValidChar(QChar key) const;
    [[nodiscard]] TXPUpDown* UpDown() const { return upDown_; }

protected:
    void GetEditRect(QRect& r) const override;
    bool AcceptChar(QChar c) override;
    void TextChanged() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool StepBlocked() const override { return Model().ReadOnly; }
    void StepBy(int direction) override;
    [[nodiscard]] long long Limited(long long v, bool lowerToo) const;
    void FinishEditing();

    TXPUpDown* upDown_;
    bool limiting_ = false;
};

}  // namespace qev
