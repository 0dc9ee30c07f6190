#include "host/registry/RAFFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/registry/InstalledServers.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/LegacyText.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

constexpr const char* kHeader = "Resource Allocation File - Version 2.0";

bool IsSeparator(char c) {
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '(' || c == ')' ||
           c == ',';
}

// Words of the file after its first two lines, read from the text in memory the way the
// library's token reader reads them from a stream, and counting the line ends it takes as that
// reader does.
class WordReader {
public:
    WordReader(std::string_view text, std::size_t from) : text_(text), at_(from) {}
    ~WordReader() {
        if (lines_) SetTextLineCount(TextLineCount() + lines_);
    }
    WordReader(const WordReader&) = delete;
    WordReader& operator=(const WordReader&) = delete;

    // false at the end of the file.
    bool Next(std::string& word) {
        if (AtEnd()) return false;
        ReadToken(word);
        return !(word.empty() && hitEnd_);
    }
    // Where the next word begins once AtEnd() has skipped the separators before it.
    [[nodiscard]] std::size_t Position() const { return at_; }
    [[nodiscard]] bool AtEnd() {
        // Separators alone before the end count as the end.
        while (at_ < text_.size() && IsSeparator(text_[at_])) ++at_;
        if (at_ < text_.size()) return false;
        hitEnd_ = true;
        return true;
    }

private:
    // A quoted token runs to the next quote; "''" is an empty token; a quote followed by a
    // separator is skipped. Any other token runs to a separator or a quote.
    void ReadToken(std::string& word) {
        word.clear();
        for (;;) {
            if (at_ >= text_.size()) {
                hitEnd_ = true;
                return;
            }
            const char c = Take();
            if (c == '\'') {
                if (at_ >= text_.size()) {
                    hitEnd_ = true;
                    return;
                }
                if (text_[at_] == '\'') {
                    Take();
                    return;
                }
                if (IsSeparator(text_[at_])) continue;
                const std::size_t quote = text_.find('\'', at_);
                const std::size_t end = quote == std::string_view::npos ? text_.size() : quote;
                word.assign(text_.data() + at_, end - at_);
                while (at_ < end) Take();
                if (quote == std::string_view::npos)
                    hitEnd_ = true;
                else
                    Take();
                return;
            }
            if (IsSeparator(c)) continue;
            const std::size_t begin = at_ - 1;
            while (at_ < text_.size() && !IsSeparator(text_[at_]) && text_[at_] != '\'') ++at_;
            if (at_ >= text_.size()) hitEnd_ = true;
            word.assign(text_.data() + begin, at_ - begin);
            return;
        }
    }
    // One character of a token, its line end counted.
    char Take() {
        const char c = text_[at_++];
        if (c == '\r') {
            ++lines_;
            afterCr_ = true;
        } else {
            if (c == '\n' && !afterCr_) ++lines_;
            afterCr_ = false;
        }
        return c;
    }

    std::string_view text_;
    std::size_t at_;
    bool hitEnd_ = false;
    bool afterCr_ = false;
    int lines_ = 0;
};

bool Is(const std::string& word, const char* text) { return SameTrimmedText(word, text); }

// Skips an Editor block up to its "End" (or the end of the server block or the file).
// false when it ran into "EndServer".
bool SkipEditorBlock(WordReader& words) {
    std::string word;
    while (words.Next(word)) {
        if (Is(word, "End")) return true;
        if (Is(word, "EndServer")) return false;
    }
    return true;
}

// The bars of an Editor block, as the kind had them when the file was written. Taken one by one,
// a menu the file lists as another type before any toolbar is there would stay the menu; so the
// bars are made available first, then the menu is given, then the other types.
void ApplyBars(TServerWindowKind& kind, const std::vector<std::pair<std::string, int>>& bars) {
    for (const auto& [id, type] : bars) kind.SetBarAvailable(id, true);
    for (const auto& [id, type] : bars)
        if (type == btMenu) kind.SetBarType(id, btMenu);
    for (const auto& [id, type] : bars)
        if (type != btMenu) kind.SetBarType(id, type);
}

// false ends the reading of the whole file. whole is cleared when the block is cut short: the
// file did not load whole and is kept as a backup before it is replaced.
// unknown: set to the server's name when no such server is installed.
bool ReadServerBlock(TInstalledServers& servers, WordReader& words, bool& whole,
                     std::string& unknown) {
    auto cutShort = [&] {
        whole = false;
        return true;
    };
    std::string word;
    if (!words.Next(word)) return false;
    TServerRecord* record = servers.FindServer(TrimText(word));
    if (!record) {
        unknown = TrimText(word);
        return true;  // the outer loop skips the block's words
    }
    if (!words.Next(word) || !Is(word, "StartupMode")) return false;
    std::int32_t mode = -1;
    if (words.Next(word) && !StrToIntChecked(word, mode)) {
        mode = -1;
        whole = false;
    }
    if (word.empty()) mode = -1;
    record->StartupMode = static_cast<std::uint8_t>(mode);
    for (;;) {
        if (!words.Next(word)) return cutShort();
        if (Is(word, "EndServer")) return true;
        if (!Is(word, "Editor")) continue;
        if (!words.Next(word)) return cutShort();
        TServerWindowKind* kind = record->FindWindowKind(TrimText(word));
        std::string next;
        if (!words.Next(next)) return cutShort();
        if (!kind || !Is(next, "AvailableBars")) {
            // A kind the server no longer declares: its block is skipped and the rest still read.
            if (Is(next, "EndServer")) return true;
            if (Is(next, "End")) continue;
            if (!SkipEditorBlock(words)) return true;
            continue;
        }
        std::vector<std::pair<std::string, int>> bars;
        std::string bar;
        bool cut = false;
        while (words.Next(bar) && !Is(bar, "End")) {
            std::string type;
            if (!words.Next(type)) {
                cut = true;
                break;
            }
            bars.emplace_back(bar, Is(type, "Menu")      ? btMenu
                                   : Is(type, "Toolbar") ? btToolbar
                                                         : btHotkeyTable);
        }
        ApplyBars(*kind, bars);
        if (cut) {
            // The file ends after the bar's name: the bar is kept, its type is not known.
            kind->SetBarAvailable(bar, true);
            return cutShort();
        }
    }
}

// The file has no escape for quotes: a bar whose ID holds one, begins with a separator or reads
// as the end of the list would come back as other bars. Such a bar is left out; its install
// file still declares it at the next start.
bool ReadsBackAsBar(const std::string& id) {
    if (id.empty() || id.find('\'') != std::string::npos || Is(id, "End")) return false;
    const char c = id.front();
    return !(c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '(' || c == ')' ||
             c == ',');
}

// Whether the text of a block reads back as that one block wherever it is written: its words
// end with a plain "EndServer" that closes it, not a quoted word running past its end.
bool ReadsBackAsBlock(const std::string& block) {
    const int lines = TextLineCount();
    bool closes = false;
    {
        const std::string written = block + "\r\n";
        WordReader words(written, 0);
        std::string word;
        while (words.Next(word))
            if (Is(word, "EndServer")) {
                closes = words.Position() == block.size();
                break;
            }
    }
    SetTextLineCount(lines);
    return closes;
}

}  // namespace

bool ReadAllocationText(TInstalledServers& servers, const std::string& text,
                        std::vector<OtherServerBlock>* others) {
    // The first line holds the header, the second is skipped.
    if (text.empty()) return true;
    const std::size_t firstEnd = std::min(text.find('\n'), text.size());
    std::string upper = text.substr(0, firstEnd), header = kHeader;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (char& c : header)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (upper.find(header) == std::string::npos) return false;
    std::size_t from = std::min(firstEnd + 1, text.size());
    from = std::min(text.find('\n', from), text.size());
    if (from < text.size()) ++from;
    WordReader words(text, from);
    std::string word;
    bool whole = true;
    // The block of a server that is not installed, from its "Server" up to its "EndServer".
    std::optional<OtherServerBlock> other;
    std::size_t otherStart = 0;
    while (!words.AtEnd()) {
        const std::size_t start = words.Position();
        if (!words.Next(word)) break;
        if (other && Is(word, "EndServer")) {
            other->text = text.substr(otherStart, words.Position() - otherStart);
            if (!ReadsBackAsBlock(other->text))
                whole = false;
            else if (others)
                others->push_back(std::move(*other));
            other.reset();
            continue;
        }
        if (!Is(word, "Server")) continue;
        if (other) {
            // Cut short by the next block: it cannot be written back whole.
            other.reset();
            whole = false;
        }
        std::string unknown;
        if (!ReadServerBlock(servers, words, whole, unknown)) return false;
        if (!unknown.empty()) {
            other = OtherServerBlock{unknown, {}};
            otherStart = start;
        }
    }
    if (other) whole = false;
    return whole;
}

bool ReadAllocationFile(TInstalledServers& servers, const std::string& path,
                        std::vector<OtherServerBlock>* others) {
    std::string bytes;
    // A missing file is a first start; one that is there but cannot be read did not load.
    if (!ReadWholeFile(path, bytes)) {
        std::error_code ec;
        return !std::filesystem::exists(path, ec);
    }
    return ReadAllocationText(servers, DecodeLegacyText(bytes), others);
}

std::string FormatAllocationFile(const TInstalledServers& servers,
                                 const std::vector<OtherServerBlock>& others) {
    std::string out;
    out += kHeader;
    out += "\r\n\r\n";
    for (int s = 0; s < servers.ServerCount(); ++s) {
        const TServerRecord* record = servers.GetServer(s);
        out += "Server '" + record->Name + "'\r\n";
        out += "     StartupMode " + std::to_string(record->StartupMode) + "\r\n";
        for (int k = 0; k < record->WindowKindCount(); ++k) {
            const TServerWindowKind* kind = record->WindowKind(k);
            out += "     Editor '" + kind->Name + "'\r\n";
            out += "          AvailableBars\r\n";
            for (const TBarEntry& bar : kind->Bars()) {
                if (!ReadsBackAsBar(bar.id)) continue;
                const char* type = bar.type == btMenu      ? "Menu"
                                   : bar.type == btToolbar ? "Toolbar"
                                                           : "HotkeyTable";
                out += "               '" + bar.id + "' " + type + "\r\n";
            }
            out += "          End\r\n";
        }
        out += "EndServer\r\n";
    }
    std::vector<std::string> written;
    for (const OtherServerBlock& other : others) {
        const auto same = [&](const std::string& name) {
            return SameTextNoCase(name, other.server);
        };
        if (servers.FindServer(other.server) || std::any_of(written.begin(), written.end(), same))
            continue;
        written.push_back(other.server);
        out += other.text + "\r\n";
    }
    return out;
}

bool WriteAllocationFile(const TInstalledServers& servers, const std::string& path,
                         std::string* error, const std::vector<OtherServerBlock>& others) {
    return WriteUserFile(path, FormatAllocationFile(servers, others), error);
}

}  // namespace qev
