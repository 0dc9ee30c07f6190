// The common part of the small forms with which a user picks what a drive maps onto: a label, the
// edit ebLocation, the button btnBrowse "Browse...", the display name with its change report,
// and the entry remembered in a registry store. Derived forms give the connection string, the
// check of the entry, the start-up entry and the browsing.
//
// TExternalMappingForm hands such a form out as IVFSMappingForm; the form then fills the host's
// panel whatever place the panel gives.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "plugins/forms/ExternalForm.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {

class MappingForm : public QWidget {
public:
    // registryPath: the store that keeps the last entry (section "Dialogs").
    MappingForm(const char* caption, const char* label, std::string registryPath);

    QLabel* Label1;
    QLineEdit* ebLocation;
    QPushButton* btnBrowse;

    [[nodiscard]] const std::string& DisplayName() const { return displayName_; }
    [[nodiscard]] virtual std::string ConnectionString() const = 0;
    // Checks the entry, says why it is refused in a message box, remembers it on success.
    virtual bool Validate() = 0;
    // Called with the new display name whenever it changes.
    std::function<void(const std::string&)> onDisplayNameChanged;

    // The error message box (OK) and the question (Yes/No, true for Yes) of the forms.
    void ShowError(const QString& text);
    bool Ask(const QString& text);

protected:
    // The start-up entry, read when the form is first shown.
    virtual void InitializeFromIni() = 0;
    virtual void btnBrowseClick() = 0;
    // Recomputes the display name after a change of the edit.
    virtual std::string ComputeDisplayName() const = 0;

    void SetDisplayName(const std::string& name);
    void ebLocationChange();
    [[nodiscard]] std::string Location() const { return ebLocation->text().toStdString(); }

    // The remembered entry: value name in section "Dialogs" of the store.
    [[nodiscard]] std::optional<std::string> ReadRemembered(const char* name) const;
    void Remember(const char* name, const std::string& value);

    void showEvent(QShowEvent* event) override;

private:
    std::string registryPath_;
    std::string displayName_;
    bool shownOnce_ = false;
};

// Where a form starts without a remembered entry: "Examples/" in the program's folder, the one
// that holds the System folder the plug-in was loaded from (else the running program's).
[[nodiscard]] std::string MappingFormStartFolder();

class TExternalMappingForm : public TExternalForm<IVFSMappingForm> {
public:
    explicit TExternalMappingForm(MappingForm* form);
    ~TExternalMappingForm() override;

    Bool32 Validate() noexcept override;
    const char* GetDisplayName() noexcept override;
    const char* GetConnectionString() noexcept override;
    void SetOnChange(TVFSMappingChangeFunc callback, void* context) noexcept override;
    // The form fills the holder's panel: only the size counts.
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override;

private:
    MappingForm* Mapping() const;

    TVFSMappingChangeFunc callback_ = nullptr;
    void* context_ = nullptr;
    std::string displayName_, connectionString_;
};

// Hands the form make gives out through out (one reference), or leaves it nullptr when no widget
// application runs or the form cannot be made.
void HandOutMappingForm(IVFSMappingForm** out, const std::function<TExternalMappingForm*()>& make);

}  // namespace qev
