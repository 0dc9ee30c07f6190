/*
 * Keeps the text, the caret and the two ends of the selection in step while an edit is changed.
 * anchor_ is the end that stays put and end_ the one that moves, so end_ may lie before anchor_,
 * and equal ends mean nothing is selected. Every change to the text leaves all three positions on
 * one place, so no selection outlives the characters it covered.
 */
#include "controls/edits/EditModel.h"

namespace qev {

namespace {

bool Blank(QChar c) { return c == QLatin1Char(' '); }

}  // namespace

void TEditModel::SetText(const QString& text) {
    text_ = text;
    caret_ = anchor_ = end_ = static_cast<int>(text_.size());
}

void TEditModel::MoveCaret(int position, bool extend) {
    position = Clamp(position);
    // Comes before the equality test: after SelectAll the caret is already at the end, and a plain
    // move there must still drop the selection.
    if (!extend) anchor_ = end_ = position;
    if (position == caret_) return;
    if (extend) end_ = position;
    caret_ = position;
}

void TEditModel::SetSelStart(int start) {
    start = Clamp(start);
    caret_ = anchor_ = end_ = start;
}

void TEditModel::SetSelLength(int length) {
    const int start = SelStart();
    length = length < 0                      ? 0
             : length > text_.size() - start ? static_cast<int>(text_.size()) - start
                                             : length;
    if (length == SelLength()) return;
    // A selection made backward has its caret at the lower end, which becomes the new anchor:
    // anchor 5 and end 2 with length 1 give anchor 2 and end 3.
    if (end_ < anchor_) anchor_ = caret_;
    end_ = anchor_ + length;
    caret_ = end_;
}

void TEditModel::SelectAll() {
    anchor_ = 0;
    caret_ = end_ = static_cast<int>(text_.size());
}

bool TEditModel::DeleteSelection() {
    if (ReadOnly || SelLength() == 0) return false;
    const int start = SelStart(), length = SelLength();
    text_.remove(start, length);
    caret_ = anchor_ = end_ = start;
    return true;
}

bool TEditModel::Insert(QString text) {
    if (ReadOnly) return false;
    bool changed = DeleteSelection();
    // Measured after the selection is gone, so its room can be reused: with a limit of 5, "abcde"
    // with two characters selected takes "xy" of "xyz". SetText ignores the limit, hence the floor
    // of 0, as left() returns the whole string for a negative count.
    if (MaxLength > 0 && text_.size() + text.size() > MaxLength)
        text = text.left(std::max<qsizetype>(0, MaxLength - text_.size()));
    if (text.isEmpty()) return changed;
    text_.insert(caret_, text);
    caret_ = anchor_ = end_ = caret_ + static_cast<int>(text.size());
    return true;
}

bool TEditModel::DeleteForward(int count) {
    if (ReadOnly || count <= 0 || caret_ >= text_.size()) return false;
    text_.remove(caret_, count);
    anchor_ = end_ = caret_;
    return true;
}

bool TEditModel::DeleteBack(int count) {
    if (ReadOnly || count <= 0 || caret_ == 0) return false;
    count = std::min(count, caret_);
    caret_ -= count;
    return DeleteForward(count);
}

bool TEditModel::DeleteKey() { return SelLength() > 0 ? DeleteSelection() : DeleteForward(1); }

bool TEditModel::BackspaceKey() { return SelLength() > 0 ? DeleteSelection() : DeleteBack(1); }

int TEditModel::WordLeft() const {
    int p = caret_;
    while (p > 0 && Blank(text_[p - 1])) --p;
    while (p > 0 && !Blank(text_[p - 1])) --p;
    return p;
}

int TEditModel::WordRight() const {
    const int n = static_cast<int>(text_.size());
    int p = caret_;
    while (p < n && !Blank(text_[p])) ++p;
    while (p < n && Blank(text_[p])) ++p;
    return p;
}

void TEditModel::SelectWordAt(int position) {
    const int n = static_cast<int>(text_.size());
    position = Clamp(position);
    int from = position;
    auto wordBefore = [&](int p) {  // the word ending at or before p, skipping blanks
        while (p > 0 && Blank(text_[p - 1])) --p;
        return p;
    };
    int stop = -1;
    if (position == n || Blank(text_[position])) {
        // On a blank or at the end the word before wins: in "ab  cd", position 3 gives stop 2 and
        // selects 0 to 2.
        stop = wordBefore(position);
        if (stop == 0) {
            // Only blanks before: the word after them (not at the end of the text).
            if (position == n) return;
            int p = position;
            while (p < n && Blank(text_[p])) ++p;
            if (p == n) return;
            from = p;
            stop = -1;
        }
    }
    if (stop >= 0) {
        from = stop;
        while (from > 0 && !Blank(text_[from - 1])) --from;
        anchor_ = from;
        caret_ = end_ = stop;
        return;
    }
    while (from > 0 && !Blank(text_[from - 1])) --from;
    int to = from;
    while (to < n && !Blank(text_[to])) ++to;
    anchor_ = from;
    caret_ = end_ = to;
}

}  // namespace qev
