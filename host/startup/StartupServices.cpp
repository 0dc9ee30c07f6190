#include "host/startup/StartupServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "host/startup/StartUp.h"

namespace qev {

QtStartupWindows::QtStartupWindows(std::string systemFolder,
                                   std::function<std::optional<StartupAnchor>()> anchor)
    : systemFolder_(std::move(systemFolder)), anchor_(std::move(anchor)) {}

void QtStartupWindows::ShowStartUpWindow(const std::string& bitmapName) {
    qev::ShowStartUpWindow(systemFolder_, bitmapName);
}

void QtStartupWindows::CloseStartUpWindow() { qev::CloseStartUpWindow(); }

void QtStartupWindows::ShowProductStartup(const std::string& bitmapName) {
    if (!product_) product_ = std::make_unique<ProductStartup>(systemFolder_, anchor_);
    product_->Show(bitmapName);
}

void QtStartupWindows::HideProductStartup() {
    if (product_) product_->Hide();
}

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& raw : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            if (pattern == "*.*" || pattern == "*") {
                patterns << "*";
                continue;
            }
            patterns << pattern;
            if (pattern.toLower() != pattern) patterns << pattern.toLower();
            if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
        }
        QString description = parts[i];
        const int open = description.indexOf('(');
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
            if (!f.isEmpty()) files.push_back(f.toStdString());
        }
        return files;
    };
}

}  // namespace qev
