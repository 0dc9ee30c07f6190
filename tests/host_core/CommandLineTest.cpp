// The command line: files first in their order, then the "-R" switches in theirs.
#include <gtest/gtest.h>

#include "ClientFakes.h"
#include "host/core/CommandLine.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {
namespace {

// Runs whole argument lists through a started client and compares what it opened and ran with what
// each list should cause. The fakes write to one shared event list, and a case is judged by its
// "open:" and "run:" entries, so order counts as much as content. Arguments, existing files and
// servers are set before Start, because Start is what works through the arguments. Two further
// tests call the splitting of a command text and OpenFile directly, without an argument list
// between.
struct LineCase {
    std::vector<std::string> arguments;
    Events expected;  // "open:<file>" and "run:<process>|<parameters>|<size>", in order
};

// Records every process the server "Test" runs and every OpenObject of "Plenorin".
void RecordingServer(FakeModule& m) {
    for (const char* name : {"A", "B", "Run", "OpenObject"}) {
        m.launcher.AddCommand(name, [&m, name](qev::IInterface*, char* params, std::int32_t size) {
            // The text is read up to its terminating null, while the size is the one passed with
            // the call: 1024 for a switch, 0 for the OpenObject call made at start-up.
            m.events().push_back(std::string("run:") + name + "|" + params + "|" +
                                 std::to_string(size));
            return 1;
        });
    }
}

TEST(CommandLine, FilesOpenFirstThenSwitchesRunInOrder) {
    // Longer than the 1024 byte buffer. The last case expects "x=" and 1021 letters, 1023
    // characters in all, which leaves one byte for the terminating null.
    const std::string longValue(2000, 'v');
    // An empty list runs OpenObject for the last project group, but a list holding one empty
    // argument runs nothing. The default therefore depends on there being no arguments, not on
    // nothing having been opened.
    const LineCase cases[] = {
        {{}, {"run:OpenObject|ObjectKind=LastProjectGroup|0"}},
        {{"/data/One.txt", "-RTest:Run(x=1)", "/data/Two.txt"},
         {"open:/data/One.txt", "open:/data/Two.txt", "run:Run|x=1|1024"}},
        {{"-rTest:Run"}, {"run:Run||1024"}},
        {{"-XTest:Run", "/RTest:Run", "Test:Run"}, {}},
        {{"-RTest:A(x=1)", "-RTest:B"}, {"run:A|x=1|1024", "run:B||1024"}},
        {{"-RTest:A("}, {"run:A||1024"}},
        {{"-RTest:A(x=1"}, {"run:A|x=1|1024"}},
        {{"-RTest:A(a=1))"}, {"run:A|a=1)|1024"}},
        {{"/data/foo-INIPATH=/x", "iniPath=/y"}, {}},
        {{""}, {}},
        {{"/data/missing.txt"}, {}},
        {{"-RTest:A(_Value_=1|x=2|_GetList_=9)"}, {"run:A|x=2|1024"}},
        // Switches keep the case typed; the process id is matched ignoring case.
        {{"-RTEST:run(FileName=/Home/User/Board.Tst)", "-rtest:a(Name=MixedCase)"},
         {"run:Run|FileName=/Home/User/Board.Tst|1024", "run:A|Name=MixedCase|1024"}},
        {{"-RTest:A(x=" + longValue + ")"}, {"run:A|" + ("x=" + std::string(1021, 'v')) + "|1024"}},
    };
    for (const LineCase& c : cases) {
        std::string trace;
        for (const auto& a : c.arguments) trace += "[" + a + "] ";
        SCOPED_TRACE(trace);
        // Built anew for each case, so events and open documents do not carry over, and the
        // previous client is gone before the next one is made.
        ClientHarness h;
        h.arguments = c.arguments;
        // The path containing "-INIPATH=" exists, so its case shows that the argument is passed
        // over for its text and not for want of a file.
        h.files.existing = {"/data/One.txt", "/data/Two.txt", "/data/foo-INIPATH=/x"};
        h.AddServer("Plenorin", RecordingServer);
        h.AddServer("Test", RecordingServer);
        h.AddServer("Editor", {}, {"TEXT"});
        h.Start();
        Events seen;
        for (const auto& e : h.events)
            if (e.rfind("open:", 0) == 0 || e.rfind("run:", 0) == 0) seen.push_back(e);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(CommandLine, SplittingAtTheFirstParenthesis) {
    struct Split {
        const char* text;
        const char* command;
        const char* parameters;
    };
    const Split cases[] = {
        {"S:P(A=1)", "S:P", "A=1"},     {"S:P", "S:P", ""},        {"S:P(", "S:P", ""},
        {"S:P(A=(1))", "S:P", "A=(1)"}, {"S:P(A=1", "S:P", "A=1"}, {"(A=1)", "", "A=1"},
    };
    for (const Split& c : cases) {
        // Both start with old text to prove that they are overwritten even when the result is
        // empty, as the command is for "(A=1)".
        std::string command = "old", parameters = "old";
        qev::SplitCommandWithParameters(c.text, command, parameters);
        EXPECT_EQ(command, c.command) << c.text;
        EXPECT_EQ(parameters, c.parameters) << c.text;
    }
}

TEST(CommandLine, OpenFileOpensAndShowsOnlyFilesWithAnEditor) {
    ClientHarness h;
    h.files.existing = {"/data/One.txt"};
    h.AddServer("Editor", {}, {"TEXT"});
    qev::TClient2001& client = h.Start();
    EXPECT_FALSE(client.OpenFile("/data/missing.txt"));
    EXPECT_TRUE(h.Matching("open:").empty());
    EXPECT_TRUE(client.OpenFile("/data/One.txt"));
    EXPECT_EQ(h.Matching("gui.add:"), Events{"gui.add:/data/One.txt"});
    // From here files report a kind that Editor does not make, so an existing file gets as far as
    // the message.
    h.files.kind = "UNKNOWN";
    h.files.existing.insert("/data/Other.bin");
    // A kind no installed server makes: the host says so, as nobody else would.
    qevtest::ScriptedPrompts prompts;
    EXPECT_FALSE(client.OpenFile("/data/Other.bin"));
    ASSERT_EQ(prompts.Calls().size(), 1u);
    EXPECT_EQ(prompts.Last().text,
              "/data/Other.bin cannot be opened: no installed server makes documents of the kind "
              "UNKNOWN.");
    // A file that does not exist is passed over without a word.
    EXPECT_FALSE(client.OpenFile("/data/missing.bin"));
    EXPECT_EQ(prompts.Calls().size(), 1u);
}

}  // namespace
}  // namespace qevtest
