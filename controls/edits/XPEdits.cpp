/*
 * Draws and drives a single-line edit whose text, caret and selection live in a model, and builds
 * a number edit with step buttons on top of it. Keys, input methods and the mouse change the
 * model, after which the view scrolls to the caret and repaints. Changes to the text also run
 * through TextChanged and then emit changed(). The number edit hooks in there to limit what is
 * typed, narrows the text area to make room for its buttons, and applies its full range when
 * editing ends or a step is made.
 */
#include "controls/edits/XPEdits.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

#include "controls/utils/GdiPaint.h"
#include "controls/utils/XPUtils.h"

namespace qev {

namespace {

// The two border pixels plus the one pixel by which paintEvent insets the edit rectangle; painting
// and CharAtX must both start from it.
constexpr int kTextLeft = 3;

}  // namespace

// Copies through the setters so that this object's owner repaints; the owner itself is not taken
// over.
void TXPEditColors::Assign(const TXPEditColors& other) {
    SetColor(other.color_);
    SetFrameColor(other.frame_);
    SetDisabledDarkColor(other.dark_);
    SetDisabledLightColor(other.light_);
}

void TXPEditColors::SetColor(TColor c) {
    color_ = c;
    if (owner_) owner_->update();
}
void TXPEditColors::SetFrameColor(TColor c) {
    frame_ = c;
    if (owner_) owner_->update();
}
void TXPEditColors::SetDisabledDarkColor(TColor c) {
    dark_ = c;
    if (owner_) owner_->update();
}
void TXPEditColors::SetDisabledLightColor(TColor c) {
    light_ = c;
    if (owner_) owner_->update();
}

TCustomXPEdit::TCustomXPEdit(QWidget* parent) : QWidget(parent), colors_(this) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, moves with no button held would not arrive and the cursor shape could not
    // follow the edit rectangle.
    setMouseTracking(true);
    resize(121, 21);
    // The flash time covers a whole on-and-off cycle, so each phase gets half: 1000 ms gives 500.
    // The floor of 100 keeps a platform that reports 0 from firing the timer without pause.
    blink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        update();
    });
    FitHeight();
}

void TCustomXPEdit::SetText(const QString& text) {
    model_.SetText(text);
    firstVisible_ = 0;
    ScrollToCaret();
    TextChanged();
    emit changed();
    update();
}

void TCustomXPEdit::SetAutoSize(bool value) {
    autoSize_ = value;
    if (value) FitHeight();
}

void TCustomXPEdit::FitHeight() {
    // Six pixels are the two of border and one of inset at top and bottom. With autoSize_ the
    // height is set to exactly this, else it only grows when too small for the font.
    const int needed = QFontMetrics(font()).height() + 6;
    if (autoSize_ || height() < needed) resize(width(), needed);
}

void TCustomXPEdit::GetEditRect(QRect& r) const { r = rect().adjusted(2, 2, -2, -2); }

// Leaves out the one-pixel inset on each side that paintEvent clips to: a plain edit 121 wide has
// an edit rectangle of 117 and 115 usable pixels.
int TCustomXPEdit::UsableWidth() const {
    QRect r;
    GetEditRect(r);
    return r.width() - 2;
}

int TCustomXPEdit::TextWidth(int from, int to) const {
    const QFontMetrics fm(font());
    return fm.horizontalAdvance(model_.Text().mid(from, to - from));
}

// Counts the characters from first that fit completely; one cut by the right edge is not counted.
// With 115 usable pixels and characters 10 wide the answer is 11.
int TCustomXPEdit::FullCount(int first) const {
    const QFontMetrics fm(font());
    const QString& t = model_.Text();
    int width = 0, n = 0;
    for (int i = first; i < t.size(); ++i, ++n) {
        width += fm.horizontalAdvance(t[i]);
        if (width > UsableWidth()) break;
    }
    return n;
}

// Walks back from position as long as the text up to it still fits, giving the view in which
// position stands near the right edge. With 115 usable pixels and characters 10 wide, position 20
// gives 9.
int TCustomXPEdit::FirstFitting(int position) const {
    int first = position;
    while (first > 0 && TextWidth(first - 1, position) <= UsableWidth()) --first;
    return first;
}

void TCustomXPEdit::ScrollToCaret() {
    const int caret = model_.Caret();
    // The caret may stand just after the last full character, so only a caret beyond that scrolls
    // the view; otherwise the view stays still.
    if (caret < firstVisible_)
        firstVisible_ = caret;
    else if (caret > firstVisible_ + FullCount(firstVisible_))
        firstVisible_ = FirstFitting(caret);
    // Shows the caret at once after a move, even if the blink was in its dark phase.
    caretOn_ = true;
    update();
}

int TCustomXPEdit::CharAtX(int x) const {
    const QFontMetrics fm(font());
    const QString& t = model_.Text();
    int rest = x - kTextLeft;
    // Left of the text the walk goes back into the scrolled-out characters, so dragging past the
    // left edge scrolls. With characters 10 wide, rest -3 stays at firstVisible_ and -12 goes one
    // back.
    if (rest < 0) {
        int i = firstVisible_;
        while (i > 0 && rest < 0) {
            const int w = fm.horizontalAdvance(t[i - 1]);
            if (-rest <= w / 2) break;
            rest += w;
            --i;
        }
        return i;
    }
    // Runs on past the visible part, so a drag beyond the right edge reaches hidden characters
    // too.
    for (int i = firstVisible_; i < t.size(); ++i) {
        const int w = fm.horizontalAdvance(t[i]);
        if (w - w / 2 > rest) return i;  // the left half: before it
        rest -= w;
    }
    return static_cast<int>(t.size());
}

void TCustomXPEdit::MoveCaret(int position, bool extend) {
    // While the mouse is selecting, a caret move by key extends the selection as well.
    model_.MoveCaret(position, extend || mouseSelecting_);
    ScrollToCaret();
}

void TCustomXPEdit::Edited(bool changedText) {
    if (!changedText) return;
    const int caret = model_.Caret();
    // ScrollToCaret alone would accept a caret on the left edge, and backspacing there would hide
    // all the text before it. FirstFitting brings that text back into view.
    if (caret <= firstVisible_) firstVisible_ = FirstFitting(caret);
    ScrollToCaret();
    TextChanged();
    emit changed();
}

void TCustomXPEdit::TextChanged() {}

bool TCustomXPEdit::AcceptChar(QChar) { return true; }

void TCustomXPEdit::CopyToClipboard() const {
    if (model_.SelLength() > 0) QGuiApplication::clipboard()->setText(model_.SelText());
}

void TCustomXPEdit::CutToClipboard() {
    // Leaves before the copy, so a cut in a read-only edit does not touch the clipboard either.
    if (model_.ReadOnly) return;
    CopyToClipboard();
    Edited(model_.DeleteSelection());
}

void TCustomXPEdit::PasteFromClipboard() {
    Edited(model_.Insert(QGuiApplication::clipboard()->text()));
}

void TCustomXPEdit::keyPressEvent(QKeyEvent* event) {
    // Drops other modifiers such as the keypad one, so that the exact comparisons for Insert and
    // Delete also hold for the keypad keys.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_End: MoveCaret(static_cast<int>(model_.Text().size()), shift); return;
        case Qt::Key_Home: MoveCaret(0, shift); return;
        // Caret() - 1 may be -1 here, and the step right may pass the end; the model clamps both.
        case Qt::Key_Left: MoveCaret(ctrl ? model_.WordLeft() : model_.Caret() - 1, shift); return;
        case Qt::Key_Right:
            MoveCaret(ctrl ? model_.WordRight() : model_.Caret() + 1, shift);
            return;
        case Qt::Key_Insert:
            if (mods == Qt::ShiftModifier)
                PasteFromClipboard();
            else if (mods == Qt::ControlModifier)
                CopyToClipboard();
            return;
        case Qt::Key_Delete:
            if (mods == Qt::NoModifier)
                Edited(model_.DeleteKey());
            else if (mods == Qt::ShiftModifier)
                CutToClipboard();
            return;
        case Qt::Key_Backspace:
            // Backspace is put to AcceptChar as character 8, which lets a derived edit refuse it.
            if (AcceptChar(QChar(8))) Edited(model_.BackspaceKey());
            return;
        default: break;
    }
    if (ctrl && !shift) {
        switch (event->key()) {
            case Qt::Key_C: CopyToClipboard(); return;
            case Qt::Key_V: PasteFromClipboard(); return;
            case Qt::Key_X: CutToClipboard(); return;
            default: break;
        }
    }
    const QString text = event->text();
    // Control characters such as Return, Tab and Escape are not inserted but go on to QWidget, so
    // that the parent can act on them.
    if (!text.isEmpty() && text[0].unicode() >= 32 && !ctrl) {
        QString accepted;
        for (const QChar c : text)
            if (AcceptChar(c)) accepted += c;
        Edited(model_.Insert(accepted));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCustomXPEdit::inputMethodEvent(QInputMethodEvent* event) {
    QString accepted;
    for (const QChar c : event->commitString())
        if (c.unicode() >= 32 && AcceptChar(c)) accepted += c;
    // Events sent while text is still being composed may commit nothing; an empty Insert would
    // delete the selection.
    if (!accepted.isEmpty()) Edited(model_.Insert(accepted));
    event->accept();
}

void TCustomXPEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    QRect r;
    GetEditRect(r);
    if (!r.contains(event->position().toPoint())) return;
    setFocus(Qt::MouseFocusReason);
    MoveCaret(CharAtX(event->position().toPoint().x()), event->modifiers() & Qt::ShiftModifier);
    // Set only after the caret has moved, since MoveCaret would otherwise extend the old selection
    // to the place of the press.
    mouseSelecting_ = true;
}

void TCustomXPEdit::mouseMoveEvent(QMouseEvent* event) {
    QRect r;
    GetEditRect(r);
    setCursor(r.contains(event->position().toPoint()) ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (mouseSelecting_) MoveCaret(CharAtX(event->position().toPoint().x()), true);
}

void TCustomXPEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mouseSelecting_ = false;
    QWidget::mouseReleaseEvent(event);
}

void TCustomXPEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QRect r;
    GetEditRect(r);
    if (event->button() != Qt::LeftButton || !r.contains(event->position().toPoint())) return;
    model_.SelectWordAt(CharAtX(event->position().toPoint().x()));
    ScrollToCaret();
}

void TCustomXPEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A click is left out because the press handler places the caret itself.
    if (AutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton) &&
        event->reason() != Qt::MouseFocusReason) {
        model_.SelectAll();
        ScrollToCaret();
    }
    caretOn_ = true;
    blink_.start();
    update();
}

void TCustomXPEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    blink_.stop();
    // A release that goes elsewhere would otherwise leave every later caret move extending the
    // selection.
    mouseSelecting_ = false;
    update();
}

void TCustomXPEdit::enterEvent(QEnterEvent*) {
    QFont f = font();
    f.setUnderline(true);
    // A changed font comes back as a FontChange event, and changeEvent then fits the height and
    // repaints.
    setFont(f);
}

void TCustomXPEdit::leaveEvent(QEvent*) {
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

void TCustomXPEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) FitHeight();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QWidget::changeEvent(event);
}

void TCustomXPEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool enabled = ControlTreeEnabled(this), focus = hasFocus();
    const TColor back = enabled ? colors_.Color() : colors_.DisabledLightColor();
    const TColor frame = enabled ? colors_.FrameColor() : colors_.DisabledDarkColor();
    const TColor text = enabled ? FontColor : colors_.DisabledDarkColor();
    // Without focus the selection keeps the plain colours and so is not visible. Disabled, it
    // swaps the dark and light colours of the text and background.
    TColor selBack = back, selText = text;
    if (focus) {
        selBack = enabled ? clHighlight : colors_.DisabledDarkColor();
        selText = enabled ? clHighlightText : colors_.DisabledLightColor();
    }
    if (!Transparent) {
        gdi::Frame(p, rect(), frame);
        gdi::Frame(p, rect().adjusted(1, 1, -1, -1), back);
        QRect inner;
        GetEditRect(inner);
        gdi::Fill(p, inner, back);
    }
    QRect r;
    GetEditRect(r);
    r.adjust(1, 1, -1, -1);
    if (r.isEmpty()) return;
    const QFontMetrics fm(font());
    const QString& t = model_.Text();
    const int selStart = model_.SelStart(), selEnd = selStart + model_.SelLength();
    p.setClipRect(r);
    p.setFont(font());
    int x = kTextLeft;
    // right() is the last pixel inside, so + 1 makes the bound exclusive; a character that only
    // partly fits is still drawn and cut off by the clip.
    for (int i = firstVisible_; i < t.size() && x < r.right() + 1; ++i) {
        const int w = fm.horizontalAdvance(t[i]);
        const bool selected = i >= selStart && i < selEnd && focus;
        if (selected || !Transparent)
            gdi::Fill(p, QRect(x, r.top(), w, fm.height()), selected ? selBack : back);
        p.setPen(ToQColor(selected ? selText : text));
        p.drawText(x, r.top() + fm.ascent(), QString(t[i]));
        x += w;
    }
    if (focus && caretOn_ && model_.Caret() >= firstVisible_) {
        const int cx = kTextLeft + TextWidth(firstVisible_, model_.Caret());
        gdi::Fill(p, QRect(cx, 3, 1, fm.height()), text);
    }
}

TXPSpinEdit::TXPSpinEdit(QWidget* parent)
    : TCustomXPEdit(parent), upDown_(new TXPUpDown(this, this)) {
    upDown_->SetKind(udkVertical);
    SetText("0");
}

void TXPSpinEdit::GetEditRect(QRect& r) const {
    TCustomXPEdit::GetEditRect(r);
    // Text, scrolling and mouse hits all keep clear of the buttons this way. At width 121 with
    // buttons 16 wide the rectangle ends at pixel 102, and resizeEvent places the buttons from
    // 103.
    r.setRight(r.right() - upDown_->width());
}

void TXPSpinEdit::resizeEvent(QResizeEvent* event) {
    TCustomXPEdit::resizeEvent(event);
    upDown_->setGeometry(width() - upDown_->width() - 2, 2, upDown_->width(),
                         std::max(0, height() - 4));
}

int TXPSpinEdit::Value() const {
    bool ok = false;
    const int v = Model().Text().trimmed().toInt(&ok);
    // Text that is empty, not a whole number or too large for an int counts as MinValue.
    return ok ? v : MinValue;
}

long long TXPSpinEdit::Limited(long long v, bool lowerToo) const {
    // Equal limits mean no range; the value is then held only to what an int can store.
    if (MinValue == MaxValue) return std::clamp<long long>(v, INT_MIN, INT_MAX);
    if (v > MaxValue) v = MaxValue;
    if (lowerToo && v < MinValue) v = MinValue;
    return v;
}

void TXPSpinEdit::SetValue(int value) {
    // The text is compared too, as Value() also answers MinValue for unreadable text: with
    // MinValue 0, setting 0 on an empty edit must still write "0".
    if (value == Value() && Model().Text().trimmed() == QString::number(value)) return;
    SetText(QString::number(Limited(value, true)));
}

bool TXPSpinEdit::IsValidChar(QChar key) const {
    const ushort c = key.unicode();
    if (!EditorEnabled && (c == 8 || c >= 32)) return false;
    // isDigit() also accepts the digits of other scripts; the bound keeps ASCII ones only.
    if (key == QLatin1Char('+') || key == QLatin1Char('-') || key.isDigit()) return c < 128;
    if (QString(key) == QLocale().decimalPoint()) return true;
    return c < 32 && c != 13;
}

bool TXPSpinEdit::AcceptChar(QChar c) { return IsValidChar(c); }

// While typing, a value is limited only when no further digit can bring it back into range (a
// number of zero or more above the maximum), so that every value in range can be typed; the rest
// waits for the end of editing.
void TXPSpinEdit::TextChanged() {
    // SetText below calls TextChanged again; the flag ends that inner call at once.
    if (limiting_) return;
    bool ok = false;
    const long long v = Model().Text().trimmed().toLongLong(&ok);
    // With a maximum of -10, "-5" is left alone because it can still grow to "-50".
    if (!ok || v < 0) return;
    const long long limited = Limited(v, false);
    if (limited == v) return;
    limiting_ = true;
    SetText(QString::number(limited));
    limiting_ = false;
}

void TXPSpinEdit::FinishEditing() {
    bool ok = false;
    const long long v = Model().Text().trimmed().toLongLong(&ok);
    // Unreadable text stays as it is. With a range of 10 to 100, "3" becomes "10" here, whereas
    // typing left it alone.
    if (!ok) return;
    const long long limited = Limited(v, true);
    if (limited != v) SetText(QString::number(limited));
}

void TXPSpinEdit::StepBy(int direction) {
    // Computed in long long so that a step from the largest int cannot overflow before Limited
    // cuts it back. Unreadable text steps from MinValue.
    const long long v =
        static_cast<long long>(Value()) + static_cast<long long>(direction) * Increment;
    SetText(QString::number(Limited(v, true)));
}

void TXPSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) return upDown_->StepUp();
    if (event->key() == Qt::Key_Down) return upDown_->StepDown();
    // Limits the value first, then passes the key on, so a parent that reacts to Return finds the
    // final number.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) FinishEditing();
    TCustomXPEdit::keyPressEvent(event);
}

void TXPSpinEdit::wheelEvent(QWheelEvent* event) {
    // Only the direction counts: one wheel event makes one step, however far it turned.
    const int turn = event->angleDelta().y();
    if (turn > 0)
        upDown_->StepUp();
    else if (turn < 0)
        upDown_->StepDown();
    // Keeps a scrolling parent from moving along with the value.
    event->accept();
}

void TXPSpinEdit::focusOutEvent(QFocusEvent* event) {
    FinishEditing();
    TCustomXPEdit::focusOutEvent(event);
}

}  // namespace qev
