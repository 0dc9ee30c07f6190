// The Run Process dialog: what a calling process fills in, what OK runs and what the fields
// remember.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "host/dialogs/RunProcess.h"
#include "support/ScriptedPrompts.h"

using namespace qev;

namespace {

// Opens the Run Process dialog with callbacks in place of the browser, the process description,
// the actual run and the modal loop. A test passes a lambda to Show(), which types into the fields
// and clicks while the dialog is visible, then returns the dialog's result. The callbacks record
// what they were given, so tests compare the recorded runs and lookups afterwards. The history is
// shared by all dialogs opened within one test.
struct Ran {
    std::string process, parameters;
    bool operator==(const Ran&) const = default;
};

class RunProcessTest : public ::testing::Test {
protected:
    // act works on the shown dialog; it gives the dialog's result.
    void Show(const char* parameters, const std::function<int(TRunProcessForm&)>& act) {
        // The setup and its callbacks live just for this call; they write to the fixture's
        // members, which keep the records for the checks.
        RunProcessSetup setup;
        setup.history = &history;
        // Read at the moment of the click, so a test can change the answer while the dialog is
        // open. An empty string stands for a cancelled browser.
        setup.browse = [this] { return browsed; };
        // An empty string means that no server declares the process. The id is recorded as it
        // arrives, which shows whether the dialog trimmed it.
        setup.describe = [this](const std::string& id) {
            described.push_back(id);
            return id == "A:Known" ? std::string("A:Known\nDoes it.") : std::string();
        };
        setup.runProcess = [this](const std::string& p, const std::string& params) {
            ran.push_back({p, params});
        };
        setup.run = [&](QDialog& dialog) {
            dialog.show();
            return act(static_cast<TRunProcessForm&>(dialog));
        };
        ShowRunProcessDialog(parameters, setup);
    }
    static std::string Text(QComboBox* box) { return box->currentText().toStdString(); }

    RunProcessHistory history;
    std::string browsed;
    std::vector<std::string> described;
    std::vector<Ran> ran;
};

TEST_F(RunProcessTest, TheCallingProcessFillsBothFieldsOnlyWhenItNamesAProcess) {
    struct Case {
        const char* parameters;
        const char* process;
        const char* params;
    };
    // A value runs from the first "=" to the next "|", so "Parameters=Text=Hi" gives "Text=Hi".
    // Parameters without a process name are dropped, blanks around the name are trimmed, and a
    // null pointer acts like an empty string.
    for (const Case& c : std::vector<Case>{
             {"ProcessName=TestServer:Echo|Parameters=Text=Hi", "TestServer:Echo", "Text=Hi"},
             {"Parameters=Text=Hi", "", ""},
             {"ProcessName= Plenorin:OpenObject ", "Plenorin:OpenObject", ""},
             {"", "", ""},
             {nullptr, "", ""}}) {
        Show(c.parameters, [&](TRunProcessForm& form) {
            EXPECT_EQ(Text(form.cbProcess()), c.process) << (c.parameters ? c.parameters : "null");
            EXPECT_EQ(Text(form.cbParameters()), c.params);
            return int(QDialog::Rejected);
        });
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(RunProcessTest, OkRunsWhatIsTypedUnchangedAndRefusesAnEmptyProcess) {
    qevtest::ScriptedPrompts prompts;
    Show("", [&](TRunProcessForm& form) {
        // With an empty process field OK shows a message and leaves the dialog open.
        form.Ok()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(prompts.Calls().size(), 1u);
        // The text has no colon and names no known process, yet it is passed on as typed, as is
        // the trailing blank in the parameters.
        form.cbProcess()->setEditText("anything at all");
        form.cbParameters()->setEditText("A=1|B= two ");
        form.Ok()->click();
        // Returns the result that the second click on OK stored in the dialog.
        return form.result();
    });
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Last().text, "Please enter a process to run.");
    EXPECT_EQ(ran, (std::vector<Ran>{{"anything at all", "A=1|B= two "}}));
}

TEST_F(RunProcessTest, BrowseReplacesTheProcessAndCancelRunsNothing) {
    browsed = "Plenorin:CloseObject";
    Show("ProcessName=X", [&](TRunProcessForm& form) {
        // The browser's answer replaces the "X" that the calling process had filled in.
        form.btnBrowse()->click();
        EXPECT_EQ(Text(form.cbProcess()), "Plenorin:CloseObject");
        // A cancelled browser leaves the text.
        browsed.clear();
        form.btnBrowse()->click();
        EXPECT_EQ(Text(form.cbProcess()), "Plenorin:CloseObject");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(ran.empty());
}

TEST_F(RunProcessTest, WhatRanIsOfferedAgainMostRecentFirst) {
    // A:One runs twice, so the repeat must move it to the top instead of adding a third entry.
    for (const char* process : {"A:One", "B:Two", "A:One"})
        Show("", [&](TRunProcessForm& form) {
            form.cbProcess()->setEditText(process);
            form.Ok()->click();
            return form.result();
        });
    Show("", [&](TRunProcessForm& form) {
        // Earlier runs are offered in the list, but the field itself opens empty.
        EXPECT_EQ(Text(form.cbProcess()), "");
        EXPECT_EQ(form.cbProcess()->count(), 2);
        EXPECT_EQ(form.cbProcess()->itemText(0).toStdString(), "A:One");
        EXPECT_EQ(form.cbProcess()->itemText(1).toStdString(), "B:Two");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ran.size(), 3u);
}

// "Info..." shows what the typed process declares, or says why it cannot; the dialog stays open
// and nothing runs.
TEST_F(RunProcessTest, InfoShowsTheTypedProcessOrSaysWhyItCannot) {
    struct Case {
        const char* typed;
        std::string message;
        TMsgDlgType kind;
    };
    const std::vector<Case> cases{
        {"A:Known", "A:Known\nDoes it.", mtInformation},
        {"  A:Known ", "A:Known\nDoes it.", mtInformation},
        {"B:Unknown", "No installed server declares the process B:Unknown.", mtError},
        {"   ", "Please enter a process to show its parameters.", mtError},
    };
    for (const Case& c : cases) {
        // Created anew for each case so that the count of one message holds every time.
        qevtest::ScriptedPrompts prompts;
        Show("", [&](TRunProcessForm& form) {
            form.cbProcess()->setEditText(c.typed);
            form.btnInfo()->click();
            EXPECT_TRUE(form.isVisible()) << c.typed;
            return int(QDialog::Rejected);
        });
        ASSERT_EQ(prompts.Calls().size(), 1u) << c.typed;
        EXPECT_EQ(prompts.Last().text, c.message);
        EXPECT_EQ(prompts.Last().kind, c.kind) << c.typed;
    }
    // Three lookups for four cases: the blank entry is refused before the callback is asked, and
    // the second id arrives without its blanks.
    EXPECT_EQ(described, (std::vector<std::string>{"A:Known", "A:Known", "B:Unknown"}));
    EXPECT_TRUE(ran.empty());
}

}  // namespace
