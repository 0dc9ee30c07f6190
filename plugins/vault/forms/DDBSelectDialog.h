// The form that picks a design database for a drive: an existing one (open mode) or the name of
// a new one (create mode, the database itself is made afterwards by the host). The entry is a
// file path of the operating system; ".DDB" is added when its last part has no ".".
//
// Remembered: "LastOpenedDDB", the edit's text as typed, in the "Dialogs" section of the given
// store, written by a successful Validate only.
#pragma once

#include "plugins/forms/MappingForm.h"

namespace qev {

class TDDBSelectForm : public MappingForm {
public:
    static constexpr const char* kConnectionPrefix = "DDBFS>";

    TDDBSelectForm(bool openMode, std::string registryPath);

    [[nodiscard]] bool OpenMode() const { return openMode_; }
    // The edit's text with ".DDB" when its last part holds no ".".
    [[nodiscard]] std::string EnteredPath() const;
    [[nodiscard]] std::string ConnectionString() const override;
    bool Validate() override;

protected:
    void InitializeFromIni() override;
    void btnBrowseClick() override;
    [[nodiscard]] std::string ComputeDisplayName() const override;

private:
    bool ValidateOpen(const std::string& path);
    bool ValidateCreate(const std::string& path);

    bool openMode_;
};

class TExternalDDBSelectForm final : public TExternalMappingForm {
public:
    using TExternalMappingForm::TExternalMappingForm;
};

// The store of the database forms: "DDBFileSystem.txt" beside the user's registry file.
[[nodiscard]] std::string DDBFormsRegistryPath();

// The first of "NewDatabase.DDB", "NewDatabase1.DDB", "NewDatabase2.DDB", ... that names no
// file in folder (which ends with "/").
[[nodiscard]] std::string FirstFreeDatabaseName(const std::string& folder);

}  // namespace qev
