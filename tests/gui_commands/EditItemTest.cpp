// Edit items on bars: a value chosen in a combo goes to the server as "_Value_", Enter runs the
// command, a click runs it for editing, and a text combo's list comes back from the server.
#include "CommandsFixture.h"

#include "gui/model/actions/ProcessLauncherItem.h"
#include "gui/model/barbuilder/BarBuilder.h"
#include "host/resources/ProcessLauncher.h"
#include "rtl/Rt_Param.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace qevtest {
namespace {

class CommandsEditItems : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        qev::RegisterLauncherItemKinds();
    }
    qev::TLauncherComboItem* ZoomBox(TestWindow& w) {
        qev::BuildBars(w.manager, Kind("TESTDOC"), layout_, false, w);
        qev::bars::Bar* tools = w.manager.BarByName("TLTest");
        if (!tools || tools->Links().Count() < 3) return nullptr;
        EXPECT_EQ(tools->Links().At(2).UserWidth(), 60);
        return dynamic_cast<qev::TLauncherComboItem*>(tools->Links().At(2).Item());
    }
    std::vector<std::string> ZoomCalls() const {
        return Logged({"\"event\":\"process\"", "\"process\":\"Zoom\""});
    }
    qev::TToolsLayout layout_;
};

TEST_F(CommandsEditItems, ACombosValueEnterAndClickReachTheServer) {
    TestWindow w;
    qev::TLauncherComboItem* box = ZoomBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->KindName(), qev::kComboKind);
    // Binding a text combo registers the update handler and asks for the list once.
    EXPECT_EQ(Logged({"\"process\":\"Zoom\"", "_UpdateHandler_="}).size(), 1u);
    EXPECT_EQ(Logged({"\"process\":\"Zoom\"", "_GetList_="}).size(), 1u);

    ClearLog();
    box->UserChanged("150");
    box->UserChanged("150");  // the same value does not run again
    box->Enter();
    box->Click();
    const auto calls = ZoomCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[0].find("How=Percent|_Value_=150\""), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find("How=Percent|_Value_=150\""), std::string::npos) << calls[1];
    EXPECT_NE(calls[2].find("How=Percent|_Value_=150|_Edit_=True"), std::string::npos) << calls[2];
    EXPECT_EQ(Resources().FindLauncher("PLTestZoomBox")->Value(), "150");
}

TEST_F(CommandsEditItems, ValuesFromTheServerShowWithoutRunningTheCommandAgain) {
    TestWindow w;
    qev::TLauncherComboItem* box = ZoomBox(w);
    ASSERT_NE(box, nullptr);
    ClearLog();
    box->SetState("75");
    EXPECT_EQ(box->Text(), "75");
    EXPECT_TRUE(ZoomCalls().empty());
}

TEST_F(CommandsEditItems, AChosenColourReachesTheServerAsItsNameOrHexText) {
    auto* launcher = Resources().CreateUser<qev::TProcessLauncher>();
    ASSERT_TRUE(launcher->SetField("Command", "TestServer:Zoom"));
    ASSERT_TRUE(launcher->SetField("Params", "How=Colour"));
    ASSERT_TRUE(launcher->SetField("EditorKind", "ColorCombo"));
    TestWindow w;
    auto* combo =
        dynamic_cast<qev::TLauncherComboItem*>(&qev::MakeLauncherItem(*launcher, w.manager));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->Items().contains("clRed"));

    struct Choice {
        std::function<void()> choose;
        const char* value;
    };
    const Choice choices[] = {
        {[&] { combo->ChooseColor(qev::RGB(255, 0, 0)); }, "clRed"},
        {[&] { combo->ChooseColor(qev::RGB(1, 2, 3)); }, "$00030201"},
        {[&] { combo->ChooseColor(qev::clBtnFace); }, "clBtnFace"},
        // Picked from the list, or given in another form, the server still gets the one text.
        {[&] { combo->UserChanged("clNavy"); }, "clNavy"},
        {[&] { combo->UserChanged("$0000FF00"); }, "clLime"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.value);
        ClearLog();
        c.choose();
        const auto calls = ZoomCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].find(std::string("How=Colour|_Value_=") + c.value + "\""),
                  std::string::npos)
            << calls[0];
        EXPECT_EQ(launcher->Value(), c.value);
    }

    // Values the server reports show as colours without running the command.
    ClearLog();
    combo->SetState("255");
    EXPECT_EQ(combo->Text(), "clRed");
    EXPECT_EQ(combo->SelectedColor(), qev::RGB(255, 0, 0));
    combo->SetState("not a colour");
    EXPECT_EQ(combo->Text(), "clRed");
    combo->SetState("");
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(combo->SelectedColor(), std::nullopt);
    EXPECT_TRUE(ZoomCalls().empty());
}

// A server that stores a list through the address of "_GetList_", once, and remembers what the
// host's variable held when the call came.
class ListServer final : public qev::LauncherServices {
public:
    void SendMessage(const char*, char* parameters, std::int32_t, qev::IInterface*) override {
        std::string address;
        if (!qev::GetParameterValue(parameters, "_GetList_", address)) return;
        ++calls;
        auto** variable =
            reinterpret_cast<char**>(static_cast<std::uintptr_t>(std::stoull(address)));
        startedNil = startedNil && *variable == nullptr;
        if (!answer.empty()) *variable = strdup(answer.c_str());
        answer.clear();
    }
    bool GetProcessState(const char*, char*, qev::IInterface*, qev::Bool32*, qev::Bool32*,
                         qev::Bool32*, char*, char*) override {
        return false;
    }
    bool IsServerRunning(std::string_view) override { return false; }
    qev::IInterface* CurrentView() override { return nullptr; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }
    std::string answer;
    int calls = 0;
    bool startedNil = true;
};

TEST_F(CommandsEditItems, ATextCombosListIsWhatTheServerStoresOrStaysAsItWas) {
    ListServer server;
    Resources().SetLauncherServices(&server);
    server.answer = "50\r\n100\n200\n";
    TestWindow w;
    qev::TLauncherComboItem* box = ZoomBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Items(), (QStringList{"50", "100", "200"}));
    box->RefreshList();  // the server stores nothing this time
    EXPECT_EQ(box->Items(), (QStringList{"50", "100", "200"}));
    // The launcher's update event refreshes the list; text is UTF-8.
    server.answer = "10\n\xC3\xA9t\xC3\xA9";
    Resources().FindLauncher("PLTestZoomBox")->DoUpdate();
    EXPECT_EQ(box->Items(), (QStringList{"10", QString::fromUtf8("\xC3\xA9t\xC3\xA9")}));
    EXPECT_EQ(server.calls, 3);
    EXPECT_TRUE(server.startedNil);  // every call gets a fresh nil variable
    Resources().SetLauncherServices(&router_);
}

// The program's colour dialog as the custom-colour entry reaches it: it records what it was asked
// and answers as the user did; the colour combo's own command is recorded too.
class ColorDialogServer final : public qev::LauncherServices {
public:
    void SendMessage(const char* process, char* parameters, std::int32_t size,
                     qev::IInterface*) override {
        sent.push_back(std::string(process) + " " + parameters);
        if (std::string(process) != "Client:RunCommonDialog") return;
        sizes.push_back(size);
        std::memset(parameters, 0, static_cast<std::size_t>(size));
        std::memcpy(parameters, answer.c_str(), answer.size());
    }
    bool GetProcessState(const char*, char*, qev::IInterface*, qev::Bool32*, qev::Bool32*,
                         qev::Bool32*, char*, char*) override {
        return false;
    }
    bool IsServerRunning(std::string_view) override { return false; }
    qev::IInterface* CurrentView() override { return nullptr; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }
    std::string answer;
    std::vector<std::string> sent;
    std::vector<std::int32_t> sizes;
};

TEST_F(CommandsEditItems, TheCustomColourComesFromTheColourDialogOnlyWhenTheUserAgrees) {
    ColorDialogServer dialog;
    Resources().SetLauncherServices(&dialog);
    auto* launcher = Resources().CreateUser<qev::TProcessLauncher>();
    ASSERT_TRUE(launcher->SetField("Command", "TestServer:Zoom"));
    ASSERT_TRUE(launcher->SetField("EditorKind", "ColorCombo"));
    TestWindow w;
    auto* combo =
        dynamic_cast<qev::TLauncherComboItem*>(&qev::MakeLauncherItem(*launcher, w.manager));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->ShowCustomColorButton());
    combo->SetState("clRed");

    struct Case {
        const char* answer;
        std::vector<std::string> sent;  // after the dialog's request
        const char* shown;
    };
    const Case cases[] = {
        {"Result=True|Color=3355443", {"TestServer:Zoom _Value_=$00333333"}, "$00333333"},
        {"Result=False", {}, "$00333333"},
        {"Result=true|Color=255", {"TestServer:Zoom _Value_=clRed"}, "clRed"},
        // An answer without a usable colour changes nothing.
        {"Result=True|Color=blue", {}, "clRed"},
        {"Result=True", {}, "clRed"},
        {"", {}, "clRed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string asked =
            "Client:RunCommonDialog Dialog=Color|Color=" + std::to_string(*combo->SelectedColor());
        dialog.sent.clear();
        dialog.answer = c.answer;
        ASSERT_TRUE(combo->onCustomColor);
        combo->onCustomColor(*combo);
        ASSERT_FALSE(dialog.sent.empty());
        EXPECT_EQ(dialog.sent[0], asked);
        EXPECT_EQ(std::vector<std::string>(dialog.sent.begin() + 1, dialog.sent.end()), c.sent);
        EXPECT_EQ(combo->Text().toStdString(), c.shown);
    }
    EXPECT_GE(dialog.sizes.front(), 256);
    Resources().SetLauncherServices(&router_);
}

// The real server library allocates the text and the host frees it.
TEST_F(CommandsEditItems, TheServerLibraryStoresTheListThroughTheAddress) {
    ASSERT_TRUE(router_.Start("TestServer"));
    setenv("QEV_TESTSERVER_LIST", "25%\n50%\n75%", 1);
    TestWindow w;
    qev::TLauncherComboItem* box = ZoomBox(w);
    unsetenv("QEV_TESTSERVER_LIST");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Items(), (QStringList{"25%", "50%", "75%"}));
    EXPECT_EQ(Logged({"\"process\":\"Zoom\"", "_GetList_="}).size(), 1u);
    box->RefreshList();  // nothing stored: the items stay
    EXPECT_EQ(box->Items(), (QStringList{"25%", "50%", "75%"}));
}

}  // namespace
}  // namespace qevtest
