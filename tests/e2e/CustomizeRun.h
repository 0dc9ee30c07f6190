// Runs of the program with the customisation dialog open on a document of the test server's kind:
// the dialog's handlers are called by name through the test server's "Invoke" process, and each
// call's answer is read back from the test server's log.
#pragma once

#include "QevRun.h"

namespace qevtest {

// The command-line process that calls the dialog's method with the texts given.
inline std::string InvokeDialog(const std::string& method,
                                const std::vector<std::string>& args = {}) {
    std::string s = "-RTestServer:Invoke(Object=CustomizeResourcesForm|Method=" + method;
    for (std::size_t i = 0; i < args.size(); ++i)
        s += "|Arg" + std::to_string(i + 1) + "=" + args[i];
    return s + ")";
}

// What each "invoke" answered, in order (the log's JSON escapes undone).
inline std::vector<std::string> InvokeResults(const QevInstall& qev) {
    std::vector<std::string> out;
    for (const std::string& line : qev.LogLines()) {
        if (line.find("\"event\":\"invoke\"") == std::string::npos) continue;
        const std::string key = "\"result\":\"";
        std::size_t at = line.find(key);
        std::string value;
        for (at += key.size(); at < line.size() && line[at] != '"'; ++at) {
            if (line[at] == '\\' && at + 1 < line.size()) {
                const char c = line[++at];
                value += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                value += line[at];
            }
        }
        out.push_back(value);
    }
    return out;
}

// The test server with its commands and bars, and the document docs/Note.tst of its kind; the
// program starts in the install's root, so "docs/Note.tst" opens it.
inline void InstallTestKind(QevInstall& qev) {
    qev.Install("good/TestServer.INS");
    qev.Write("TestServer.RCS",
              QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/commands/TestServer.RCS"));
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    std::filesystem::create_directories(qev.Root() + "/docs");
    std::ofstream(qev.Root() + "/docs/Note.tst") << "note";
    qev.SetWorkingDirectory(qev.Root());
}

// A run on the test document: the dialog opened, the steps, the program ended.
inline RunResult RunCustomizing(const QevInstall& qev, const std::vector<std::string>& steps) {
    std::remove(qev.LogFile().c_str());
    std::vector<std::string> args{"docs/Note.tst", "-RClient:CustomizeResources"};
    args.insert(args.end(), steps.begin(), steps.end());
    args.push_back("-RClient:QuitFromZelvin");
    return qev.Run(args);
}

// Fails unless each of the parts appears in text after the one before it; names the first that
// does not.
inline void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t at = text.find(parts[i], from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "part " << i << " not found in order: " << parts[i] << "\n---\n"
                          << text;
            return;
        }
        from = at + parts[i].size();
    }
}

}  // namespace qevtest
