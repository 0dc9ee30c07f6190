/*
 * Fills an editable combo with the known shortcut texts and wraps such a combo in a widget that
 * sets, reads and checks the shortcut as text.
 */
#include "gui/widgets/customize/SelectHotkeyCombo.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <vector>

#include "gui/model/customize/CustomizeChecks.h"
#include "host/shortcuts/HotkeyStrings.h"

namespace qev {

void FillShortcutCombo(QComboBox& combo, const std::string& text) {
    // Built once, on the first call, and shared by later ones. The empty first entry lets the user
    // choose no shortcut.
    static const QStringList texts = [] {
        std::vector<std::string> all;
        FillShortcutList(all);
        QStringList list{QString()};
        for (const std::string& s : all) list << QString::fromStdString(s);
        return list;
    }();
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::NoInsert);
    combo.setMaxVisibleItems(20);
    // The count tells whether the combo already holds the list, so a repeated call just replaces
    // the edit text.
    if (combo.count() != texts.size()) {
        combo.clear();
        combo.addItems(texts);
    }
    combo.setEditText(QString::fromStdString(text));
}

TSelectHotkeyComboBox::TSelectHotkeyComboBox(QWidget* parent)
    : QWidget(parent), keys_(new QComboBox(this)) {
    keys_->setObjectName("cbKeys");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(keys_);
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the wrapper goes to the inner combo, where the typing happens.
    setFocusProxy(keys_);
}

void TSelectHotkeyComboBox::SetHotkeyText(const std::string& text) {
    FillShortcutCombo(*keys_, text);
}

std::string TSelectHotkeyComboBox::GetHotkeyText() const {
    return keys_->currentText().toStdString();
}

bool TSelectHotkeyComboBox::IsValid() const { return IsShortcutText(GetHotkeyText()); }

void TSelectHotkeyComboBox::focusInEvent(QFocusEvent*) { keys_->setFocus(); }

}  // namespace qev
