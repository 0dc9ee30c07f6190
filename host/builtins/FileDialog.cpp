/*
 * Runs one file dialog for a caller that passes its wishes and receives its answers in the same
 * text buffer. ExecuteFileDialog first has ReadSettings parse and empty the buffer, then shows the
 * open or save dialog by mode, and last lets WriteAnswers fill the buffer again. Between these
 * steps the TFileDialogSettings carry everything: a confirmed dialog overwrites Path and
 * SelectedType in them, a cancelled one leaves them as read. Type positions exchanged with the
 * runner count from 1.
 */
#include "host/builtins/FileDialog.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/registry/RegistryStore.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

std::string Cut(std::string_view text) { return std::string(CutUtf8(text, kMaxParameterText)); }

bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The whole text must be a number: "3" gives 3, while an empty text, "1x" or one with a leading
// space throws.
int ParseMode(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return value;
}

RegistryStore& Registry(const FileDialogServices& s) {
    return s.registry ? *s.registry : UserRegistry();
}

// On false, whether from a missing runner or a cancelled dialog, path and index keep the caller's
// values.
bool RunDialog(const FileDialogServices& s, FileDialogRequest& request, std::string& path,
               int& index) {
    if (!s.run) return false;
    const std::optional<FileDialogChoice> choice = s.run(request);
    if (!choice) return false;
    // Not cut to a length: a cut path names another file; the answer's buffer bounds it.
    path = choice->path;
    index = choice->index;
    return true;
}

bool ShowOpenDialog(TFileDialogSettings& settings, const FileDialogServices& s) {
    FileDialogRequest request;
    int index = 0;
    for (std::size_t i = 0; i < settings.FileTypes.size(); ++i) {
        const TFileType& type = settings.FileTypes[i];
        request.types.emplace_back(type.Filter, type.Mask);
        if (type.Filter == settings.SelectedType) index = static_cast<int>(i) + 1;
    }
    std::string path = settings.Path;
    // The fallback replaces the whole path and ends in a slash, so the file name proposed below is
    // then empty too.
    if (!FolderExists(PosixFolderWithSlash(path)))
        path = s.examplesFolder.empty() ? GetExamplesFolder() : WithSlash(s.examplesFolder);
    request.title = settings.Prompt;
    request.fileName = PosixNamePart(path);
    request.folder = PosixFolderWithSlash(path);
    request.index = index;
    RegistryStore& registry = Registry(s);
    const std::string remembered = ReadDialogHistory(registry, kOpenFileHistoryKey);
    // A remembered folder wins over the one from Path, but the proposed file name still comes from
    // Path.
    if (!remembered.empty()) request.folder = WithSlash(remembered);
    if (!RunDialog(s, request, path, index)) return false;
    WriteDialogHistory(registry, kOpenFileHistoryKey, path);
    settings.Path = path;
    // The runner's index may be 0 or out of range; SelectedType then stays as it was read.
    if (index >= 1 && index <= static_cast<int>(settings.FileTypes.size()))
        settings.SelectedType = settings.FileTypes[static_cast<std::size_t>(index - 1)].Filter;
    return true;
}

bool ShowSaveDialog(TFileDialogSettings& settings, const FileDialogServices& s) {
    // The list is not cut to a length: a cut could split a type from its mask.
    std::vector<const TFileType*> listed;
    FileDialogRequest request;
    request.save = true;
    // The first listed type is preselected unless SelectedType matches another one.
    int index = 1;
    for (const TFileType& type : settings.FileTypes) {
        // The kinds are compared exactly, so a type of kind "All" is listed only when DocumentType
        // is "All" as well.
        if (type.Kind != settings.DocumentType) continue;
        listed.push_back(&type);
        request.types.emplace_back(type.Filter, type.Mask);
        if (type.Filter == settings.SelectedType) index = static_cast<int>(listed.size());
    }
    std::string folder = PosixFolderWithSlash(settings.Path);
    if (!FolderExists(folder))
        folder = WithSlash(s.documentsFolder.empty() ? GetDocumentsFolder() : s.documentsFolder);
    request.title = settings.Prompt;
    request.fileName = PosixNamePart(settings.Path);
    request.folder = folder;
    request.index = index;
    std::string path;
    if (!RunDialog(s, request, path, index)) return false;
    settings.Path = path;
    // The index counts the listed types, not FileTypes. With kinds PCB, SCH, SCH and DocumentType
    // SCH, an answer of 2 means the third entry of FileTypes, which is why listed keeps pointers
    // into it.
    if (index >= 1 && index <= static_cast<int>(listed.size()))
        settings.SelectedType = listed[static_cast<std::size_t>(index - 1)]->Filter;
    return true;
}

}  // namespace

std::string FileDialogRequest::FilterText() const {
    std::string text;
    for (const auto& [filter, mask] : types) text += filter + "|" + mask + "|";
    return text;
}

void AddFileType(TFileDialogSettings& settings, std::string_view filter, std::string_view kind) {
    TFileType type;
    type.Filter = Cut(TrimText(filter));
    type.Kind = Cut(TrimText(kind));
    // The mask lies between the first "(" and the first ")": "Boards (*.pcb)" gives "*.pcb".
    // Without such a pair in that order the mask stays empty; the filter keeps its parentheses
    // either way.
    const std::size_t open = type.Filter.find('(');
    const std::size_t close = type.Filter.find(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
        type.Mask = std::string(TrimText(type.Filter.substr(open + 1, close - open - 1)));
    settings.FileTypes.push_back(std::move(type));
}

TFileDialogSettings ReadSettings(char* parameters, std::int32_t size) {
    TFileDialogSettings settings;
    std::string value;
    // Read first, so that a bad mode throws while the buffer still holds the caller's parameters.
    if (GetParameter(parameters, "Mode", value)) settings.Mode = ParseMode(value);
    if (GetParameter(parameters, "Path", value)) settings.Path = value;
    if (GetParameter(parameters, "Prompt", value)) settings.Prompt = value;
    if (GetParameter(parameters, "DocumentType", value)) settings.DocumentType = value;
    if (GetParameter(parameters, "SelectedType", value)) settings.SelectedType = value;
    if (settings.SelectedType.empty()) settings.SelectedType = kAllFilesFilter;
    for (int i = 1; GetParameter(parameters, "FileType" + std::to_string(i), value); ++i) {
        // Only the first colon divides: "PCB:Boards(*.pcb)" gives the kind "PCB" and the filter
        // "Boards(*.pcb)", and later colons stay in the filter.
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            AddFileType(settings, value, "All");
        else
            AddFileType(settings, value.substr(colon + 1), value.substr(0, colon));
    }
    if (settings.FileTypes.empty()) AddFileType(settings, kAllFilesFilter, "All");
    // Emptied only now, because every GetParameter call above reads from this buffer.
    if (parameters && size > 0) parameters[0] = '\0';
    return settings;
}

void WriteAnswers(char* parameters, std::int32_t size, bool confirmed,
                  const TFileDialogSettings& settings) {
    if (!parameters || size <= 0) return;
    const auto bytes = static_cast<std::size_t>(size);
    parameters[0] = '\0';
    std::string text = "Result=True|Path=" + settings.Path;
    // The added 1 is the terminator. The path is checked whole before anything is written, so a
    // caller never receives a shortened one.
    if (!confirmed || text.size() + 1 > bytes) {
        CopyToBuffer(parameters, bytes, "Result=False");
        return;
    }
    // The kind and the type are cut to the room that is left, each at a character boundary; an
    // empty one is left out, as a reader takes an absent name for an empty value.
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string&>{"DocumentType", settings.DocumentType},
          std::pair<const char*, const std::string&>{"SelectedType", settings.SelectedType}}) {
        if (value.empty()) continue;
        const std::string head = std::string("|") + name + "=";
        if (text.size() + head.size() + 1 > bytes) break;
        text += head;
        // The test above leaves at least the terminator's byte, so the subtraction cannot wrap.
        // For size 44 and path "/a/b.sch" the text is 25 characters, 39 with "|DocumentType=",
        // which leaves 4: "SCHEMATIC" becomes "SCHE", and SelectedType no longer fits.
        text += CutUtf8(value, bytes - 1 - text.size());
    }
    CopyToBuffer(parameters, bytes, text);
}

std::string ReadDialogHistory(RegistryStore& registry, const std::string& key) {
    // A missing entry becomes an empty text, which ShowOpenDialog takes as no remembered folder.
    return registry.ReadString(kFileDialogHistorySection, key).value_or(std::string());
}

void WriteDialogHistory(RegistryStore& registry, const std::string& key, const std::string& path) {
    registry.WriteString(kFileDialogHistorySection, key, PosixFolderWithSlash(path));
    // Kept at once, so a later crash of the program does not lose it.
    (void)registry.Save();
}

std::int32_t ExecuteFileDialog(char* parameters, std::int32_t size,
                               const FileDialogServices& services) {
    TFileDialogSettings settings = ReadSettings(parameters, size);
    const auto error = [&services](const std::string& message) {
        if (services.showError)
            services.showError(message);
        else
            ShowErrorMessage(message);
    };
    bool confirmed = false;
    switch (settings.Mode) {
        case 0:
        case 3: confirmed = ShowOpenDialog(settings, services); break;
        case 1: confirmed = ShowSaveDialog(settings, services); break;
        case 2: error("Common Dialog Mode [OpenFileList] not supported."); break;
        case 4: error("Common Dialog Mode [cOpenExpandList] not supported."); break;
        default: break;
    }
    // Reached in every mode, so a refused or unknown one still answers "Result=False". The return
    // value is the same for confirmed and cancelled; only the buffer tells them apart.
    WriteAnswers(parameters, size, confirmed, settings);
    return -1;
}

}  // namespace qev
