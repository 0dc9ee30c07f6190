// The shortcut chooser: one editable list of every shortcut text.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;

namespace qev {

class TSelectHotkeyComboBox final : public QWidget {
    Q_OBJECT
public:
    explicit TSelectHotkeyComboBox(QWidget* parent = nullptr);

    // Fills the list with every shortcut text and shows text.
    void SetHotkeyText(const std::string& text);
    [[nodiscard]] std::string GetHotkeyText() const;
    // An empty text, or one that reads as a key.
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] QComboBox* List() const { return keys_; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QComboBox* keys_;
};

// Fills an editable list with every shortcut text (the first entry empty) and shows text.
void FillShortcutCombo(QComboBox& combo, const std::string& text);

}  // namespace qev
