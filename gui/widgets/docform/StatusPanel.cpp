/*
 * Lays out and feeds two status bars, one with three text panels and buttons, the other with a
 * single text. In StatusPanel the first two panels have stored widths, the buttons hold to the
 * right edge and the third panel gets what is left. Splitter drags change the stored widths, and
 * drags, new buttons, resizes and progress changes all end in Arrange, which places the children.
 * Show copies the texts in and swaps the first panel for the progress bar while there is progress.
 * Clicks and right presses go out through callbacks, which may be left empty.
 */
#include "gui/widgets/docform/StatusPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>

#include "controls/buttons/XPButton.h"
#include "gui/model/services/StatusTexts.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

constexpr int kClientHeight = 24;
constexpr int kProcessHeight = 20;
constexpr int kSpacerWidth = 5;
constexpr int kSplitterWidth = 6;
constexpr int kButtonTop = 4;
constexpr int kButtonHeight = 18;
// The least width a drag leaves to a panel, so that it can still be seen and widened again.
constexpr int kLeastPanel = 20;

// The translucent background lets the bar's gradient show through behind the text. The parent owns
// the label.
QLabel* PanelLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

TXPGradientPanel* Spacer(const char* name, QWidget* parent) {
    auto* spacer = new TXPGradientPanel(parent);
    spacer->setObjectName(name);
    spacer->SetBeginColor(clBtnFace);
    spacer->SetEndColor(clBtnFace);
    return spacer;
}

// The type is tested first because the cast is valid only for a mouse event.
bool IsRightPress(QEvent* event) {
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
}

}  // namespace

StatusSplitter::StatusSplitter(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeHorCursor);
    setFixedWidth(kSplitterWidth);
}

void StatusSplitter::paintEvent(QPaintEvent*) {
    // A 2 px groove: a shadow line from (0, h - 3) up to (0, 5) and on to (1, 5), a highlight
    // line from (1, 4) down to (1, h - 4) and on to (0, h - 4). Each stroke stops short of the
    // point it moves to, as a pen going from point to point does, so the short strokes only
    // close the corners: what shows is the left column in shadow from 5 to h - 3 and the right
    // one in highlight from 4 to h - 4.
    QPainter p(this);
    const int h = height();
    p.setPen(ToQColor(clBtnShadow));
    p.drawLine(0, 5, 0, h - 3);
    p.setPen(ToQColor(clBtnHighlight));
    p.drawLine(1, 4, 1, h - 4);
}

void StatusSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Global coordinates are needed because the splitter itself moves during the drag, which
        // would shift positions measured within it.
        pressX_ = event->globalPosition().toPoint().x();
        if (onPress) onPress();
    }
    QWidget::mousePressEvent(event);
}

void StatusSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Reports the whole distance from the press, not the step since the last move: going 30 to the
    // right and then 10 back reports 30, then 20. The receiver must therefore add it to the width
    // at the press.
    if (onDrag) onDrag(event->globalPosition().toPoint().x() - pressX_);
}

StatusPanel::StatusPanel(QWidget* parent, int firstWidths) : TXPGradientPanel(parent) {
    setObjectName("StatusBar1");
    SetBeginColor(cl3DDkShadow);
    SetEndColor(clBtnFace);
    SetGradientStyle(gsTopShadow);
    setFixedHeight(kClientHeight);
    // Only panels 1 and 2 have a stored width. Panel 3 has none, as Arrange works it out.
    widths_ = {firstWidths, firstWidths};

    spacer_ = Spacer("StatusPanel_LeftSpacer1", this);
    const char* names[] = {"BottomStatusPanel1", "BottomStatusPanel2", "BottomStatusPanel3"};
    for (int i = 0; i < kTextCount; ++i)
        labels_[static_cast<std::size_t>(i)] = PanelLabel(names[i], this);
    for (int i = 0; i < 2; ++i) {
        auto* splitter = new StatusSplitter(this);
        splitter->setObjectName(i == 0 ? "StatusSplitter1" : "StatusSplitter2");
        // A panel keeps its least width, and panel 3 too: neither splitter is pushed under the
        // buttons or past the bar's end, where it could not be reached again.
        splitter->onPress = [this, i] {
            // Both values are taken once at the press. Panel 3 shrinks while the drag widens
            // another panel, so reading its width on each move would count the same room twice.
            dragStart_ = widths_[static_cast<std::size_t>(i)];
            dragRoom_ = std::max(0, labels_[2]->width() - kLeastPanel);
        };
        splitter->onDrag = [this, i](int dx) {
            // With a start width of 100 and panel 3 at 120, the room is 100: a drag of 150 stops
            // at 200, and one of -90 stops at 20. If panel 3 is already at 20 or less, the panel
            // can only get narrower.
            widths_[static_cast<std::size_t>(i)] =
                std::max(kLeastPanel, std::min(dragStart_ + dx, dragStart_ + dragRoom_));
            Arrange();
        };
        splitters_[static_cast<std::size_t>(i)] = splitter;
    }
    progressPanel_ = new QWidget(this);
    progressPanel_->setObjectName("ProgressPanel");
    progressPanel_->hide();
    progress_ = new QProgressBar(progressPanel_);
    progress_->setObjectName("ProgressBar");
    // The bar only ever steps by one from zero; a hundred steps fill it.
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);

    buttons_ = new QWidget(this);
    buttons_->setObjectName("Panel_Buttons");
    buttons_->setAutoFillBackground(true);
    fixedButtons_ = new QWidget(this);
    fixedButtons_->setObjectName("Panel_FixedButtons");
    fixedButtons_->setFixedSize(81, kButtonHeight);
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new TXPButton(fixedButtons_);
        b->setObjectName(name);
        b->SetCaption(caption);
        b->UseFlatColors();
        b->setFixedSize(38, kButtonHeight);
        return b;
    };
    panelsButton_ = button("ShowPanelsButton", "Panels");
    helpButton_ = button("ShowHelpPanelButton", "Help");
    // Placed from the right: Help starts at 81 - 38 = 43 and Panels at 43 - 38 - 2 = 3, which
    // leaves a small gap before the group.
    helpButton_->move(fixedButtons_->width() - helpButton_->width(), 0);
    panelsButton_->move(helpButton_->x() - panelsButton_->width() - 2, 0);
    connect(panelsButton_, &TXPButton::clicked, this, [this] {
        // The callback is looked up at the click, so it can be set after construction.
        if (onPanels) onPanels();
    });
    connect(helpButton_, &TXPButton::clicked, this, [this] {
        if (onHelp) onHelp();
    });

    // The bar filters its own events as well as those of its children, so one handler covers a
    // right press on the bare bar and on the watched widgets.
    Watch(this);
    for (QWidget* w : {static_cast<QWidget*>(spacer_), buttons_, fixedButtons_,
                       static_cast<QWidget*>(panelsButton_), static_cast<QWidget*>(helpButton_),
                       static_cast<QWidget*>(progress_)})
        Watch(w);
    for (QLabel* l : labels_) Watch(l);
    // Arrange touches every child, so it can run only after all of them exist.
    Arrange();
}

void StatusPanel::Watch(QWidget* w) { w->installEventFilter(this); }

// Panel numbers in the texts start at 1, while the labels are indexed from 0. The tooltip repeats
// the text for when the panel is too narrow to show all of it.
void StatusPanel::Show(const TStatusTexts& texts) {
    for (int i = 0; i < kTextCount; ++i) {
        QLabel* label = labels_[static_cast<std::size_t>(i)];
        const QString text = QString::fromStdString(texts.Panel(i + 1));
        label->setText(text);
        label->setToolTip(text);
    }
    // isHidden tells whether the panel itself was hidden, even while the window is not on screen.
    // isVisible would be false then and would misreport the previous state.
    const bool wasShown = !progressPanel_->isHidden();
    progressPanel_->setVisible(texts.ProgressShown());
    labels_[0]->setVisible(!texts.ProgressShown());
    // QProgressBar ignores a value above its maximum and keeps the old one. With the limit, a
    // count of 140 shows a full bar.
    progress_->setValue(std::min(texts.Progress(), progress_->maximum()));
    if (wasShown != texts.ProgressShown()) Arrange();
    // Servers write during long work with no event loop running: the bar shows it at once.
    if (isVisible()) repaint();
}

// The index starts at 0, and one out of range gives an empty string. Index 0 returns the text of
// panel 1 even while the progress bar covers for it.
std::string StatusPanel::Text(int index) const {
    if (index < 0 || index >= kTextCount) return {};
    return labels_[static_cast<std::size_t>(index)]->text().toStdString();
}

bool StatusPanel::ProgressVisible() const { return !progressPanel_->isHidden(); }

int StatusPanel::ProgressPosition() const { return progress_->value(); }

void StatusPanel::SetPanelButtons(std::vector<StatusPanelButton> buttons) {
    // The old buttons go at once, not through deleteLater, because Arrange below asks PanelButtons
    // whether there are any.
    for (TXPButton* b : PanelButtons()) delete b;
    // Editor-specific buttons come first, and each group is ordered by caption. The stable sort
    // keeps equal captions in the order given. The gap after the first group relies on this
    // grouping.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const StatusPanelButton& a, const StatusPanelButton& b) {
                         if (a.editorSpecific != b.editorSpecific) return a.editorSpecific;
                         return a.caption < b.caption;
                     });
    const QFontMetrics metrics(font());
    int x = 0;
    bool first = true;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = new TXPButton(buttons_);
        b->SetCaption(buttons[i].caption);
        b->setAccessibleName(buttons[i].caption);
        b->UseFlatColors();
        const int w = std::max(45, metrics.horizontalAdvance(buttons[i].caption) + 10);
        // Each button after the first starts one pixel early, so that neighbours overlap by a
        // border's width. Widths of 45 and 70 give left edges of 0 and 44 and a total of 114.
        const int left = first ? 0 : x - 1;
        b->setGeometry(left, 0, w, kButtonHeight);
        b->installEventFilter(this);
        // The handler is copied into the connection because the vector is gone when this call
        // returns.
        connect(b, &TXPButton::clicked, this, [click = buttons[i].onClick] {
            if (click) click();
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        x = left + w;
        first = false;
        const bool lastEditor = buttons[i].editorSpecific &&
                                (i + 1 == buttons.size() || !buttons[i + 1].editorSpecific);
        // Sets the editor-specific group apart from the rest. When no other buttons follow, the 5
        // pixels remain as space before the fixed buttons.
        if (lastEditor) x += 5;
    }
    buttons_->resize(x, kButtonHeight);
    Arrange();
}

QList<TXPButton*> StatusPanel::PanelButtons() const {
    return buttons_->findChildren<TXPButton*>(Qt::FindDirectChildrenOnly);
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    TXPGradientPanel::resizeEvent(event);
    Arrange();
}

// Works inwards from both ends. For a bar 600 wide with both widths at 100 and no panel buttons,
// the second splitter ends at 217, the fixed buttons start at 519 and panel 3 gets 302. Callers
// change the widths or the buttons first and then call this.
void StatusPanel::Arrange() {
    const int h = height();
    spacer_->setGeometry(0, 0, kSpacerWidth, h);
    int x = kSpacerWidth;
    // The progress panel stands where panel 1 stands, as wide as it.
    labels_[0]->setGeometry(x, 0, widths_[0], h);
    progressPanel_->setGeometry(x, 0, widths_[0], h);
    // The coordinates are relative to the progress panel, so they start at 0. A panel of 100 x 24
    // leaves a bar of 90 x 14.
    progress_->setGeometry(QRect(QPoint(0, 0), progressPanel_->size()).adjusted(5, 5, -5, -5));
    x += widths_[0];
    splitters_[0]->setGeometry(x, 0, kSplitterWidth, h);
    x += kSplitterWidth;
    labels_[1]->setGeometry(x, 0, widths_[1], h);
    x += widths_[1];
    splitters_[1]->setGeometry(x, 0, kSplitterWidth, h);
    x += kSplitterWidth;
    fixedButtons_->move(width() - fixedButtons_->width(), kButtonTop);
    // A new widget has a default size of its own, so without buttons the width is taken as 0 and
    // not read from it.
    const int buttonsWidth = PanelButtons().isEmpty() ? 0 : buttons_->width();
    buttons_->setGeometry(fixedButtons_->x() - buttonsWidth, kButtonTop, buttonsWidth,
                          kButtonHeight);
    // In a narrow window the left part can reach past the buttons. The width then stops at 0 and
    // does not turn negative.
    labels_[2]->setGeometry(x, 0, std::max(0, buttons_->x() - x), h);
}

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here, so the pressed widget does not get it. Without a
    // callback the press takes its normal course.
    if (IsRightPress(event) && onContext) {
        onContext();
        return true;
    }
    return TXPGradientPanel::eventFilter(watched, event);
}

ProcessStatusBar::ProcessStatusBar(QWidget* parent) : TXPGradientPanel(parent) {
    setObjectName("StatusBar2");
    SetEndColor(clBtnFace);
    SetGradientStyle(gsTopShadow);
    setFixedHeight(kProcessHeight);
    spacer_ = Spacer("StatusPanel_LeftSpacer2", this);
    spacer_->SetGradientStyle(gsTopShadow);
    // Only the spacer is watched, so the context callback answers to a right press there and not
    // on the text.
    spacer_->installEventFilter(this);
    label_ = PanelLabel("BottomStatusPanel4", this);
    label_->setStyleSheet(QString("color: %1;").arg(ToQColor(clBtnText).name()));
    // Sets the begin colour of the bar and of the spacer together, so the spacer must exist by
    // now.
    SetClientBarVisible(true);
}

// Takes the fourth text, the one StatusPanel does not show. The label is repainted at once,
// without waiting for the event loop.
void ProcessStatusBar::Show(const TStatusTexts& texts) {
    label_->setText(QString::fromStdString(texts.Panel(4)));
    if (isVisible()) label_->repaint();
}

std::string ProcessStatusBar::Text() const { return label_->text().toStdString(); }

// With the client bar shown, this bar begins and ends in the button face colour and has no dark
// top edge. With it hidden, this bar takes over the dark shadow that StatusPanel begins with.
void ProcessStatusBar::SetClientBarVisible(bool visible) {
    const TColor begin = visible ? clBtnFace : cl3DDkShadow;
    SetBeginColor(begin);
    spacer_->SetBeginColor(begin);
}

void ProcessStatusBar::resizeEvent(QResizeEvent* event) {
    TXPGradientPanel::resizeEvent(event);
    spacer_->setGeometry(0, 0, kSpacerWidth, height());
    label_->setGeometry(kSpacerWidth, 0, std::max(0, width() - kSpacerWidth), height());
}

bool ProcessStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spacer_ && IsRightPress(event) && onContext) {
        onContext();
        return true;
    }
    return TXPGradientPanel::eventFilter(watched, event);
}

}  // namespace qev
