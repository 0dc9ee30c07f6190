/*
 * Keeps a profile as a flat list of lines, each holding its raw text beside the kind, name and
 * value parsed from it. SetText splits the text and ParseLine classifies each piece; Text joins
 * the raw parts again, which is how untouched lines survive a save. Lookups scan the list for the
 * section and then for the key within it. Changes replace, insert or erase whole lines, so raw
 * text and parsed fields stay in step, but an index found earlier is stale after an insert or
 * erase.
 */
#include "platform/registry/IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/files/LegacyText.h"
#include "platform/registry/TextCase.h"

#include <sys/stat.h>

namespace qev {

namespace {
constexpr std::size_t npos = std::string::npos;

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Strips one pair of equal quotes: "a" gives a, while a value opening with " and closing with '
// stays whole. The size check keeps a lone quote from counting as both ends. The result is a view
// into the argument.
std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}
}  // namespace

// A section name ends at the first "]" and what follows is ignored; a line opening with "[" but
// lacking "]" is kept as Other, even if it holds "=". A key ends at the first "=", so "a=b=c" is
// key a with value "b=c". A ";" starts a comment only at the front of the line, so "a=b;c" has the
// value "b;c".
IniFile::Line IniFile::ParseLine(std::string raw) {
    Line line;
    const std::string_view t = TrimText(raw);
    if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = std::string(TrimText(t.substr(1, close - 1)));
        }
    } else if (!t.empty() && t.front() != ';') {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && !TrimText(t.substr(0, eq)).empty()) {
            line.kind = LineKind::Key;
            line.name = std::string(TrimText(t.substr(0, eq)));
            line.value = std::string(TrimText(t.substr(eq + 1)));
        }
    }
    // Moved last, because the view t used above points into raw.
    line.raw = std::move(raw);
    return line;
}

bool IniFile::Load(std::string* error) {
    lines_.clear();
    lineEnd_ = "\n";
    struct stat st {};
    // Only a missing file counts as an empty profile; any other stat failure goes on to the read,
    // which reports it.
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return true;
    std::string bytes;
    if (!ReadWholeFile(path_, bytes, error)) return false;
    SetText(DecodeLegacyText(bytes));
    return true;
}

void IniFile::SetText(std::string_view text) {
    lines_.clear();
    // One CRLF anywhere makes the whole file CRLF on save, so mixed line ends become uniform.
    lineEnd_ = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines_.push_back(ParseLine(std::string(text.substr(start, end - start))));
        // CRLF counts as one break: in "a\r\nb" the end is found at 1, moves to 2, and the next
        // line starts at 3. Without this step a blank line would appear between the two.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// Every line gets a line end, so a last line that had none gains one.
std::string IniFile::Text() const {
    std::string out;
    for (const auto& l : lines_) out += l.raw + lineEnd_;
    return out;
}

bool IniFile::Save(std::string* error) const { return WriteUserFile(path_, Text(), error); }

std::size_t IniFile::FindSection(std::string_view section) const {
    const std::string_view s = TrimText(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Section && SameTextNoCase(lines_[i].name, s)) return i;
    return npos;
}

// One past the section's last line: the index of the next section line, or lines_.size() for the
// last section.
std::size_t IniFile::SectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
    return i;
}

// Searches only the block that starts at sectionLine; a later section with the same name is not
// looked into.
std::size_t IniFile::FindKey(std::size_t sectionLine, std::string_view key) const {
    const std::string_view k = TrimText(key);
    const std::size_t end = SectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Key && SameTextNoCase(lines_[i].name, k)) return i;
    return npos;
}

// A missing section or key gives nullopt, whereas a key with nothing after "=" gives an empty
// string.
std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const std::size_t s = FindSection(section);
    if (s == npos) return std::nullopt;
    const std::size_t k = FindKey(s, key);
    if (k == npos) return std::nullopt;
    return std::string(Unquoted(lines_[k].value));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    auto v = Read(section, key);
    return v ? *v : std::string(def);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t def) const {
    const auto v = Read(section, key);
    if (!v) return def;
    std::int32_t value = 0;
    return ParseInt32(*v, value) ? value : def;
}

// All checks come before the first change, so a refusal leaves the lines as they were. The change
// stays in memory until Save.
bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view s = TrimText(section);
    const std::string_view k = TrimText(key);
    // Tests the untrimmed arguments, so a break at either end is refused too. A break inside a
    // line would turn it into two when the file is read again.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    // ParseLine would cut the name at that bracket: "a]b" would read back as "a".
    if (s.find(']') != std::string_view::npos) return false;
    if (k.empty() || k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';')
        return false;
    const std::string raw = std::string(k) + "=" + std::string(value);
    std::size_t sec = FindSection(s);
    if (sec == npos) {
        lines_.push_back(ParseLine("[" + std::string(s) + "]"));
        lines_.push_back(ParseLine(raw));
        return true;
    }
    const std::size_t at = FindKey(sec, k);
    if (at != npos) {
        // The whole line is replaced, including the key's spelling and spacing: writing 7 to
        // "width" turns "Width = 5" into "width=7".
        lines_[at] = ParseLine(raw);
        return true;
    }
    // Without a key in the section, the new one goes right below the header. With the header at 3,
    // keys at 4 and 6, a blank line at 7 and the next section at 8, it goes in at 7, so the blank
    // line still parts the sections.
    std::size_t insert = sec + 1;
    const std::size_t end = SectionEnd(sec);
    for (std::size_t i = sec + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Key) insert = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), ParseLine(raw));
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

// Removes only the first match; if the section holds the key twice, the second one is what Read
// finds afterwards.
bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    const std::size_t s = FindSection(section);
    if (s == npos) return false;
    const std::size_t k = FindKey(s, key);
    if (k == npos) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
    return true;
}

// Removes every section of that name, since otherwise the next duplicate would take the place of
// the first. Comments and blank lines up to the following section go with it. The search starts
// afresh each time because erasing shifts the indexes.
bool IniFile::EraseSection(std::string_view section) {
    bool erased = false;
    for (std::size_t s = FindSection(section); s != npos; s = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(s)));
        erased = true;
    }
    return erased;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
    const std::size_t s = FindSection(section);
    return s != npos && FindKey(s, key) != npos;
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    // The line's index comes from its address within the vector; a name is listed only if this
    // line is the one FindSection returns for it, which leaves out later duplicates.
    for (const auto& l : lines_)
        if (l.kind == LineKind::Section &&
            FindSection(l.name) == static_cast<std::size_t>(&l - lines_.data()))
            names.push_back(l.name);
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    for (auto& [k, v] : Entries(section)) names.push_back(k);
    return names;
}

// Gives what Read would give for each key: the first section of that name, the first of repeated
// keys, and values without their quotes.
std::vector<std::pair<std::string, std::string>> IniFile::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::size_t s = FindSection(section);
    if (s == npos) return out;
    const std::size_t end = SectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i) {
        if (lines_[i].kind != LineKind::Key) continue;
        bool seen = false;
        for (const auto& e : out) seen = seen || SameTextNoCase(e.first, lines_[i].name);
        if (!seen) out.emplace_back(lines_[i].name, std::string(Unquoted(lines_[i].value)));
    }
    return out;
}

}  // namespace qev
