// The form that picks an operating-system folder for a drive. The folder is the edit's text with
// a trailing separator; "/" and "\" both separate.
//
// Remembered: "LastMappedFolder", the folder with its trailing separator, in the "Dialogs"
// section of the given store, written by a successful Validate only.
#pragma once

#include "plugins/forms/MappingForm.h"

namespace qev {

class TNativeMappingForm : public MappingForm {
public:
    static constexpr const char* kConnectionPrefix = "OSFS>";

    explicit TNativeMappingForm(std::string registryPath);

    // The edit's text with a trailing "/" when it ends in no separator.
    [[nodiscard]] std::string Folder() const;
    [[nodiscard]] std::string ConnectionString() const override;
    bool Validate() override;
    void InitializeFromIni() override;
    void SaveToIni();

protected:
    void btnBrowseClick() override;
    [[nodiscard]] std::string ComputeDisplayName() const override;
};

class TExternalNativeMappingForm final : public TExternalMappingForm {
public:
    using TExternalMappingForm::TExternalMappingForm;
};

// The store of the folder form: "NativeFileSystem.txt" beside the user's registry file.
[[nodiscard]] std::string NativeFormRegistryPath();

}  // namespace qev
