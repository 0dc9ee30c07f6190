/*
 * Shows an exception to the user and acts on the answer. The reporter builds a handler for each
 * exception; the handler closes the splash, runs the dialog and turns its result into either
 * re-enabling or closing the main window. Hooks supply the links to the rest of the program, and
 * an empty one is skipped or replaced by a default.
 */
#include "host/startup/ClientException.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "rtl/Rt_Param.h"

namespace qev {

namespace {

// The stored message, the exception's own text and the captions come from outside: plain text.
QLabel* PlainLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

TExceptionIgnore::TExceptionIgnore(const std::string& exceptionMessage, const std::string& message,
                                   QWidget* owner)
    : TFormWithHelp(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
      information_(exceptionMessage + "\r\r" + message) {
    setObjectName("ExceptionIgnore");
    setWindowTitle("Error");
    setFixedSize(422, 169);

    // One page with its tab bar hidden, so the tab widget serves as a plain frame.
    auto* tabs = new QTabWidget(this);
    tabs->setGeometry(8, 8, 407, 126);
    tabs->tabBar()->hide();
    auto* page = new QWidget;
    tabs->addTab(page, QString());
    auto* group = new QGroupBox("Information", page);
    group->setGeometry(11, 8, 382, 104);
    QString shown = QString::fromStdString(information_);
    // Pairs go first; otherwise "\r\n" would turn into two line breaks. Only this copy changes,
    // and information_ keeps its carriage returns.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    label_ = PlainLabel(group, shown);
    label_->setObjectName("Information");
    label_->setGeometry(14, 24, 355, 73);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TranslucentBackground);

    ignore_ = new QPushButton("OK", this);
    ignore_->setObjectName("Ignore");
    ignore_->setGeometry(337, 138, 75, 25);
    ignore_->setDefault(true);
    quit_ = new QPushButton("Quit", this);
    quit_->setObjectName("Quit");
    quit_->setGeometry(257, 138, 75, 25);
    // Hidden but still connected, so showing it is enough to make it work.
    quit_->setVisible(false);
    connect(ignore_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(quit_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

// QDialog's own handler goes through reject(), which does nothing here, so the dialog is ended
// directly with done().
void TExceptionIgnore::closeEvent(QCloseEvent* event) {
    event->accept();
    done(QDialog::Rejected);
}

// Only the host's text is cut: 300 bytes shrink to at most 255. The exception's message stays
// whole.
TExceptionHandler::TExceptionHandler(std::string exceptionMessage, const std::string& message,
                                     ExceptionDialogHooks hooks)
    : exceptionMessage_(std::move(exceptionMessage)),
      message_(CutUtf8(message, kExceptionMessageLimit)),
      hooks_(std::move(hooks)) {}

bool TExceptionHandler::Show() {
    if (hooks_.closeSplash) hooks_.closeSplash();
    TExceptionIgnore dialog(exceptionMessage_, message_);
    const int result = hooks_.run ? hooks_.run(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void TExceptionHandler::Handle() {
    const bool ok = Show();
    // Asked afterwards: the main window may have changed while the dialog was up.
    QWidget* main = hooks_.mainWindow ? hooks_.mainWindow() : nullptr;
    if (ok) {
        if (main) main->setEnabled(true);
        return;
    }
    // close() is a request that the window's own close handler can refuse. terminate is called
    // only when there is no main window.
    if (main)
        main->close();
    else if (hooks_.terminate)
        hooks_.terminate();
}

void DialogExceptionReporter::ShowException(const std::string& exceptionMessage,
                                            const std::string& hostText) {
    // The hooks are copied, not moved, so the reporter can serve the next exception too.
    TExceptionHandler handler(exceptionMessage, hostText, hooks_);
    handler.Handle();
}

}  // namespace qev
