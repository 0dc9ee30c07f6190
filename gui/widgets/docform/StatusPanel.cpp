#include "gui/widgets/docform/StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "gui/model/services/StatusTexts.h"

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
    // The progress bar lies over the first box; it has no steps of its own beyond a hundred.
    progress_ = new QProgressBar(labels_[0]);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->hide();
    setFixedHeight(22);
}

void StatusPanel::Show(const TStatusTexts& texts) {
    for (int i = 0; i < kTextCount; ++i)
        labels_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(texts.Panel(i + 1)));
    progress_->setVisible(texts.ProgressShown());
    progress_->setValue(std::min(texts.Progress(), progress_->maximum()));
}

std::string StatusPanel::Text(int index) const {
    if (index < 0 || index >= kTextCount) return {};
    return labels_[static_cast<std::size_t>(index)]->text().toStdString();
}

bool StatusPanel::ProgressVisible() const { return !progress_->isHidden(); }

void StatusPanel::resizeEvent(QResizeEvent* event) {
    TXPGradientPanel::resizeEvent(event);
    progress_->setGeometry(labels_[0]->rect());
}

}  // namespace qev
