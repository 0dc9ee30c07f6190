/*
 * Drives the reference-counted object base, the notifications, the command launcher, the process
 * depth counter and the helpers that use the global client, with fakes in place of a real host.
 * Tests of the helpers install a FakeClient through a ClientScope, call the helper, then read the
 * client's log or the caller's buffer. CreateFixture adds a module, a record and a window kind,
 * because creating a document goes from kind to record to server to module. Counted fakes are
 * freed by their last release; uncounted ones live on the stack or in the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "FakeClient.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace {

using namespace qev;
using qevtest::ClientScope;
using qevtest::FakeClient;
using qevtest::FakeDocument;

// A document view: to check that QueryInterface answers for every base interface.
class FakeDocumentView : public TInterfacedObject<IServerDocumentView> {
public:
    // The counter belongs to the test and must outlive the view. It lets the test see the deletion
    // without touching the freed object.
    explicit FakeDocumentView(int* alive) : alive_(alive) { ++*alive_; }
    ~FakeDocumentView() override { --*alive_; }
    void SetHolder(IExternalFormHolder*) override {}
    void Attach() override {}
    void Detach() override {}
    void GetBounds(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {}
    const char* GetCaption() override { return "view"; }
    WinHandle GetHandle() override { return 0; }
    void Hide() override {}
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetFocus() override {}
    void Show() override {}
    Bool32 IsPanel() override { return kFalse32; }
    const char* GetViewName() override { return "View"; }
    const char* GetDocumentKind() override { return ""; }
    void Reserved16() override {}
    void GetOwnerDocument(IServerDocument** out) override { *out = nullptr; }
    void LayoutChanged() override {}

private:
    int* alive_;
};

TEST(InterfacedObjects, QueryInterfaceAnswersForBasesAndCountsReferences) {
    int alive = 0;
    // The raw pointer is kept only to read the count. It dangles once ref.reset() has released the
    // last reference.
    auto* view = new FakeDocumentView(&alive);
    ComPtr<IServerDocumentView> ref(view);
    EXPECT_EQ(view->RefCount(), 1u);
    EXPECT_TRUE(ref.As<IServerView>());
    EXPECT_TRUE(ref.As<IExternalForm>());
    EXPECT_TRUE(ref.As<IInterface>());
    EXPECT_FALSE(ref.As<IServerDocument>());
    EXPECT_FALSE(ref.As<INotification>());
    EXPECT_EQ(view->RefCount(), 1u);  // every successful query added one that was released
    {
        ComPtr<IExternalForm> form = ref.As<IExternalForm>();
        // The form is the same object seen through a base interface, so both pointers share one
        // count.
        EXPECT_EQ(view->RefCount(), 2u);
        EXPECT_STREQ(form->GetCaption(), "view");
    }
    // The non-null start shows that a failed query clears the result and does not merely leave it
    // alone.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(view->QueryInterface(IID_IClient, &out), E_NOINTERFACE_);
    EXPECT_EQ(out, nullptr);
    ref.reset();
    EXPECT_EQ(alive, 0);
}

TEST(InterfacedObjects, SeveralInterfacesOnOneObject) {
    FakeClient client;  // not counted: lives on the stack
    void* obj = nullptr;
    ASSERT_EQ(client.QueryInterface(IID_IClientMessaging, &obj), S_OK_);
    // The object has several interface bases at different addresses. obj is a void pointer, so
    // QueryInterface must already have adjusted it; the address of another base would lead to the
    // wrong table of functions.
    EXPECT_EQ(obj, static_cast<IClientMessaging*>(&client));
    ASSERT_EQ(client.QueryInterface(IID_IClient, &obj), S_OK_);
    EXPECT_EQ(obj, static_cast<IClient*>(&client));
    ASSERT_EQ(client.QueryInterface(IID_IInterface, &obj), S_OK_);
    // IInterface is reachable through more than one base, so the cast has to name a path. The
    // expected answer is the one inside IClient.
    EXPECT_EQ(obj, static_cast<IInterface*>(static_cast<IClient*>(&client)));
    // An uncounted object returns 0 from both calls, so unequal numbers of AddRef and Release do
    // no harm.
    EXPECT_EQ(client.AddRef(), 0u);
    EXPECT_EQ(client.Release(), 0u);
    EXPECT_EQ(client.Release(), 0u);  // never frees
}

TEST(Notifications, AreNotificationsAndLiveUntilTheLastRelease) {
    int alive = 0;
    auto* doc = new FakeDocument("a.txt", &alive);
    ComPtr<IServerDocument> docRef(doc);
    {
        // The inner block ends the notification's life, so that the count after it can show that
        // its reference was given back.
        ComPtr<IDocumentNotification> n(new TDocumentNotification(3, doc));
        EXPECT_EQ(doc->RefCount(), 2u);  // the notification holds the document
        EXPECT_TRUE(n.As<INotification>());
        EXPECT_EQ(n->GetCode(), 3);
        // Without a text the result is an empty string, not null.
        EXPECT_STREQ(n->GetText(), "");
        ComPtr<IServerDocument> got;
        // put() passes the address of the empty pointer, which then owns the reference it
        // receives. The count returning to 1 after the block shows that GetDocument added that
        // reference itself.
        n->GetDocument(got.put());
        EXPECT_EQ(got.get(), doc);
    }
    EXPECT_EQ(doc->RefCount(), 1u);

    ComPtr<IModuleNotification> m(new TModuleNotification("Plenorin", 2));
    EXPECT_EQ(m->GetCode(), 2);
    EXPECT_STREQ(m->GetModuleName(), "Plenorin");
    EXPECT_TRUE(m.As<INotification>());
    // Both kinds answer for INotification, but neither answers for its sibling.
    EXPECT_FALSE(m.As<IDocumentNotification>());

    ComPtr<IDocumentFormNotification> f(new TDocumentFormNotification(1));
    EXPECT_EQ(f->GetCode(), 1);
    EXPECT_TRUE(f.As<INotification>());
    ComPtr<INotification> plain(new TNotificationWithCode(4));
    EXPECT_TRUE(plain.As<IInterface>());

    // A notification without a document is allowed, and asking for the document then gives null.
    ComPtr<IDocumentNotification> none(new TDocumentNotification(0, nullptr));
    ComPtr<IServerDocument> empty;
    none->GetDocument(empty.put());
    EXPECT_FALSE(empty);
    // Only docRef still holds the document here; a reference leaked by a notification would keep
    // alive at 1.
    docRef.reset();
    EXPECT_EQ(alive, 0);
}

TEST(CommandLauncher, FindsNamesIgnoringCaseAndKeepsTheFirstHandler) {
    TCommandLauncher launcher;
    int sizeSeen = -1;
    launcher.AddCommand("HelpAbout", [&](IInterface*, char* p, std::int32_t size) {
        sizeSeen = size;
        std::snprintf(p, static_cast<std::size_t>(size), "Answer=%s", "long text that is cut");
        return 7;
    });
    // Differs from the first name only in case, so it is dropped: the launch below returns 7, not
    // 99.
    launcher.AddCommand("helpabout", [](IInterface*, char*, std::int32_t) { return 99; });
    // The empty braces leave out the launch handler, so the name is known but launching it returns
    // 0, as for an unknown or null name.
    launcher.AddCommand("StateOnly", {},
                        [](IInterface*, char*, Bool32* e, Bool32*, Bool32*, char* c, char*) {
                            *e = kFalse32;
                            std::strcpy(c, "Caption");
                        });
    // Twelve bytes hold "Answer=" (7), "long" (4) and the terminator, which is why the text is cut
    // there.
    char params[12] = "";
    EXPECT_EQ(launcher.LaunchCommand("HELPABOUT", params, sizeof params, nullptr), 7);
    EXPECT_EQ(sizeSeen, 12);
    EXPECT_STREQ(params, "Answer=long");
    EXPECT_EQ(launcher.LaunchCommand("Unknown", params, sizeof params, nullptr), 0);
    EXPECT_EQ(launcher.LaunchCommand("StateOnly", params, sizeof params, nullptr), 0);
    EXPECT_EQ(launcher.LaunchCommand(nullptr, params, sizeof params, nullptr), 0);
    EXPECT_TRUE(launcher.HasCommand("stateonly"));
}

TEST(CommandLauncher, StatePresetsHoldUnlessTheHandlerChangesThem) {
    TCommandLauncher launcher;
    launcher.AddCommand("Run", [](IInterface*, char*, std::int32_t) { return 1; });
    launcher.AddCommand("Custom", {},
                        [](IInterface*, char*, Bool32* e, Bool32* c, Bool32*, char* cap, char*) {
                            *e = kFalse32;
                            *c = kTrue32;
                            std::strcpy(cap, "Custom caption");
                        });
    // Three cases: a command without a state handler, a name never added, and a handler that
    // changes some of the values. The first two must end with the same presets.
    for (const char* name : {"Run", "Unknown", "custom"}) {
        // Each start value differs from its preset, so an output that is never written fails the
        // checks.
        Bool32 enabled = 5, checked = 5, visible = 0;
        char caption[1024] = "dirty", image[1024] = "dirty";
        launcher.GetCommandState(name, nullptr, nullptr, &enabled, &checked, &visible, caption,
                                 image);
        const bool custom = std::string(name) == "custom";
        EXPECT_EQ(enabled, custom ? kFalse32 : kTrue32) << name;
        EXPECT_EQ(checked, custom ? kTrue32 : kFalse32) << name;
        EXPECT_EQ(visible, kTrue32) << name;
        EXPECT_STREQ(caption, custom ? "Custom caption" : "") << name;
        EXPECT_STREQ(image, "") << name;
    }
}

TEST(CommandLauncher, HandlerExceptionsReachTheCaller) {
    TCommandLauncher launcher;
    // The return type must be spelled out: the body only throws, so it would otherwise be deduced
    // as void and not fit a handler that returns a number.
    launcher.AddCommand("Fail", [](IInterface*, char*, std::int32_t) -> std::int32_t {
        throw std::runtime_error("broken");
    });
    EXPECT_THROW(launcher.LaunchCommand("Fail", nullptr, 0, nullptr), std::runtime_error);
}

TEST(ProcessControl, DepthFollowsNestedCalls) {
    TProcessControl control;
    IProcessControl& pc = control;
    EXPECT_EQ(pc.GetProcessDepth(), 0);
    pc.PreProcess(nullptr, "A=1");
    // Null parameters are accepted and still count as a level; the depth runs 0, 1, 2, 1, 0.
    pc.PreProcess(nullptr, nullptr);
    EXPECT_EQ(pc.GetProcessDepth(), 2);
    pc.PostProcess(nullptr, nullptr);
    pc.PostProcess(nullptr, "");
    EXPECT_EQ(pc.GetProcessDepth(), 0);
    // Overwrites the counter directly, whatever the number of open calls.
    pc.SetProcessDepth(5);
    EXPECT_EQ(pc.GetProcessDepth(), 5);
    EXPECT_EQ(control.AddRef(), 0u);
}

TEST(GlobalClient, WithoutAClientNothingIsSent) {
    // Makes the absence of a client explicit, so the test does not depend on what ran before it.
    ClientScope none(nullptr);
    char params[16] = "A=1";
    // With no client the send just reports false. A client that lacks messaging is a different
    // case and throws, as the next test shows.
    EXPECT_FALSE(SendClientMessage("Client:Run", params, sizeof params, nullptr));
    EXPECT_EQ(GetMainWindowHandle(), 0);
    IServerDocument* doc = reinterpret_cast<IServerDocument*>(1);
    CreateNewDocument("SCH", &doc);
    EXPECT_EQ(doc, nullptr);
}

TEST(GlobalClient, SendClientMessageGoesThroughMessagingAndStaysInsideTheBuffer) {
    FakeClient client;
    ClientScope scope(&client);
    client.mainWindow = 4242;
    EXPECT_EQ(GetMainWindowHandle(), 4242);

    // The client's numeric result becomes the Boolean: 0 gives false, 5 gives true.
    client.sendResult = 0;
    char params[16] = "A=1";
    EXPECT_FALSE(SendClientMessage("WorkspaceManager:Open", params, sizeof params, nullptr));
    client.sendResult = 5;
    EXPECT_TRUE(SendClientMessage("WorkspaceManager:Open", params, sizeof params, nullptr));
    // The last argument is the size of the buffer, 16, not the length of "A=1".
    EXPECT_EQ(client.log.back(), "SendMessage(WorkspaceManager:Open,A=1,16)");

    // The answer lands in the caller's buffer, cut to its size.
    client.answer = "Result=a long answer";
    // Eight bytes leave room for the seven characters of "Result=" and the terminator.
    char small[8] = "Q=1";
    EXPECT_TRUE(SendClientMessage("P", small, sizeof small, nullptr));
    EXPECT_STREQ(small, "Result=");

    // Read-only text with size 0 is passed, never written.
    const char* literal = "Quit=True";
    EXPECT_TRUE(SendClientMessage("P", const_cast<char*>(literal), 0, nullptr));
    EXPECT_STREQ(literal, "Quit=True");
    // A null buffer is accepted together with size 0.
    EXPECT_TRUE(SendClientMessage("P", nullptr, 0, nullptr));

    client.offerMessaging = false;
    EXPECT_THROW(SendClientMessage("P", params, sizeof params, nullptr), std::runtime_error);
}

TEST(UniqueNames, FirstFreeNumberIgnoringCase) {
    FakeClient client;
    ClientScope scope(&client);
    EXPECT_EQ(UniqueDocumentName("Sheet", "Sketch"), "Sheet1.Sketch");
    // Numbers 1 and 2 are taken, the second in another case. Number 4 is taken too, but the search
    // stops at the gap, 3.
    client.openDocuments = {"Sheet1.Sketch", "SHEET2.sketch", "Sheet4.Sketch"};
    EXPECT_EQ(UniqueDocumentName("Sheet", "Sketch"), "Sheet3.Sketch");
}

TEST(UniqueNames, CountsOnPastAThousandAndOneTakenNames) {
    FakeClient client;
    ClientScope scope(&client);
    // Takes every number from 1 to 1001, so the search has to go on to 1002 and may not stop at a
    // round limit.
    for (int n = 1; n <= 1001; ++n)
        client.openDocuments.push_back("Doc" + std::to_string(n) + ".txt");
    EXPECT_EQ(UniqueDocumentName("Doc", "txt"), "Doc1002.txt");
}

class FakeRecord;

class FakeModule : public TInterfacedObject<IServerModule> {
public:
    // Borrowed from the client and shared with it, so module calls and client calls appear in one
    // order. It must be set before OpenDocument is called, which SetUp does.
    std::vector<std::string>* log = nullptr;
    bool refuse = false;
    void Idle() override {}
    void ReceiveNotification(IInterface*) override {}
    void OpenDocument(IServerDocument** out, const char* kind, const char* fileName) override {
        log->push_back(std::string("Module.OpenDocument(") + kind + "," + fileName + ")");
        *out = nullptr;
        // The call is logged and the result cleared before this point, so a refusal still leaves a
        // trace and a null document.
        if (refuse) return;
        last = new FakeDocument(fileName);
        // This reference is for the caller, who has to release it.
        last->AddRef();
        *out = last;
    }
    void DestroyDocument(IServerDocument*) override {}
    void Reserved07() override {}
    void GetCommandLauncher(ICommandLauncher** out) override { *out = nullptr; }
    std::int32_t GetDocumentCount() override { return 0; }
    void GetDocument(IServerDocument** out, std::int32_t) override { *out = nullptr; }
    void Reserved11() override {}
    const char* GetModuleName() override { return "Sch"; }
    void GetProcessControl(IProcessControl** out) override { *out = nullptr; }
    // Not an owner: valid only while the caller still holds the document.
    FakeDocument* last = nullptr;
};

class FakeRecord : public TInterfacedObjectNoRef<IServerRecord> {
public:
    const char* GetVersion() override { return ""; }
    const char* GetCopyright() override { return ""; }
    const char* GetDate() override { return ""; }
    const char* GetHelpAboutInfo() override { return ""; }
    Bool32 GetSupportsDDB() override { return 0; }
    Bool32 GetSupportsDDB2() override { return 0; }
    Bool32 GetSystemExtension() override { return 0; }
    // This name, not the window kind's, is the one used to start the server and find its module.
    const char* GetName() override { return "Sch"; }
    const char* GetInstallFileName() override { return ""; }
    const char* GetExePath() override { return ""; }
    const char* GetResourceFileName() override { return ""; }
    Bool32 IsAvailable() override { return kTrue32; }
    Bool32 HasDocumentWizard() override { return 0; }
    const char* GetResourceFileName2() override { return ""; }
    std::int32_t GetWindowKindCount() override { return 1; }
    std::int32_t GetProcessCount() override { return 0; }
    void GetProcess(IServerProcess** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKind(IServerWindowKind** out, std::int32_t) override { *out = nullptr; }
    void GetWindowKindByName(IServerWindowKind** out, const char*) override { *out = nullptr; }
};

class FakeWindowKind : public TInterfacedObjectNoRef<IServerWindowKind> {
public:
    IServerRecord* record = nullptr;
    void GetServerRecord(IServerRecord** out) override {
        *out = record;
        // The reference is added only when there is a record; otherwise the caller gets null.
        if (record) record->AddRef();
    }
    const char* GetName() override { return "SCH"; }
    // Base name and extension for the free-name search, giving Sheet1.Sketch, Sheet2.Sketch and so
    // on.
    const char* GetNewDocumentName() override { return "Sheet"; }
    const char* GetDefaultExtension() override { return "Sketch"; }
    const char* GetDescription() override { return ""; }
    const char* GetIconName() override { return ""; }
    Bool32 GetFlag() override { return 0; }
    Bool8 CanSave() override { return 1; }
    std::int32_t GetLoadKindCount() override { return 0; }
    std::int32_t GetSaveKindCount() override { return 0; }
    const char* GetLoadKind(std::int32_t) override { return ""; }
    const char* GetSaveKind(std::int32_t) override { return ""; }
};

struct CreateFixture : ::testing::Test {
    FakeClient client;
    // Must come after client, whose address it takes. Members are destroyed in reverse, so the
    // scope ends while the client still exists.
    ClientScope scope{&client};
    ComPtr<FakeModule> module{new FakeModule};
    FakeRecord record;
    FakeWindowKind kind;

    void SetUp() override {
        module->log = &client.log;
        kind.record = &record;
        client.modules["SCH"] = module.get();
        client.windowKinds["SCH"] = &kind;
        // Takes the first number, so a new document has to become Sheet2.Sketch.
        client.openDocuments = {"Sheet1.Sketch"};
    }
};

TEST_F(CreateFixture, NewDocumentIsOpenedUnderAFreeNameInitialisedAndShown) {
    ComPtr<IServerDocument> doc;
    CreateNewDocument("sch", doc.put());
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->GetFileName(), "Sheet2.Sketch");
    EXPECT_EQ(module->last->initialized, 1);
    // The server is started before its module is looked up. The kind keeps the caller's spelling
    // "sch", while "Sch" comes from the record.
    const std::vector<std::string> expected = {
        "GetWindowKindByName(sch)",    "StartServer(Sch)",
        "GetServerModuleByName(Sch)",  "Module.OpenDocument(sch,Sheet2.Sketch)",
        "ShowDocument(Sheet2.Sketch)",
    };
    EXPECT_EQ(client.log, expected);  // no "opened" broadcast, nothing recorded
    doc.reset();
}

TEST_F(CreateFixture, EachMissingStepGivesNoDocumentAndShowsNothing) {
    // Set again before each call, since the call before has already cleared it.
    IServerDocument* doc = reinterpret_cast<IServerDocument*>(1);
    CreateNewDocument("Unknown", &doc);
    EXPECT_EQ(doc, nullptr);

    // The kind is still found, but it now leads to no record and so to no server name.
    kind.record = nullptr;
    doc = reinterpret_cast<IServerDocument*>(1);
    CreateNewDocument("SCH", &doc);
    EXPECT_EQ(doc, nullptr);

    doc = reinterpret_cast<IServerDocument*>(1);
    CreateDocumentInServer("SCH", "NoSuchServer", "Sheet", &doc, "Sketch");
    EXPECT_EQ(doc, nullptr);

    // The last case gets as far as the module, which then returns no document to show.
    module->refuse = true;
    doc = reinterpret_cast<IServerDocument*>(1);
    CreateDocumentInServer("SCH", "Sch", "Sheet", &doc, "Sketch");
    EXPECT_EQ(doc, nullptr);
    // rfind with position 0 can match only at the start, so this tests for a prefix and also
    // covers the longer names that begin with ShowDocument.
    for (const std::string& entry : client.log)
        EXPECT_EQ(entry.rfind("ShowDocument", 0), std::string::npos) << entry;
}

}  // namespace
