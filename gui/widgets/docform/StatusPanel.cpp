#include "gui/widgets/docform/StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qev {

StatusPanel::StatusPanel(QWidget* parent) : TXPGradientPanel(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(6);
    for (int i = 0; i < kTextCount; ++i) {
        labels_[static_cast<std::size_t>(i)] = new QLabel(this);
        labels_[static_cast<std::size_t>(i)]->setFrameShape(QFrame::StyledPanel);
        row->addWidget(labels_[static_cast<std::size_t>(i)], i == 0 ? 3 : 1);
    }
    setFixedHeight(22);
}

void StatusPanel::SetText(int index, const std::string& text) {
    if (index >= 0 && index < kTextCount)
        labels_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
}

std::string StatusPanel::Text(int index) const {
    if (index < 0 || index >= kTextCount) return {};
    return labels_[static_cast<std::size_t>(index)]->text().toStdString();
}

void StatusPanel::ResetTexts() {
    for (QLabel* l : labels_) l->clear();
}

}  // namespace qev
