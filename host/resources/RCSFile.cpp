#include "host/resources/RCSFile.h"

#include "host/resources/ResourceRegistry.h"
#include "host/resources/ServerResource.h"
#include "host/tokenizer/FileTokenizer.h"
#include "platform/files/AtomicFile.h"
#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// The writer cannot keep line breaks and NUL in a quoted text (they become blanks): an ID or a
// value holding one would come back changed after a save, so it is refused when read.
bool IdReadsBack(std::string_view id) {
    return id.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

constexpr const char* kBadIdMessage = "Invalid resource ID: it holds a line break or NUL";
const std::string kBadValueMessage = "Invalid value: it holds a line break or NUL: ";

// Drives the tokenizer over one file. After an error the user chose to go past, it skips to
// the next place where a field or a resource can start, so one bad token costs one resource
// at most, never the rest of the file.
class Reader {
public:
    Reader(ResourceRegistry& registry, TFileTokenizer& tokenizer, bool system)
        : registry_(registry), tok_(tokenizer), system_(system) {
        any_.set();
    }

    void ReadFile(std::vector<TServerResource*>& out) {
        for (;;) {
            const int k = Want({tkString, tkEndOfFile});
            if (k == tkEndOfFile) return;
            if (k == tkEnd || k == tkInteger) continue;
            if (k == tkEquals) {
                if (Any() == tkEndOfFile) return;
                continue;
            }
            const std::string keyword = tok_.TokenText();
            const int ik = Want({tkString});
            if (ik == tkEndOfFile) return;
            if (ik == tkEnd) continue;
            if (ik == tkEquals) {  // a field outside any resource
                if (Any() == tkEndOfFile) return;
                continue;
            }
            if (ResourceRegistry::IsKindName(keyword) && !IdReadsBack(tok_.TokenText())) {
                Report(kBadIdMessage);
                SkipBody();
                continue;
            }
            TServerResource* resource = Make(keyword, tok_.TokenText());
            if (!resource) {
                Report("Unknown class type: " + keyword);
                SkipBody();
                continue;
            }
            ReadBody(*resource, 1);
            out.push_back(resource);
        }
    }

private:
    int Want(std::initializer_list<int> kinds) { return tok_.Expect(TokenKinds(kinds)); }
    int Any() { return tok_.Expect(any_); }
    void Report(const std::string& message) { tok_.Error(message); }
    void ReportUnexpected(int kind) {
        Report(kind == tkEndOfFile ? std::string("unexpected end of file")
                                   : "unexpected token \"" + tok_.TokenText() + "\"");
    }

    TServerResource* Make(const std::string& keyword, const std::string& id) {
        TServerResource* r = registry_.CreateByKind(id, system_, keyword);
        if (r) r->SetSourceFile(tok_.FileName());
        return r;
    }

    // Fields and children up to the resource's "End".
    void ReadBody(TServerResource& resource, int depth) {
        for (;;) {
            const int k = Want({tkEnd, tkString});
            if (k == tkEnd || k == tkEndOfFile) return;
            if (k == tkInteger) continue;
            if (k == tkEquals) {
                const int v = Any();
                if (v == tkEnd || v == tkEndOfFile) return;
                continue;
            }
            const std::string name = tok_.TokenText();
            if (ResourceRegistry::IsKindName(name)) {
                const int ik = Want({tkString});
                if (ik == tkEnd || ik == tkEndOfFile) return;
                if (ik == tkEquals) {
                    const int v = Any();
                    if (v == tkEnd || v == tkEndOfFile) return;
                    continue;
                }
                if (!IdReadsBack(tok_.TokenText())) {
                    Report(kBadIdMessage);
                    SkipBody();
                    continue;
                }
                if (depth >= kMaxResourceDepth) {
                    Report("resources nested too deeply");
                    SkipBody();
                    continue;
                }
                TServerResource* child = Make(name, tok_.TokenText());
                ReadBody(*child, depth + 1);
                if (!resource.AddChild(child))
                    Report("Invalid class type " + name + " for " + resource.GetKindName());
                continue;
            }
            const int ek = Any();
            if (ek == tkEquals) {
                const int vk = Want({tkString, tkInteger});
                if (vk == tkEnd || vk == tkEndOfFile) return;
                if (vk == tkEquals) continue;
                const std::string value = tok_.TokenText();
                // A value the writer would change changes what it makes (the IDs of a tree
                // copy are made with its suffix): refused like such an ID.
                if (!IdReadsBack(value)) {
                    Report(kBadValueMessage + name);
                    continue;
                }
                if (!resource.SetField(name, value))
                    Report("Unknown field/ value combination: " + name + "=" + value);
                continue;
            }
            if (ek == tkEnd || ek == tkEndOfFile) {
                ReportUnexpected(ek);
                return;
            }
            // Two words in a row: a child of a kind we do not know.
            Report("Unknown class type: " + name);
            SkipBody();
        }
    }

    // Skips what is left of a resource whose kind and ID were read, children included: a word
    // followed by "=" is a field, a word followed by another word opens a child.
    void SkipBody() {
        int depth = 1;
        auto closes = [&](int k) { return k == tkEnd && --depth == 0; };
        for (;;) {
            int k = Any();
            if (k == tkEndOfFile || closes(k)) return;
            if (k == tkEnd) continue;
            if (k != tkEquals) {
                k = Any();
                if (k == tkEndOfFile || closes(k)) return;
                if (k == tkEnd) continue;
                if (k != tkEquals) {
                    ++depth;
                    continue;
                }
            }
            k = Any();  // the value after "="
            if (k == tkEndOfFile || closes(k)) return;
        }
    }

    ResourceRegistry& registry_;
    TFileTokenizer& tok_;
    bool system_;
    TokenKindSet any_;
};

bool IsIntegerLike(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Passes every question on and counts them: each is one error in the file, whether the reader
// or the tokenizer found it.
class CountingPrompts final : public PromptService {
public:
    explicit CountingPrompts(PromptService& inner) : inner_(inner) {}
    int MessageBoxEx(const std::string& text, const std::string& caption, TMsgDlgType kind,
                     unsigned buttons) override {
        ++count;
        return inner_.MessageBoxEx(text, caption, kind, buttons);
    }
    int count = 0;

private:
    PromptService& inner_;
};

}  // namespace

TRCSFile::TRCSFile(ResourceRegistry& registry, std::string path)
    : registry_(registry), path_(std::move(path)) {}

bool TRCSFile::Load(bool system, PromptService* prompts) {
    return LoadFrom(TokenizerInput::FromFile(path_), system, prompts);
}

bool TRCSFile::LoadFrom(const TokenizerInput& input, bool system, PromptService* prompts) {
    cancelled_ = false;
    CountingPrompts counter(prompts ? *prompts : Prompts());
    TFileTokenizer tokenizer(input, &counter);
    Reader reader(registry_, tokenizer, system);
    try {
        reader.ReadFile(Resources);
    } catch (const EUserCancelled&) {
        cancelled_ = true;
    }
    errors_ = counter.count;
    return errors_ == 0;
}

std::string TRCSFile::FormatValue(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += "''";
        else if (c == '\r' || c == '\n' || c == '\0')
            out += ' ';
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string TRCSFile::FormatID(std::string_view id) {
    bool bare = !id.empty() && id[0] != '\'' && !IsIntegerLike(id) && !SameTextNoCase(id, "End");
    for (char c : id)
        if (static_cast<unsigned char>(c) <= 32 || c == '=') bare = false;
    return bare ? std::string(id) : FormatValue(id);
}

void TRCSFile::FormatResource(std::string& out, const TServerResource& resource, int level) {
    const std::string indent(static_cast<std::size_t>(4 * level), ' ');
    out += indent;
    out += resource.GetKindName();
    out += ' ';
    out += FormatID(resource.ID());
    out += ' ';
    std::vector<std::string> names, defaults, values;
    resource.GetFieldNames(names);
    resource.GetFieldDefaults(defaults);
    resource.GetFieldValues(values);
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (i < defaults.size() && values[i] == defaults[i]) continue;
        out += names[i];
        out += '=';
        out += FormatValue(values[i]);
        out += ' ';
    }
    out += "\r\n";
    for (int i = 0; i < resource.GetChildCount(); ++i)
        if (const TServerResource* child = resource.GetChild(i))
            FormatResource(out, *child, level + 1);
    out += indent;
    out += "End\r\n";
}

std::string TRCSFile::Format(const std::vector<TServerResource*>& resources) {
    std::string out;
    for (const TServerResource* r : resources)
        if (r) FormatResource(out, *r, 0);
    return out;
}

bool TRCSFile::Save(std::string* error) const {
    return WriteUserFile(path_, Format(Resources), error);
}

}  // namespace qev
