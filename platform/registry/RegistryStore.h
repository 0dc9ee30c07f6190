// The per-user registry of the system: key "Software\Korbant\Veltrana" with its sections
// ("Client Preferences", dialog histories, ...), kept in one file in the user folder.
//
// Sections are the sub-keys of that key, written with "\" between levels ("History\Open");
// sections and value names are compared ignoring ASCII case. Values are typed: 32-bit integers,
// Booleans and strings; a read of the wrong type finds nothing. Changes live in memory until
// Save, which writes the whole file atomically (on failure the old file stays as it was).
//
// The program shares one store (UserRegistry()); code that uses it takes a RegistryStore& so a
// test can pass its own. Used on the GUI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qev {

class RegistryStore {
public:
    static constexpr const char* kRootKey = "Software\\Korbant\\Veltrana";
    static constexpr const char* kFileName = "Registry.txt";

    // Registry.txt in the user folder (UserDataFolder); empty when that is unknown.
    static std::string DefaultFilePath();

    explicit RegistryStore(std::string filePath);

    [[nodiscard]] const std::string& FilePath() const { return path_; }

    // Replaces the contents with the file's. A missing file gives an empty store and true. A
    // damaged file keeps every line that could be read, gives false and says why in error; the
    // next Save first copies the damaged file to FilePath() + ".bak".
    [[nodiscard]] bool Load(std::string* error = nullptr);
    [[nodiscard]] bool Save(std::string* error = nullptr);

    [[nodiscard]] std::optional<std::int32_t> ReadInteger(std::string_view section,
                                                          std::string_view name) const;
    [[nodiscard]] std::optional<bool> ReadBool(std::string_view section,
                                               std::string_view name) const;
    [[nodiscard]] std::optional<std::string> ReadString(std::string_view section,
                                                        std::string_view name) const;

    // Adds the section when missing; replaces a value of any type.
    void WriteInteger(std::string_view section, std::string_view name, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view name, bool value);
    void WriteString(std::string_view section, std::string_view name, std::string_view value);

    bool DeleteValue(std::string_view section, std::string_view name);
    // Removes the section, its values and its sub-sections.
    bool EraseSection(std::string_view section);

    [[nodiscard]] bool SectionExists(std::string_view section) const;
    [[nodiscard]] bool ValueExists(std::string_view section, std::string_view name) const;
    [[nodiscard]] std::vector<std::string> SectionNames() const;
    [[nodiscard]] std::vector<std::string> ValueNames(std::string_view section) const;

    // The whole store in its file form, and back (Load and Save use these).
    [[nodiscard]] std::string Text() const;
    // false when some lines could not be read; the others are kept.
    bool SetText(std::string_view text, std::string* error = nullptr);

private:
    using Value = std::variant<std::int32_t, bool, std::string>;
    struct Entry {
        std::string name;
        Value value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* Find(std::string_view section) const;
    Section& FindOrAdd(std::string_view section);
    const Value* FindValue(std::string_view section, std::string_view name) const;
    void Write(std::string_view section, std::string_view name, Value value);

    std::string path_;
    std::vector<Section> sections_;
    bool backUpBeforeSave_ = false;
};

// The program's store on DefaultFilePath(), loaded at first use.
RegistryStore& UserRegistry();

}  // namespace qev
