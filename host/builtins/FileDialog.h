// The common file dialogs that servers ask for through "Client:RunCommonDialog" with
// "Dialog=FileOpenSave". The parameters give the mode, the starting path, the title, the
// document kind and the offered file types; the answers go back into the same buffer, never past
// its size. The open dialog remembers the folder last used in the user's registry store.
//
// Parameters read: "Mode" (0 or 3 open, 1 save, 2 and 4 refused with a message, others do
// nothing), "Path", "Prompt", "DocumentType", "SelectedType" (default "All files(*.*)") and
// "FileType1", "FileType2", ... up to the first missing number, each "kind:filter" (without ":"
// the kind is "All"). Answers: "Result" ("True" or "False"); after a confirmed dialog also
// "Path", "DocumentType" and "SelectedType".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qev {

class RegistryStore;

inline constexpr const char* kAllFilesFilter = "All files(*.*)";
inline constexpr const char* kFileDialogHistorySection = "Client File Open Dialog History";
inline constexpr const char* kOpenFileHistoryKey = "ClientOpenFile";

struct TFileType {
    std::string Filter;  // the text shown in the type list
    std::string Kind;    // document kind
    std::string Mask;    // the pattern between the filter's parentheses
};

struct TFileDialogSettings {
    int Mode = 0;
    std::string Path;
    std::string Prompt;
    std::string DocumentType;
    std::string SelectedType;
    std::vector<TFileType> FileTypes;
};

// What a file dialog is asked to show.
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string folder;    // initial folder, with a trailing "/"
    std::string fileName;  // initial file name
    // (filter text, mask) in list order; "Desc|mask|..." form in FilterText.
    std::vector<std::pair<std::string, std::string>> types;
    int index = 0;  // the preselected type, from 1; 0 for none
    [[nodiscard]] std::string FilterText() const;
};

struct FileDialogChoice {
    std::string path;  // the chosen file, full path
    int index = 0;     // the type selected when confirmed, from 1
};

// Shows the dialog; nothing when cancelled. An open dialog only confirms an existing file; a
// save dialog asks before an existing file is overwritten and refuses a read-only one.
using FileDialogRunner = std::function<std::optional<FileDialogChoice>(const FileDialogRequest&)>;

struct FileDialogServices {
    FileDialogRunner run;
    RegistryStore* registry = nullptr;                          // nullptr: UserRegistry()
    std::function<void(const std::string& message)> showError;  // empty: ShowErrorMessage
    std::string examplesFolder;                                 // empty: GetExamplesFolder()
    std::string documentsFolder;                                // empty: GetDocumentsFolder()
};

void AddFileType(TFileDialogSettings& settings, std::string_view filter, std::string_view kind);

// Reads the settings and empties the buffer. A "Mode" that is not a number throws
// std::invalid_argument before anything is changed.
[[nodiscard]] TFileDialogSettings ReadSettings(char* parameters, std::int32_t size);

// Writes the answers into the emptied buffer of size bytes (terminator included). A chosen path
// that does not fit whole answers "Result=False"; DocumentType and SelectedType are cut at a
// character boundary to what is left, and left out when empty. Nothing is written into a buffer of size 0.
void WriteAnswers(char* parameters, std::int32_t size, bool confirmed,
                  const TFileDialogSettings& settings);

std::string ReadDialogHistory(RegistryStore& registry, const std::string& key);
void WriteDialogHistory(RegistryStore& registry, const std::string& key, const std::string& path);

// Runs the whole exchange; gives -1 (done).
std::int32_t ExecuteFileDialog(char* parameters, std::int32_t size,
                               const FileDialogServices& services);

}  // namespace qev
