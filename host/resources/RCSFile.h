// Resource files (".RCS"): one resource per line, its children below it one level deeper,
// then "End". Read with the configuration-file tokenizer, written atomically.
//
//   Tree MNFile Caption='&File'
//       Link LKExit PLID='PLExit'
//       End
//   End
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev {

class PromptService;
class ResourceRegistry;
class TServerResource;
struct TokenizerInput;

// Resources nested deeper than this are reported and skipped.
constexpr int kMaxResourceDepth = 64;

class TRCSFile {
public:
    TRCSFile(ResourceRegistry& registry, std::string path);

    [[nodiscard]] const std::string& Path() const { return path_; }

    // Top-level resources, filled by Load or by the caller before Save. Not owned.
    std::vector<TServerResource*> Resources;

    // Reads the file (a missing file reads as empty) as system or user resources. Errors are
    // reported through the tokenizer's question; after "No" the reader skips to the next
    // resource it can make sense of. "Yes" stops reading; what was read stays. prompts:
    // nullptr for the program's prompt service. true when the file read without any error.
    bool Load(bool system, PromptService* prompts = nullptr);
    // The same from text already in memory (fileName is used in messages and as source file).
    bool LoadFrom(const TokenizerInput& input, bool system, PromptService* prompts = nullptr);
    [[nodiscard]] int ErrorCount() const { return errors_; }
    [[nodiscard]] bool Cancelled() const { return cancelled_; }

    // Writes Resources in order. The old file is replaced only once the new one is complete;
    // false (and error says why) when writing failed, the old file then stays as it was.
    [[nodiscard]] bool Save(std::string* error = nullptr) const;

    // The file text of the resources, as Save writes it.
    static std::string Format(const std::vector<TServerResource*>& resources);
    static void FormatResource(std::string& out, const TServerResource& resource, int level);
    // An ID as written: bare when it reads back as the same word, else quoted.
    static std::string FormatID(std::string_view id);
    // A value as written: quoted, quotes doubled; line breaks and NULs become blanks.
    static std::string FormatValue(std::string_view value);

private:
    ResourceRegistry& registry_;
    std::string path_;
    int errors_ = 0;
    bool cancelled_ = false;
};

}  // namespace qev
