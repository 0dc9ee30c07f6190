/*
 * Builds a fixed-size message form from a text, a kind and a set of button bits, runs it and
 * returns the result of the chosen button. The constructor measures the text first, then sizes the
 * window, then places icon, text and buttons, because each step uses the numbers of the one
 * before. Button clicks, Esc and closing the window end in done(), which ends the modal run; the
 * help click does not. MessageBoxEx, MessageDlgPosHelp and RunNamedMessage go through
 * CreateMessageForm, and title, help data and position must be set between that call and the run.
 */
#include "rtl/dialogs/ZelvinMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cstdlib>

#include "rtl/dialogs/ModalRun.h"
#include "rtl/help/HelpViewer.h"

namespace qev {

namespace {

// One possible button. The name becomes the object name, by which the constructor later finds the
// default and cancel buttons, so a rename here must be repeated in those lists.
struct ButtonRow {
    unsigned bit;
    const char* name;
    const char* caption;
    int result;
};

// Also the order in which the buttons are laid out.
constexpr ButtonRow kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "All", mrAll},
    {mbNoToAll, "NoToAll", "NoToAll", mrNoToAll},
    {mbYesToAll, "YesToAll", "YesToAll", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
};

// The handler sits in a function-local static, so it exists from the first use on and can be set
// before any form is built. Empty means that help goes to the current help viewer.
std::function<void(int, const std::string&)>& HelpHandler() {
    static std::function<void(int, const std::string&)> handler;
    return handler;
}

// Rounds to nearest with halves away from zero, for a positive div. The product is taken in 64
// bits so that it cannot overflow. For n 50, mul 7, div 4: (350 + 2) / 4 = 88.
int MulDivRound(int n, int mul, int div) {
    const long long p = static_cast<long long>(n) * mul;
    return static_cast<int>(p >= 0 ? (p + div / 2) / div : (p - div / 2) / div);
}

// What a Windows label shows of a text with prefixes: "&&" is one "&", a single "&" marks the
// next character (shown without the mark, since the message makes no accelerator). Line ends
// become "\n".
QString DisplayText(const std::string& text) {
    QString in = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c == u'&') {
            // The character after the mark is copied unseen by the tests above, so "&&" yields one
            // "&" and "E&xit" yields "Exit". A mark at the very end is dropped.
            if (i + 1 < in.size()) out += in[++i];
        } else if (c == u'\r') {
            out += u'\n';
            // Skips the LF of a CR LF pair, which would otherwise give a second line break.
            if (i + 1 < in.size() && in[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// When has comes back false the returned pixmap is a mere filler and must not be shown.
QStyle::StandardPixmap IconOf(TMsgDlgType kind, bool& has) {
    has = true;
    switch (kind) {
        case mtWarning: return QStyle::SP_MessageBoxWarning;
        case mtError: return QStyle::SP_MessageBoxCritical;
        case mtInformation: return QStyle::SP_MessageBoxInformation;
        case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
        default: has = false; return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

TZelvinMessageForm::TZelvinMessageForm(const std::string& text, TMsgDlgType kind, unsigned buttons,
                                       QWidget* owner, QSize screenSize)
    : TFormWithHelp(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
    // Must come before the measuring below: avg_, the dialog units and the text rectangle are
    // taken from this font.
    setFont(QApplication::font("QMessageBox"));
    if (!screenSize.isValid()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screenSize = primary ? primary->geometry().size() : QSize(1024, 768);
    }
    // A default title; MessageDlgPosHelp and RunNamedMessage replace it with their caption.
    setWindowTitle(QCoreApplication::applicationName());

    const QFontMetrics fm(font());
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Averages over the 52 letters, dropping the fraction of a pixel. DialogUnitsX and
    // DialogUnitsY read avg_, so it has to be set before the first margin is computed.
    avg_ = QSize(fm.horizontalAdvance(letters) / 52, fm.height());

    const int hMargin = DialogUnitsX(8), vMargin = DialogUnitsY(8);
    const int hSpacing = DialogUnitsX(10), vSpacing = DialogUnitsY(10);
    const int buttonWidth = DialogUnitsX(50), buttonHeight = DialogUnitsY(14),
              buttonGap = DialogUnitsX(4);

    // The measuring and the label both use this converted text, so the marks take up no width.
    const QString shown = DisplayText(text);
    const int wrapWidth = screenSize.width() / 2;
    const int flags = Qt::TextWordWrap | Qt::TextExpandTabs;
    QRect textRect = fm.boundingRect(QRect(0, 0, wrapWidth, 0), flags, shown);
    bool wrapAnywhere = false;
    if (textRect.width() > wrapWidth) {
        // A word longer than the line: break it rather than grow past half the screen.
        textRect = fm.boundingRect(QRect(0, 0, wrapWidth, 0), flags | Qt::TextWrapAnywhere, shown);
        wrapAnywhere = true;
    }
    const int textWidth = textRect.width(), textHeight = textRect.height();

    bool hasIcon = false;
    const QStyle::StandardPixmap icon = IconOf(kind, hasIcon);
    int blockWidth = textWidth, blockHeight = textHeight;
    if (hasIcon) {
        // With an average width of 7 the spacing is 18, so a text 200 wide gives a block of 200 +
        // 32 + 18 = 250.
        blockWidth += 32 + hSpacing;
        blockHeight = std::max(blockHeight, 32);
    }

    int buttonCount = 0;
    for (const auto& b : kButtons)
        if (buttons & b.bit) ++buttonCount;
    // There is one gap fewer than there are buttons: two buttons of 88 with a gap of 7 take 183.
    // The zero case keeps an empty row from getting a negative width.
    const int rowWidth =
        buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonGap : 0;
    const int clientWidth = std::max(blockWidth, rowWidth) + 2 * hMargin;
    const int clientHeight = blockHeight + vSpacing + buttonHeight + 2 * vMargin;
    setFixedSize(clientWidth, clientHeight);
    // A first position in the middle of the screen size. MessageDlgPosHelp keeps it for an axis
    // whose coordinate is negative.
    move(screenSize.width() / 2 - clientWidth / 2, screenSize.height() / 2 - clientHeight / 2);

    if (hasIcon) {
        image_ = new QLabel(this);
        image_->setObjectName("Image");
        image_->setGeometry(hMargin, vMargin, 32, 32);
        image_->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(32, 32));
    }

    message_ = new QLabel(this);
    message_->setObjectName("Message");
    // Keeps Qt from taking text that looks like markup for rich text.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (wrapAnywhere) {
        // QLabel breaks only between words; insert zero-width break chances so it follows the
        // measurement above.
        QString breakable;
        for (QChar c : shown) {
            breakable += c;
            breakable += QChar(0x200B);
        }
        message_->setText(breakable);
    } else {
        message_->setText(shown);
    }
    // The difference is the room taken by icon and spacing, or 0 without an icon. In the example
    // of 250 and 200 with a margin of 14, the text starts at 64.
    message_->setGeometry(blockWidth - textWidth + hMargin, vMargin, textWidth, textHeight);

    int left = (clientWidth - rowWidth) / 2;
    const int top = blockHeight + vMargin + vSpacing;
    for (const auto& b : kButtons) {
        if (!(buttons & b.bit)) continue;
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(b.name);
        button->setGeometry(left, top, buttonWidth, buttonHeight);
        // An auto-default push button clicks itself on Enter when it has the focus. Turning this
        // off here leaves it to the one default button chosen below.
        button->setAutoDefault(false);
        left += buttonWidth + buttonGap;
        const int result = b.result;
        if (b.bit == mbHelp) {
            connect(button, &QPushButton::clicked, this, [this] {
                // The property and helpContext_ are read at the click, not here, because the
                // caller sets them after the constructor has run. No done() follows, so the box
                // stays open.
                const std::string file = property("helpFile").toString().toStdString();
                if (HelpHandler())
                    HelpHandler()(helpContext_, file);
                else
                    CurrentHelpViewer().ShowTopic(file.empty() ? GetFormHelpFile() : file,
                                                  helpContext_);
            });
        } else {
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
    }
    const auto find = [this](const char* name) {
        return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    };
    // The first name found wins. With Yes and No, Enter presses Yes and Esc presses No; a lone OK
    // serves both keys. If no name matches, the pointer ends as nullptr.
    for (const char* name : {"OK", "Yes", "Retry"})
        if ((defaultButton_ = find(name))) break;
    for (const char* name : {"Cancel", "No", "OK"})
        if ((cancelButton_ = find(name))) break;
    if (defaultButton_) {
        defaultButton_->setAutoDefault(true);
        defaultButton_->setDefault(true);
        defaultButton_->setFocus();
    }
}

// With an average width of 7, 8 units give (56 + 2) / 4 = 14 pixels.
int TZelvinMessageForm::DialogUnitsX(int n) const { return MulDivRound(n, avg_.width(), 4); }
int TZelvinMessageForm::DialogUnitsY(int n) const { return MulDivRound(n, avg_.height(), 8); }

void TZelvinMessageForm::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad arrives with KeypadModifier, so that one is let through too.
    // Other combinations go to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Escape) {
            if (cancelButton_) cancelButton_->click();
            // Returns even without a cancel button, so that Esc does nothing in an Abort, Retry,
            // Ignore box; QDialog would reject the form.
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (defaultButton_) defaultButton_->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// QDialog would finish with its own Rejected code, which callers comparing with mr values do not
// expect.
void TZelvinMessageForm::reject() { done(mrCancel); }

void TZelvinMessageForm::closeEvent(QCloseEvent* event) {
    // The title-bar button gives the cancel result.
    setResult(mrCancel);
    // For a visible dialog the base class calls reject(), which here ends the run with mrCancel.
    QDialog::closeEvent(event);
}

std::unique_ptr<TZelvinMessageForm> CreateMessageForm(const std::string& text, TMsgDlgType kind,
                                                      unsigned buttons, QWidget* owner) {
    return std::make_unique<TZelvinMessageForm>(text, kind, buttons, owner);
}

int MessageDlgPosHelp(const std::string& text, const std::string& caption, TMsgDlgType kind,
                      unsigned buttons, int helpContext, int x, int y,
                      const std::string& helpFile) {
    QWidget* owner = QApplication::activeWindow();
    auto form = CreateMessageForm(text, kind, buttons, owner);
    form->SetHelpContext(helpContext);
    // A dynamic property, read back by the help button; an empty name makes the viewer fall back
    // to GetFormHelpFile(), while an installed handler receives it empty.
    form->setProperty("helpFile", QString::fromStdString(helpFile));
    if (x >= 0 || y >= 0) {
        // With x 100 and y -1 the form moves to 100 across and keeps its height on the screen from
        // the constructor.
        form->move(x >= 0 ? x : form->x(), y >= 0 ? y : form->y());
    } else {
        CentreOnActiveMonitor(*form);
    }
    form->setWindowTitle(QString::fromStdString(caption));
    return form->exec();
}

int RunNamedMessage(const std::string& name, const std::string& text, const std::string& caption,
                    TMsgDlgType kind, unsigned buttons) {
    auto form =
        CreateMessageForm(DoubleAmpersands(text), kind, buttons, QApplication::activeWindow());
    form->setObjectName(QString::fromStdString(name));
    form->setWindowTitle(QString::fromStdString(caption));
    CentreOnActiveMonitor(*form);
    return RunModalDialog(*form);
}

std::string DoubleAmpersands(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is fine for UTF-8, since the byte of "&" does not occur inside a longer
    // sequence.
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// Replaces the handler before it; an empty function brings the help viewer back.
void SetMessageHelpHandler(std::function<void(int, const std::string&)> handler) {
    HelpHandler() = std::move(handler);
}

int QtPromptService::MessageBoxEx(const std::string& text, const std::string& caption,
                                  TMsgDlgType kind, unsigned buttons) {
    // The two negative coordinates select centring.
    return MessageDlgPosHelp(DoubleAmpersands(text), caption, kind, buttons, -1, -1, -1, "");
}

void InstallQtPromptService() {
    // Static because the prompt seam is given its address, which has to outlive this call.
    static QtPromptService service;
    SetPromptService(&service);
}

}  // namespace qev
