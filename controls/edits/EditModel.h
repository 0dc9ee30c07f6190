// The contents of a single-line edit: text, caret and selection, and the edits a user makes.
// Positions are character indexes (0 to the length, the caret stands before that character) and
// are clamped, so a move out of the text never fails. Only the blank separates words.
#pragma once

#include <QString>

namespace qev {

class TEditModel {
public:
    [[nodiscard]] const QString& Text() const { return text_; }
    // Text set from outside: caret at the end, nothing selected.
    void SetText(const QString& text);
    [[nodiscard]] int Caret() const { return caret_; }
    [[nodiscard]] int SelStart() const { return anchor_ < end_ ? anchor_ : end_; }
    [[nodiscard]] int SelLength() const { return anchor_ < end_ ? end_ - anchor_ : anchor_ - end_; }
    [[nodiscard]] QString SelText() const { return text_.mid(SelStart(), SelLength()); }

    int MaxLength = 0;  // 0: no limit
    bool ReadOnly = false;

    // Moves the caret; extend (Shift held or the mouse selecting) moves the selection's end with
    // it, else the selection collapses at the new place.
    void MoveCaret(int position, bool extend);
    void SetSelStart(int start);
    void SetSelLength(int length);
    void SelectAll();

    // Each answers whether the text changed; nothing changes while read-only.
    bool Insert(QString text);
    bool DeleteForward(int count);
    bool DeleteBack(int count);
    bool DeleteSelection();
    // Delete: the selection, else one character forward; Backspace likewise backward.
    bool DeleteKey();
    bool BackspaceKey();

    [[nodiscard]] int WordLeft() const;
    [[nodiscard]] int WordRight() const;
    // Selects the word at character position (see the word rules of the edit) and puts the caret
    // at its end; nothing when only blanks are there.
    void SelectWordAt(int position);

private:
    int Clamp(int p) const {
        return p < 0 ? 0 : p > text_.size() ? static_cast<int>(text_.size()) : p;
    }

    QString text_;
    int caret_ = 0;
    int anchor_ = 0, end_ = 0;
};

}  // namespace qev
