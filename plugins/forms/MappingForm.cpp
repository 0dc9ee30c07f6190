/*
 * Builds the label, edit and button of a mapping form and carries changes of the edit to the host.
 * A new text reaches ebLocationChange, which asks the derived form for a display name;
 * SetDisplayName passes it on through onDisplayNameChanged when it differs, and
 * TExternalMappingForm calls the host's callback with it. The first showing fills the edit through
 * InitializeFromIni, so a host that wants the first name reported must call SetOnChange before
 * that.
 */
#include "plugins/forms/MappingForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include <dlfcn.h>
#include <strings.h>

#include <filesystem>

#include "rtl/Guarded.h"

namespace qev {

namespace {
constexpr const char* kSection = "Dialogs";
}

MappingForm::MappingForm(const char* caption, const char* label, std::string registryPath)
    : registryPath_(std::move(registryPath)) {
    setWindowTitle(caption);
    setObjectName(caption);
    resize(452, 89);
    Label1 = new QLabel(label, this);
    Label1->setObjectName("Label1");
    ebLocation = new QLineEdit(this);
    ebLocation->setObjectName("ebLocation");
    btnBrowse = new QPushButton("Browse...", this);
    btnBrowse->setObjectName("btnBrowse");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(ebLocation, 1, 0);
    grid->addWidget(btnBrowse, 1, 1);
    grid->setRowStretch(2, 1);
    Label1->setBuddy(ebLocation);
    // Focus given to the form lands in the edit, and ExternalFormCore::SetFocus judges the edit's
    // focus policy instead of the form's.
    setFocusProxy(ebLocation);
    // setText fires this as well as typing. The handler reaches the pure virtual
    // ComputeDisplayName, so the edit must get no text in this constructor.
    connect(ebLocation, &QLineEdit::textChanged, this, [this] { ebLocationChange(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
}

void MappingForm::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

bool MappingForm::Ask(const QString& text) {
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    this);
    return box.exec() == QMessageBox::Yes;
}

void MappingForm::SetDisplayName(const std::string& name) {
    // An edit that leaves the name as it was, such as a separator added to the end of a folder,
    // reports nothing.
    if (name == displayName_) return;
    displayName_ = name;
    if (onDisplayNameChanged) onDisplayNameChanged(displayName_);
}

void MappingForm::ebLocationChange() { SetDisplayName(ComputeDisplayName()); }

std::optional<std::string> MappingForm::ReadRemembered(const char* name) const {
    if (registryPath_.empty()) return std::nullopt;
    RegistryStore store(registryPath_);
    (void)store.Load();  // a damaged store keeps what could be read
    return store.ReadString(kSection, name);
}

void MappingForm::Remember(const char* name, const std::string& value) {
    if (registryPath_.empty()) return;
    RegistryStore store(registryPath_);
    (void)store.Load();
    store.WriteString(kSection, name, value);
    (void)store.Save();
}

void MappingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing: a host that moves its panel shows the form again, and what the
    // user typed meanwhile stays.
    if (shownOnce_) return;
    shownOnce_ = true;
    InitializeFromIni();
}

std::string MappingFormStartFolder() {
    // A plug-in lives in the System folder beside the program file.
    Dl_info self{};
    // The address of this very function makes dladdr name the module it was loaded from:
    // /opt/app/System/x.so gives /opt/app/Examples/.
    if (dladdr(reinterpret_cast<void*>(&MappingFormStartFolder), &self) && self.dli_fname) {
        const std::filesystem::path folder = std::filesystem::path(self.dli_fname).parent_path();
        if (strcasecmp(folder.filename().c_str(), "System") == 0)
            return folder.parent_path().string() + "/Examples/";
    }
    // Otherwise the program file decides: /opt/app/run gives /opt/app/Examples/, and an unreadable
    // link leaves a path relative to the working directory.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "Examples/";
    return exe.parent_path().string() + "/Examples/";
}

TExternalMappingForm::TExternalMappingForm(MappingForm* form) : TExternalForm(form) {
    // form must not be null here, although the base class would accept that.
    form->onDisplayNameChanged = [this](const std::string& name) {
        if (callback_) callback_(context_, name.c_str());
    };
}

TExternalMappingForm::~TExternalMappingForm() {
    // The form outlives this part of the object for a moment; it reports to nobody meanwhile.
    if (Mapping()) Mapping()->onDisplayNameChanged = nullptr;
}

MappingForm* TExternalMappingForm::Mapping() const { return static_cast<MappingForm*>(Form()); }

Bool32 TExternalMappingForm::Validate() noexcept {
    return Guarded(kFalse32, [&] { return ToBool32(Mapping() && Mapping()->Validate()); });
}

const char* TExternalMappingForm::GetDisplayName() noexcept {
    // Kept in a member so that the returned pointer outlives this call; the next call may
    // invalidate it.
    displayName_ = Mapping() ? Mapping()->DisplayName() : std::string();
    return displayName_.c_str();
}

const char* TExternalMappingForm::GetConnectionString() noexcept {
    Guarded([&] { connectionString_ = Mapping() ? Mapping()->ConnectionString() : std::string(); });
    return connectionString_.c_str();
}

void TExternalMappingForm::SetOnChange(TVFSMappingChangeFunc callback, void* context) noexcept {
    callback_ = callback;
    context_ = context;
}

void TExternalMappingForm::SetBounds(std::int32_t, std::int32_t, std::int32_t width,
                                     std::int32_t height) {
    // For 40, 60, 300, 80 the form gets 0, 0, 300, 80.
    core_.SetBounds(0, 0, width, height);
}

void HandOutMappingForm(IVFSMappingForm** out, const std::function<TExternalMappingForm*()>& make) {
    if (!out) return;
    *out = nullptr;
    // Widgets need a QApplication; with a plain QCoreApplication, or none at all, make is not
    // called.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    *out = Guarded<IVFSMappingForm*>(nullptr, [&]() -> IVFSMappingForm* {
        auto* form = make();
        // The count starts at 0, so this is the caller's one reference, and its Release deletes
        // the object together with the form.
        form->AddRef();
        return form;
    });
}

}  // namespace qev
