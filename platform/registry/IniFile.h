// Private-profile files (QEV.INI, FileExtensions.Txt): "[Section]" lines and "Key=Value" lines.
//
// Rules, as the classic profile functions have them:
//   - Sections and keys are compared ignoring ASCII case; the first of duplicates wins.
//   - Keys and values are read trimmed; a value enclosed in a pair of double or single quotes is
//     read without them.
//   - Every line is kept in its order on save: comments (";"), blank lines and lines that are
//     neither a section nor a key are written back as they were. A new key goes after the last
//     key of its section; a new section goes at the end of the file.
//   - Files that are not valid UTF-8 are read as Windows-1252; files are written as UTF-8, with
//     the line ends the file had (LF for a new file), through WriteFileAtomically.
// Nothing is read or written until Load or Save is called.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    [[nodiscard]] const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    // Reads the file. A missing file gives an empty profile and true; a file that cannot be read
    // gives an empty profile, false and error.
    [[nodiscard]] bool Load(std::string* error = nullptr);
    // Writes the whole profile atomically; on failure the old file stays as it was.
    [[nodiscard]] bool Save(std::string* error = nullptr) const;

    void SetText(std::string_view text);
    [[nodiscard]] std::string Text() const;

    [[nodiscard]] std::optional<std::string> Read(std::string_view section,
                                                  std::string_view key) const;
    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view def) const;
    // The default when the key is missing or its value is not a whole 32-bit number.
    [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                           std::int32_t def) const;

    // Sets the value, adding the key or section when missing. Refuses (false, nothing changed) a
    // section, key or value that would not read back as written: a line break anywhere, a key
    // that is blank, holds "=" or starts with "[" or ";", a section holding "]".
    [[nodiscard]] bool WriteString(std::string_view section, std::string_view key,
                                   std::string_view value);
    [[nodiscard]] bool WriteInteger(std::string_view section, std::string_view key,
                                    std::int32_t value);

    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

    [[nodiscard]] bool SectionExists(std::string_view section) const;
    [[nodiscard]] bool KeyExists(std::string_view section, std::string_view key) const;
    // In file order, the first spelling of each.
    [[nodiscard]] std::vector<std::string> SectionNames() const;
    [[nodiscard]] std::vector<std::string> KeyNames(std::string_view section) const;
    // The keys and their values of a section, in file order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Entries(
        std::string_view section) const;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string raw;    // the line as read or written
        std::string name;   // section name or key, trimmed
        std::string value;  // trimmed, quotes kept
    };

    static Line ParseLine(std::string raw);
    // Index of the first section line of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key line inside the section starting at sectionLine, or npos.
    std::size_t FindKey(std::size_t sectionLine, std::string_view key) const;
    std::size_t SectionEnd(std::size_t sectionLine) const;

    std::string path_;
    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";
};

}  // namespace qev
