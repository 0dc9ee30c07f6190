// Reads arbitrary bytes as a configuration file the way a reader does: the first byte chooses
// the kinds expected and whether the user cancels at the first error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/tokenizer/FileTokenizer.h"
#include "rtl/Prompt.h"

namespace {

class FixedAnswer final : public qev::PromptService {
public:
    explicit FixedAnswer(int answer) : answer_(answer) {}
    int MessageBoxEx(const std::string&, const std::string&, qev::TMsgDlgType, unsigned) override {
        return answer_;
    }

private:
    int answer_;
};

class Keywords final : public qev::TFileTokenizer {
public:
    using TFileTokenizer::TFileTokenizer;

protected:
    std::string GetKeywordText(int code) const override {
        switch (code) {
            case 5: return "PanelName";
            case 6: return "Menu";
            case 7: return "EndChoices";
            case 255: return "Last";
            default: return TFileTokenizer::GetKeywordText(code);
        }
    }
    int GetLastKeyword() const override { return 255; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    FixedAnswer prompts((mode & 0x80) ? qev::mrYes : qev::mrNo);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    Keywords tokenizer(qev::TokenizerInput::FromText("Fuzz.INS", text), &prompts);
    const qev::TokenKindSet sets[] = {
        qev::TokenKinds({qev::tkString}),
        qev::TokenKinds({qev::tkString, qev::tkInteger}),
        qev::TokenKinds({qev::tkEnd, 6, 7}),
        qev::TokenKinds({qev::tkEquals, qev::tkEndOfFile}),
    };
    try {
        // Every token takes at least one byte, so size + 2 calls reach the end and stay there.
        for (std::size_t i = 0; i <= size + 2; ++i) {
            const int kind = tokenizer.Expect(sets[(mode + i) % 4]);
            std::string s;
            if (kind == qev::tkString && (mode & 0x40)) tokenizer.ReadString(s);
        }
    } catch (const qev::EUserCancelled&) {}
    return 0;
}
