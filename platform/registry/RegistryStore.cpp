/*
 * Keeps named sections of typed values (integer, bool or string) in memory and converts them to
 * and from a text file. Load decodes the file and passes it to SetText, which stores each readable
 * line through FindOrAdd and Write; Save writes what Text builds. Because Text builds the file
 * from the sections alone, comments and unreadable lines do not survive a save. For that reason a
 * failed Load sets backUpBeforeSave_, which makes the next Save copy the old file first. Reads and
 * writes touch memory only, and UserRegistry hands out one store shared by its callers.
 */
#include "platform/registry/RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/LegacyText.h"
#include "platform/registry/TextCase.h"
#include "rtl/UserFolder.h"

namespace qev {

// File form:
//   ; Software\Korbant\Veltrana
//   [Client Preferences]
//   Status Bar Visible=bool:true
//   Highest Transparency=dword:90
//   Dialog Font Name=sz:Helv
// In section names, value names and strings, "%", control characters, and "]" (sections) or
// "=" (names) are written as "%" and two hex digits, so every text reads back as written.

namespace {

// With "=" as special, "a=b" becomes "a%3Db": "=" is 61, its high half is 3 and its low half 13,
// the digit D. "%" is escaped as well, or Unescape would take a plain one for the start of a code.
// Bytes from 128 up pass unchanged, so UTF-8 text stays readable in the file.
std::string Escape(std::string_view s, std::string_view special) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Where char is signed, bytes from 128 up would be negative, pass the test below 32 and
        // index outside the digit table.
        const auto u = static_cast<unsigned char>(c);
        // A leading ";" or "[" would read as a comment or a section.
        if (u < 32 || u == 127 || c == '%' || special.find(c) != std::string_view::npos ||
            (i == 0 && (c == ';' || c == '['))) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Turns "%3D" back into "=" (3 * 16 + 13 = 61). A "%" without two hex digits after it gives false,
// and out then holds only the part read so far.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// The character after the prefix must be a backslash: "A\B" is under "A", but "AB" is not. The
// size test comes first, so the index stays inside name.
bool SectionIsOrIsUnder(std::string_view name, std::string_view section) {
    if (SameTextNoCase(name, section)) return true;
    return name.size() > section.size() && name[section.size()] == '\\' &&
           SameTextNoCase(name.substr(0, section.size()), section);
}

}  // namespace

// Without a user folder the path is empty; stat then reports ENOENT, and Load gives an empty store
// and true.
std::string RegistryStore::DefaultFilePath() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/" + kFileName;
}

RegistryStore::RegistryStore(std::string filePath) : path_(std::move(filePath)) {}

// After a failed read the store is empty; after a failed parse it keeps the lines that could be
// read. Both cases return false and ask for a backup.
bool RegistryStore::Load(std::string* error) {
    sections_.clear();
    backUpBeforeSave_ = false;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return true;
    std::string bytes;
    if (!ReadWholeFile(path_, bytes, error)) {
        backUpBeforeSave_ = true;
        return false;
    }
    if (!SetText(DecodeLegacyText(bytes), error)) {
        backUpBeforeSave_ = true;
        return false;
    }
    return true;
}

// Creates the parent folders one by one: for "/a/b/f" first "/a", then "/a/b". The result of mkdir
// is ignored because it also fails for folders that exist; a folder that is really missing makes
// the write below fail.
bool RegistryStore::Save(std::string* error) {
    // The user folder may not exist yet.
    for (std::size_t slash = path_.find('/', 1); slash != std::string::npos;
         slash = path_.find('/', slash + 1))
        ::mkdir(path_.substr(0, slash).c_str(), 0700);
    // If the copy fails, the save stops here, so the only full version of the old file is not
    // overwritten. When there is no regular file at the path, there is nothing to copy.
    if (backUpBeforeSave_) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            !BackUpFile(path_, ".bak", error, 0600))
            return false;
    }
    // The store may hold the database password: only its owner reads it.
    if (!WriteUserFile(path_, Text(), error, 0600)) return false;
    // Cleared only after a successful write; a failed save makes the copy again next time.
    backUpBeforeSave_ = false;
    return true;
}

// The prefix before each value carries its type, so the string "true" is written as "sz:true" and
// cannot come back as the bool "bool:true".
std::string RegistryStore::Text() const {
    std::string out = std::string("; ") + kRootKey + "\n";
    for (const auto& s : sections_) {
        out += "[" + Escape(s.name, "]") + "]\n";
        for (const auto& e : s.entries) {
            out += Escape(e.name, "=") + "=";
            if (const auto* i = std::get_if<std::int32_t>(&e.value))
                out += "dword:" + std::to_string(*i);
            else if (const auto* b = std::get_if<bool>(&e.value))
                out += *b ? "bool:true" : "bool:false";
            else
                out += "sz:" + Escape(std::get<std::string>(e.value), "");
            out += "\n";
        }
    }
    return out;
}

// Replaces the whole content. A bad line is skipped and reading goes on; the error names just the
// first one, counted from 1. A value line before any section counts as bad, as there is nowhere to
// put it.
bool RegistryStore::SetText(std::string_view text, std::string* error) {
    sections_.clear();
    // Stays valid between headers: Write finds the section by this name and so adds none.
    Section* current = nullptr;
    int lineNumber = 0;
    int firstBad = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Lines are split at "\n" alone, so a CRLF file leaves a "\r" here that would spoil the
        // "]" test and the values.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (TrimText(line).empty() || line.front() == ';') continue;
        bool good = false;
        std::string name;
        // Nothing is trimmed: spaces around a name or value belong to it, and one after the "]"
        // makes the header unreadable.
        if (line.front() == '[' && line.back() == ']') {
            if (Unescape(line.substr(1, line.size() - 2), name)) {
                current = &FindOrAdd(name);
                good = true;
            }
        } else if (const auto eq = line.find('=');
                   current && eq != std::string_view::npos && Unescape(line.substr(0, eq), name)) {
            const std::string_view v = line.substr(eq + 1);
            std::int32_t i = 0;
            std::string s;
            if (v.rfind("dword:", 0) == 0 && ParseInt32(v.substr(6), i)) {
                Write(current->name, name, i);
                good = true;
            } else if (v == "bool:true" || v == "bool:false") {
                Write(current->name, name, v == "bool:true");
                good = true;
            } else if (v.rfind("sz:", 0) == 0 && Unescape(v.substr(3), s)) {
                Write(current->name, name, std::move(s));
                good = true;
            }
        }
        if (!good && firstBad == 0) firstBad = lineNumber;
    }
    if (firstBad != 0 && error) *error = path_ + ": unreadable line " + std::to_string(firstBad);
    return firstBad == 0;
}

const RegistryStore::Section* RegistryStore::Find(std::string_view section) const {
    for (const auto& s : sections_)
        if (SameTextNoCase(s.name, section)) return &s;
    return nullptr;
}

// An existing section keeps its first spelling. Use the reference before another section is added
// or erased.
RegistryStore::Section& RegistryStore::FindOrAdd(std::string_view section) {
    for (auto& s : sections_)
        if (SameTextNoCase(s.name, section)) return s;
    sections_.push_back(Section{std::string(section), {}});
    return sections_.back();
}

const RegistryStore::Value* RegistryStore::FindValue(std::string_view section,
                                                     std::string_view name) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    for (const auto& e : s->entries)
        if (SameTextNoCase(e.name, name)) return &e.value;
    return nullptr;
}

// Replacing a value keeps the entry's place and the spelling of its name, but may change its type.
// As SetText stores through here, the last of repeated names in a file wins.
void RegistryStore::Write(std::string_view section, std::string_view name, Value value) {
    Section& s = FindOrAdd(section);
    for (auto& e : s.entries)
        if (SameTextNoCase(e.name, name)) {
            e.value = std::move(value);
            return;
        }
    s.entries.push_back(Entry{std::string(name), std::move(value)});
}

// The stored type must match: a bool or a string such as "5" is not converted but gives nullopt,
// just like a missing value.
std::optional<std::int32_t> RegistryStore::ReadInteger(std::string_view section,
                                                       std::string_view name) const {
    const Value* v = FindValue(section, name);
    if (const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr) return *i;
    return std::nullopt;
}

std::optional<bool> RegistryStore::ReadBool(std::string_view section, std::string_view name) const {
    const Value* v = FindValue(section, name);
    if (const auto* b = v ? std::get_if<bool>(v) : nullptr) return *b;
    return std::nullopt;
}

std::optional<std::string> RegistryStore::ReadString(std::string_view section,
                                                     std::string_view name) const {
    const Value* v = FindValue(section, name);
    if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::nullopt;
}

// Changes memory only; the value reaches the file with the next Save.
void RegistryStore::WriteInteger(std::string_view section, std::string_view name,
                                 std::int32_t value) {
    Write(section, name, value);
}
void RegistryStore::WriteBool(std::string_view section, std::string_view name, bool value) {
    Write(section, name, value);
}
void RegistryStore::WriteString(std::string_view section, std::string_view name,
                                std::string_view value) {
    Write(section, name, std::string(value));
}

// A section left without values remains and is still written as a bare header.
bool RegistryStore::DeleteValue(std::string_view section, std::string_view name) {
    for (auto& s : sections_) {
        if (!SameTextNoCase(s.name, section)) continue;
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
            if (SameTextNoCase(it->name, name)) {
                // Erasing invalidates the iterator, so the loop must end here; Write keeps names
                // unique, so no second match is left.
                s.entries.erase(it);
                return true;
            }
    }
    return false;
}

// Takes the sections below it along: erasing "A" also removes "A\B". True if at least one was
// removed.
bool RegistryStore::EraseSection(std::string_view section) {
    const auto before = sections_.size();
    std::erase_if(sections_, [&](const Section& s) { return SectionIsOrIsUnder(s.name, section); });
    return sections_.size() != before;
}

// Needs a section of exactly this name, apart from case; with only "A\B" stored, "A" does not
// exist.
bool RegistryStore::SectionExists(std::string_view section) const {
    return Find(section) != nullptr;
}

// True whatever the type, so a typed read of the same name may still give nullopt.
bool RegistryStore::ValueExists(std::string_view section, std::string_view name) const {
    return FindValue(section, name) != nullptr;
}

std::vector<std::string> RegistryStore::SectionNames() const {
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> RegistryStore::ValueNames(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = Find(section))
        for (const auto& e : s->entries) out.push_back(e.name);
    return out;
}

RegistryStore& UserRegistry() {
    // Created and loaded on the first call. The store is never deleted, so it can still be used by
    // destructors that run at program exit.
    static RegistryStore* store = [] {
        auto* s = new RegistryStore(RegistryStore::DefaultFilePath());
        // A file that did not read whole is kept as a backup before the first save replaces it.
        std::string error;
        // A failed load is only reported; callers still get the store with whatever could be read.
        if (!s->Load(&error))
            std::fprintf(stderr, "qev: %s; before it is replaced, a copy is kept as %s.bak\n",
                         error.c_str(), RegistryStore::kFileName);
        return s;
    }();
    return *store;
}

}  // namespace qev
