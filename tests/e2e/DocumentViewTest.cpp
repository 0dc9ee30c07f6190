// Documents of a server that gives them an editor view open in a tab of the document window.
#include "QevRun.h"

namespace {

using qevtest::QevInstall;

TEST(DocumentView, EachOpenedDocumentGetsATabWithItsCaptionAndTheKindsIcon) {
    QevInstall qev;
    qev.Install("good/TestServer.INS");
    qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
    const std::string docs = qev.Root() + "/docs";
    std::filesystem::create_directories(docs);
    std::ofstream(docs + "/Note.tst") << "note";
    std::ofstream(docs + "/Sheet.tst") << "sheet";
    qev.SetWorkingDirectory(qev.Root());
    const qevtest::RunResult r = qev.Run(
        {"docs/Note.tst", "docs/Sheet.tst", "-RTestServer:Tabs", "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string name : {"Note.tst", "Sheet.tst"}) {
        SCOPED_TRACE(name);
        // The host placed the view's own widget in the tab and showed it.
        EXPECT_GE(qev.LogIndex({"\"event\":\"view.attach\"", "\"file\":\"" + docs + "/" + name}), 0)
            << qev.Log();
        EXPECT_GE(qev.LogIndex({"\"event\":\"tab\"", "\"text\":\"" + name + "\"", "\"icon\":1"}), 0)
            << qev.Log();
    }
}

// What `make run FILE=<file>.Wks` shows with nothing but the shipped System folder: the workspace
// stand-in opens the file in a document tab beside its docked "Projects" panel.
TEST(DocumentView, AWorkspaceFileNamedAtStartOpensInATabWithTheShippedFiles) {
    QevInstall qev;
    const std::string file = qev.Root() + "/Board.Wks";
    std::ofstream(file) << "workspace";
    const qevtest::RunResult r = qev.Run({file, "-RClient:QuitFromZelvin"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(qev.LogIndex({"\"server\":\"Plenorin\"", "\"event\":\"view.attach\"",
                            "\"file\":\"" + file + "\"", "\"attached\":1"}),
              0)
        << qev.Log();
}

}  // namespace
