// A scripted prompt service for tests: installs itself while it lives, records every message
// box and answers from a queue (then with a default answer).
//
// #include "support/ScriptedPrompts.h"
//   qevtest::ScriptedPrompts prompts({qev::mrNo});
//   RunCodeThatAsks();
//   ASSERT_EQ(prompts.Calls().size(), 1u);
//   EXPECT_EQ(prompts.Calls()[0].caption, "Confirm");
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "rtl/Prompt.h"

namespace qevtest {

struct PromptCall {
    std::string text;
    std::string caption;
    qev::TMsgDlgType kind;
    unsigned buttons;
};

class ScriptedPrompts final : public qev::PromptService {
public:
    explicit ScriptedPrompts(std::initializer_list<int> answers = {}) : answers_(answers) {
        previous_ = qev::CurrentPromptService();
        qev::SetPromptService(this);
    }
    ~ScriptedPrompts() override { qev::SetPromptService(previous_); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    int MessageBoxEx(const std::string& text, const std::string& caption, qev::TMsgDlgType kind,
                     unsigned buttons) override {
        calls_.push_back(PromptCall{text, caption, kind, buttons});
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return defaultAnswer_ ? *defaultAnswer_ : qev::DefaultPromptResult(buttons);
    }

    // Answers given after the queued ones. Without one, the default button's result.
    void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }
    void Queue(int answer) { answers_.push_back(answer); }

    const std::vector<PromptCall>& Calls() const { return calls_; }
    const PromptCall& Last() const { return calls_.back(); }
    std::size_t PendingAnswers() const { return answers_.size(); }
    void Clear() { calls_.clear(); }

private:
    qev::PromptService* previous_ = nullptr;
    std::deque<int> answers_;
    std::optional<int> defaultAnswer_;
    std::vector<PromptCall> calls_;
};

}  // namespace qevtest
