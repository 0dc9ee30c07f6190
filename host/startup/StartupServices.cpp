/*
 * Connects the client's start-up windows and file dialogs to Qt. QtStartupWindows forwards splash
 * calls to the program-wide splash functions and product calls to a ProductStartup it owns. The
 * two factory functions return callables without state of their own; both convert the filter text
 * with QtNameFilters and take as owner whichever window is active when they are called.
 */
#include "host/startup/StartupServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "host/startup/StartUp.h"

namespace qev {

QtStartupWindows::QtStartupWindows(std::string systemFolder,
                                   std::function<std::optional<StartupAnchor>()> anchor)
    : systemFolder_(std::move(systemFolder)), anchor_(std::move(anchor)) {}

void QtStartupWindows::ShowStartUpWindow(const std::string& bitmapName) {
    // The qualifier is needed: the plain name would find this member function again and recurse
    // without end.
    qev::ShowStartUpWindow(systemFolder_, bitmapName);
}

void QtStartupWindows::CloseStartUpWindow() { qev::CloseStartUpWindow(); }

void QtStartupWindows::ShowProductStartup(const std::string& bitmapName) {
    if (!product_) product_ = std::make_unique<ProductStartup>(systemFolder_, anchor_);
    product_->Show(bitmapName);
}

void QtStartupWindows::HideProductStartup() {
    // Hiding before the first product window was asked for does nothing and does not create the
    // object.
    if (product_) product_->Hide();
}

// Turns "Data (*.Ddb)|*.Ddb;*.*" into "Data (*.Ddb *.ddb *.DDB *)". The patterns in the
// description are cut off because the converted list is appended in their place.
QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts are taken in pairs, so a last part without a partner, as after a closing "|", is
    // dropped. Empty text gives no pair and an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& raw : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            if (pattern == "*.*" || pattern == "*") {
                patterns << "*";
                continue;
            }
            patterns << pattern;
            // Adds the lower-case and upper-case spellings only where they differ, so "*.ddb"
            // gains just "*.DDB".
            if (pattern.toLower() != pattern) patterns << pattern.toLower();
            if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
        }
        QString description = parts[i];
        const int open = description.indexOf('(');
        // A description that begins with "(" is kept whole, since cutting there would leave it
        // empty.
        if (open > 0) description = description.left(open).trimmed();
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters.join(";;");
}

FileOpenPrompt QtFileOpenPrompt() {
    // Qt's own dialog, so that it can be placed on the monitor of the calling window.
    static constexpr QFileDialog::Options kOptions = QFileDialog::DontUseNativeDialog;
    return [](const std::string& filter, bool multiSelect) {
        std::vector<std::string> files;
        QWidget* owner = QApplication::activeWindow();
        if (multiSelect) {
            for (const QString& f : QFileDialog::getOpenFileNames(
                     owner, QString(), QString(), QtNameFilters(filter), nullptr, kOptions))
                files.push_back(f.toStdString());
        } else {
            const QString f = QFileDialog::getOpenFileName(
                owner, QString(), QString(), QtNameFilters(filter), nullptr, kOptions);
            // A cancelled dialog returns an empty string, which must not enter the list as a file;
            // the caller then gets an empty list.
            if (!f.isEmpty()) files.push_back(f.toStdString());
        }
        return files;
    };
}

FileDialogRunner QtFileDialogRunner() {
    return [](const FileDialogRequest& r) -> std::optional<FileDialogChoice> {
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(r.title),
                           QString::fromStdString(r.folder));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QString filterText = QtNameFilters(r.FilterText());
        // Splitting an empty text would yield one empty filter, so that case is handled apart.
        const QStringList filters =
            filterText.isEmpty() ? QStringList() : filterText.split(QStringLiteral(";;"));
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        // The request counts filters from 1. An index outside the list selects nothing and leaves
        // the dialog's own default.
        if (r.index >= 1 && r.index <= filters.size())
            dialog.selectNameFilter(filters[r.index - 1]);
        if (r.save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (!r.fileName.empty()) dialog.selectFile(QString::fromStdString(r.fileName));
        // Each turn runs the same dialog object again, so after a refusal the user goes on from
        // where they were; cancelling ends the loop with no choice.
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            const QString path = dialog.selectedFiles().first();
            const QFileInfo info(path);
            if (r.save && info.exists() && !info.isWritable()) {
                QMessageBox::warning(&dialog, dialog.windowTitle(),
                                     path + QStringLiteral("\nThis file is read-only.\n"
                                                           "Use a different file name."));
                continue;
            }
            FileDialogChoice choice;
            choice.path = path.toStdString();
            // Back to counting from 1: the second filter has position 1 and gives 2. A filter not
            // in the list gives -1 and so 0, and the request's index is returned instead.
            choice.index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
            if (choice.index == 0) choice.index = r.index;
            return choice;
        }
    };
}

}  // namespace qev
