/*
 * Lets the user name a database file and turns the entry into a connection string and a drive
 * name. The text of the edit goes through EnteredPath, which adds a missing extension, so the
 * checks, the connection string and the display name all speak of the same file. Validate branches
 * on the mode: opening tries a real connection, while creating proves that the name is free and
 * that a file can be made there. After a success the entry is stored, and InitializeFromIni starts
 * from it the next time.
 */
#include "plugins/vault/forms/DDBSelectDialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "plugins/vault/fs/VFSDatabaseFileSystem.h"

namespace qev {

namespace {

constexpr const char* kLastOpened = "LastOpenedDDB";
constexpr const char* kFilter = "Design Databases (*.ddb *.DDB);;All files (*)";

// Where the last part of a path starts (after the last "/").
std::size_t LastPartStart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// lstat does not follow links, so a link whose target is gone still counts as existing. That
// agrees with the O_EXCL open in ValidateCreate, which refuses such a link too.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The file's name before its first "." names the drive and the database's top item: it must not
// be empty nor hold a character such names refuse.
bool NamesADrive(const std::string& name) {
    return !name.empty() && name.find_first_of(":\\") == std::string::npos;
}

}  // namespace

std::string DDBFormsRegistryPath() {
    const std::string user = RegistryStore::DefaultFilePath();
    // Without this test an empty path would give "/DDBFileSystem.txt", a file in the root folder
    // of the system.
    if (user.empty()) return {};
    return std::filesystem::path(user).parent_path().string() + "/DDBFileSystem.txt";
}

std::string FirstFreeDatabaseName(const std::string& folder) {
    if (!Exists(folder + "NewDatabase.DDB")) return "NewDatabase.DDB";
    // Stops at the first gap in the numbers. The name is not reserved, so ValidateCreate tests it
    // again later.
    for (int n = 1;; ++n) {
        std::string name = "NewDatabase" + std::to_string(n) + ".DDB";
        if (!Exists(folder + name)) return name;
    }
}

TDDBSelectForm::TDDBSelectForm(bool openMode, std::string registryPath)
    : MappingForm("DDBSelectForm", "DDB Path:", std::move(registryPath)), openMode_(openMode) {}

// "/data.v2/parts" becomes "/data.v2/parts.DDB". An entry that ends with "/" gets ".DDB" as its
// whole file name, which leaves the display name empty and so fails NamesADrive.
std::string TDDBSelectForm::EnteredPath() const {
    std::string path = Location();
    // Only the file's own name counts: folders with a "." are common here.
    if (path.find('.', LastPartStart(path)) == std::string::npos) path += ".DDB";
    return path;
}

std::string TDDBSelectForm::ConnectionString() const { return kConnectionPrefix + EnteredPath(); }

std::string TDDBSelectForm::ComputeDisplayName() const {
    if (Location().empty()) return {};
    const std::string path = EnteredPath();
    std::string name = path.substr(LastPartStart(path));
    // Cuts at the first dot, not the last: "Gear.v2.DDB" gives "Gear".
    return name.substr(0, name.find('.'));
}

void TDDBSelectForm::InitializeFromIni() {
    std::string text = ReadRemembered(kLastOpened).value_or("");
    // When creating, only the folder of the remembered file is kept, because its own name would be
    // refused as already taken.
    if (!openMode_) text = text.substr(0, LastPartStart(text));
    if (text.empty()) text = MappingFormStartFolder();
    if (!openMode_) {
        // FirstFreeDatabaseName joins folder and name without a separator, so the slash must be
        // there first. With no folder at all the names are tried in the current directory.
        if (!text.empty() && text.back() != '/') text += '/';
        text += FirstFreeDatabaseName(text);
    }
    ebLocation->setText(QString::fromStdString(text));
}

void TDDBSelectForm::btnBrowseClick() {
    const std::string text = Location();
    QFileDialog dialog(this, windowTitle(),
                       QString::fromStdString(text.substr(0, LastPartStart(text))), kFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix("DDB");
    if (openMode_) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Validate asks about an existing file; the dialog does not ask a second time.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // A cancelled dialog leaves the edit as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    ebLocation->setText(dialog.selectedFiles().first());
}

bool TDDBSelectForm::Validate() {
    const std::string path = EnteredPath();
    if (!(openMode_ ? ValidateOpen(path) : ValidateCreate(path))) return false;
    Remember(kLastOpened, Location());
    return true;
}

bool TDDBSelectForm::ValidateOpen(const std::string& path) {
    std::error_code ec;
    // The form of is_regular_file that takes an error code answers false for a path it cannot
    // examine instead of throwing.
    if (!NamesADrive(ComputeDisplayName()) || !std::filesystem::is_regular_file(path, ec)) {
        ShowError("Please enter a valid file path.");
        return false;
    }
    // A regular file of another kind is caught here, because IsConnected runs a statement on Items
    // and does not just ask whether the connection is open. The object is reference counted, so it
    // is given up with Release, and the answer must be taken before that.
    auto* fs = new TDDBFileSystem(kConnectionPrefix + path);
    fs->AddRef();
    const bool connected = fs->IsConnected() != 0;
    fs->Release();
    if (!connected) {
        ShowError("That is not a valid DDB file.");
        return false;
    }
    return true;
}

bool TDDBSelectForm::ValidateCreate(const std::string& path) {
    const std::size_t start = LastPartStart(path);
    if (start >= path.size() || !NamesADrive(ComputeDisplayName())) {
        ShowError("Please enter a valid file path.");
        return false;
    }
    if (Exists(path)) {
        ShowError("There is already a file with that name.");
        return false;
    }
    const std::string folder = path.substr(0, start);
    std::error_code ec;
    // An empty folder means the current directory, which needs no test.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        if (!Ask("That folder does not exist. Create?")) return false;
        std::filesystem::create_directories(folder, ec);
        // The folder itself is looked at again because create_directories also returns false when
        // there was nothing left to create.
        if (!std::filesystem::is_directory(folder, ec)) {
            ShowError("Error creating folder.");
            return false;
        }
    }
    // The file can be written: made empty and erased again; only a new file is ever touched.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A file that appeared after the Exists test makes the open fail, and the unlink is then not
    // reached, so that file survives.
    if (fd < 0 || ::close(fd) != 0 || ::unlink(path.c_str()) != 0) {
        ShowError("Error writing file.");
        return false;
    }
    return true;
}

}  // namespace qev
