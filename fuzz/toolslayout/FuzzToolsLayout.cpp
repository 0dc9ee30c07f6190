// Reads arbitrary text as a tools-layout file, then merges what it gave into the shipped
// layout as start-up does. The first byte picks how the error questions are answered. A clone
// writes the same frames and bars as what it was made from; when the reading asked nothing, what was read
// and the merged layout must both write a text that reads back, asking nothing, to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "gui/model/layout/TLTFile.h"
#include "rtl/Prompt.h"

namespace {

// Shows the two texts that should have been equal, then stops the run.
[[noreturn]] void Differ(const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "--- expected\n%s\n--- got\n%s\n", expected.c_str(), got.c_str());
    __builtin_trap();
}

class Answers final : public qev::PromptService {
public:
    explicit Answers(int policy) : policy_(policy) {}
    int MessageBoxEx(const std::string&, const std::string&, qev::TMsgDlgType, unsigned) override {
        // Never waits: always No (go on), or Yes (cancel) at the n-th question.
        return ++asked_ == policy_ ? qev::mrYes : qev::mrNo;
    }
    [[nodiscard]] int Asked() const { return asked_; }

private:
    int policy_;
    int asked_ = 0;
};

const std::string& ShippedLayout() {
    static const std::string text = [] {
        std::ifstream in(QEV_SHIPPED_LAYOUT_FILE, std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (t.empty()) std::abort();
        return t;
    }();
    return text;
}

// The text must read back, asking nothing, to the same text.
void CheckReadsBack(const std::string& text) {
    Answers none(0);
    const auto again = qev::ReadToolsLayoutText("Again.TLT", text, &none);
    if (!again || none.Asked() != 0) __builtin_trap();
    if (const std::string back = qev::ToolsLayoutText(*again); back != text) Differ(text, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    Answers answers(data[0] % 8);
    qev::SetPromptService(&answers);
    {
        const auto read = qev::ReadToolsLayoutText("F.TLT", input, &answers);
        if (!read) __builtin_trap();
        const bool clean = answers.Asked() == 0;
        const std::string written = qev::ToolsLayoutText(*read);
        // A clone takes the placement only once merging has set it; reading never does.
        const auto clone = read->Clone();
        clone->Placement = read->Placement;
        if (const std::string copy = qev::ToolsLayoutText(*clone); copy != written)
            Differ(written, copy);
        if (clean) CheckReadsBack(written);

        Answers none(0);
        const auto merged = qev::ReadToolsLayoutText("QEV.TLT", ShippedLayout(), &none);
        if (!merged || none.Asked() != 0) __builtin_trap();
        merged->Merge(*read);
        const std::string mergedText = qev::ToolsLayoutText(*merged);
        if (clean) CheckReadsBack(mergedText);
    }
    qev::SetPromptService(nullptr);
    return 0;
}
