/*
 * Lets the user type or browse to a folder and turns it into a connection string and a display
 * name. Folder supplies the one spelling on which the connection string, the name, the check and
 * the remembered entry are built. Validate stores the entry once it has passed the check, and a
 * later form reads it back on its first showing.
 */
#include "plugins/host/forms/NativeMappingDialog.h"

#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "rtl/VfsPathMap.h"

namespace qev {

namespace {

constexpr const char* kLastMapped = "LastMappedFolder";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string NativeFormRegistryPath() {
    const std::string user = RegistryStore::DefaultFilePath();
    // An empty path makes the form read nothing back and remember nothing.
    if (user.empty()) return {};
    return std::filesystem::path(user).parent_path().string() + "/NativeFileSystem.txt";
}

TNativeMappingForm::TNativeMappingForm(std::string registryPath)
    : MappingForm("NativeMappingForm", "Folder:", std::move(registryPath)) {}

std::string TNativeMappingForm::Folder() const {
    std::string folder = Location();
    // An empty edit gives "/", the root, which is why Validate looks at Location first.
    if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
    return folder;
}

std::string TNativeMappingForm::ConnectionString() const { return kConnectionPrefix + Folder(); }

std::string TNativeMappingForm::ComputeDisplayName() const {
    std::string folder = Folder();
    while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    if (folder.empty()) return {};
    // A bare drive such as "C:".
    const auto colon = folder.find(':');
    // "C:\" has become "C:" by now and gives "C Drive", while "/home/music/" goes on to give
    // "music".
    if (colon != std::string::npos && colon + 1 == folder.size())
        return folder.substr(0, colon) + " Drive";
    const auto sep = folder.find_last_of("/\\");
    return sep == std::string::npos ? folder : folder.substr(sep + 1);
}

void TNativeMappingForm::InitializeFromIni() {
    SetDisplayName({});
    // Setting a new text also recomputes the display name, through textChanged.
    ebLocation->setText(QString::fromStdString(ReadRemembered(kLastMapped).value_or("")));
    if (ebLocation->text().isEmpty())
        ebLocation->setText(QString::fromStdString(MappingFormStartFolder()));
}

void TNativeMappingForm::SaveToIni() { Remember(kLastMapped, Folder()); }

void TNativeMappingForm::btnBrowseClick() {
    QFileDialog dialog(this, windowTitle(), ebLocation->text());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    std::string folder = dialog.selectedFiles().first().toStdString();
    if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
    ebLocation->setText(QString::fromStdString(folder));
}

bool TNativeMappingForm::Validate() {
    std::error_code ec;
    const auto posix = Location().empty() ? std::nullopt : VfsToPosixPath(Folder());
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // reads as no folder.
    if (!posix || !std::filesystem::is_directory(*posix, ec)) {
        ShowError("Please enter a valid folder path.");
        return false;
    }
    SaveToIni();
    return true;
}

}  // namespace qev
