// Edit items of bars: the four combo kinds that pass a value to their command.
#pragma once

#include "gui/model/bars/BarItem.h"

namespace qev::bars {

enum class ComboKind : int { Color, FontName, FontSize, Text };

class ComboItem : public BarItem {
public:
    ComboItem(BarManager& m, ItemId id) : BarItem(m, id, ItemKind::Combo) {}

    [[nodiscard]] ComboKind Style() const { return comboKind_; }
    void SetStyle(ComboKind kind);

    [[nodiscard]] const QString& Text() const { return text_; }
    // Sets the shown text without raising onChange (a value coming from the command).
    void SetText(const QString& text);
    // The user chose or typed a value: the text changes and onChange runs.
    void UserChanged(const QString& text);

    [[nodiscard]] const QStringList& Items() const { return items_; }
    void SetItems(const QStringList& items);

    // Width in pixels of the edit part; 0 for the kind's default.
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int width);
    [[nodiscard]] bool ShowCustomColorButton() const { return customColorButton_; }
    void SetShowCustomColorButton(bool on) { customColorButton_ = on; }

    void Enter() {
        if (onEnter) onEnter(*this);
    }

    std::function<void(ComboItem&)> onChange;
    std::function<void(ComboItem&)> onEnter;
    // A colour combo's custom-colour entry was chosen: the owner asks the user for a colour.
    std::function<void(ComboItem&)> onCustomColor;

private:
    ComboKind comboKind_ = ComboKind::Text;
    QString text_;
    QStringList items_;
    int width_ = 0;
    bool customColorButton_ = false;
};

}  // namespace qev::bars
