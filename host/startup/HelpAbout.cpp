/*
 * Builds the about box in code with fixed positions: a painted picture on top, three centred text
 * lines below it and two buttons at the bottom. The caller supplies the texts and the action
 * behind the system information button. ShowAboutBox keeps the box on the stack for one modal run,
 * or hands it to the caller's run function instead.
 */
#include "host/startup/HelpAbout.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "rtl/dialogs/ModalRun.h"

namespace qev {

namespace {

// The picture of the box, drawn by the program itself: a gradient with the product's name.
QPixmap AboutPicture() {
    // Same size as the label that shows it. A new pixmap has undefined contents, so the gradient
    // has to cover all of it.
    QPixmap pixmap(450, 301);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 450, 301);
    g.setColorAt(0, QColor(10, 36, 106));
    g.setColorAt(1, QColor(133, 146, 181));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, "Veltrana");
    return pixmap;
}

QLabel* CentredLabel(QWidget* parent, const std::string& text, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Set before the text, so any markup in it appears literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(text));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(const AboutTexts& texts, std::function<void(QWidget* owner)> systemInfo,
                     QWidget* owner)
    : TServerDialog(owner) {
    setObjectName("AboutBox");
    setWindowTitle("About Veltrana");
    setFixedSize(469, 436);

    auto* picturePanel = new QFrame(this);
    picturePanel->setFrameShape(QFrame::StyledPanel);
    picturePanel->setGeometry(8, 8, 453, 304);
    auto* picture = new QLabel(picturePanel);
    picture->setObjectName("Picture");
    picture->setPixmap(AboutPicture());
    picture->setGeometry(1, 1, 450, 301);

    auto* textPanel = new QFrame(this);
    textPanel->setFrameShape(QFrame::StyledPanel);
    // The panel ends at 318 + 76 = 394, leaving 8 pixels above the buttons at 402. Its right edge,
    // 8 + 453 = 461, is also that of the close button, 386 + 75.
    textPanel->setGeometry(8, 318, 453, 76);
    auto* column = new QVBoxLayout(textPanel);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);
    name_ = CentredLabel(textPanel, texts.description + " " + texts.version, "NameString");
    copyright_ = CentredLabel(textPanel, texts.copyright, "Copyright");
    warning_ = CentredLabel(textPanel, texts.aboutInfo, "Warning");
    column->addWidget(name_);
    column->addWidget(copyright_);
    column->addWidget(warning_);

    systemInfo_ = new QPushButton("System Info...", this);
    systemInfo_->setObjectName("SystemInfoButton");
    systemInfo_->setGeometry(8, 402, 100, 25);
    ok_ = new QPushButton("Close", this);
    ok_->setObjectName("OK");
    ok_->setGeometry(386, 402, 75, 25);
    ok_->setDefault(true);
    // Takes the focus from the other button, which was created first; a focused push button in a
    // dialog would answer Enter in place of the default one.
    ok_->setFocus();
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The callback is moved into the connection and lives as long as it does. It gets the box as
    // owner and leaves it open; an empty one is checked for, since calling it would throw.
    connect(systemInfo_, &QPushButton::clicked, this, [this, systemInfo = std::move(systemInfo)] {
        if (systemInfo) systemInfo(this);
    });
}

void ShowAboutBox(const AboutTexts& texts, std::function<void(QWidget* owner)> systemInfo,
                  const std::function<void(TAboutBox&)>& run) {
    // The box is destroyed on return, so run must not keep the reference.
    TAboutBox box(texts, std::move(systemInfo));
    if (run)
        run(box);
    else
        (void)RunModalDialog(box);
}

}  // namespace qev
