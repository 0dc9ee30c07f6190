// The slot of every operation of the plug-in interfaces: servers bind by position, so a moved,
// inserted or dropped declaration must fail here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "rtl/abi/ClientServerInterface.h"
#include "support/VtableSlot.h"

namespace {

using namespace qev;

using qevtest::VSlot;

struct SlotRow {
    // Points at the string literal built by ROW, so it lives as long as the program and nobody
    // frees it.
    const char* name;
    // Zero-based position as VSlot reports it for the member pointer. The three operations of
    // IInterface take 0 to 2, so an interface derived straight from it starts its own operations
    // at 3.
    std::size_t slot;
    // Position the binding demands, written by hand as a literal. It must never be worked out from
    // the declarations, or the comparison would agree with whatever order they have.
    std::size_t expected;
};

// Makes one row from one declaration. ROW(IClient, CloseDocument, 5) becomes a SlotRow holding
// "IClient::CloseDocument", VSlot(&IClient::CloseDocument) and 5. The member is named in real code
// and not only in the string, so dropping or renaming it stops the build before the test can run.
// The name must not be overloaded, because &Iface::Member would then stand for more than one
// function.
#define ROW(Iface, Member, Expected) \
    SlotRow { #Iface "::" #Member, VSlot(&Iface::Member), Expected }

// A derived interface continues the numbering of its base. IExternalForm ends with Show at 12, so
// IServerView begins its own operations at 13 with IsPanel, and IServerDocumentView goes on at 17
// after Reserved16. Some rows name inherited members through the derived interface, such as
// IServerView::Show at 12, to check that deriving leaves the base part in place.
TEST(AbiSlots, EveryOperationSitsAtItsPosition) {
    // Each new operation needs its own row here, since the loop sees nothing but the listed
    // members. Appending to an interface that others derive from is not harmless: one more
    // operation after IExternalForm::Show would take slot 13 and push IServerView::IsPanel to 14.
    // Reserved and Spare entries are ordinary rows because they hold a position; removing
    // Reserved29 would move AddServerView from 30 to 29 and shift everything behind it.
    const SlotRow rows[] = {
        ROW(IInterface, QueryInterface, 0),
        ROW(IInterface, AddRef, 1),
        ROW(IInterface, Release, 2),

        ROW(IClient, BeginRecordOpenedDocuments, 3),
        ROW(IClient, BroadcastNotification, 4),
        ROW(IClient, CloseDocument, 5),
        ROW(IClient, SendNotification, 6),
        ROW(IClient, EndRecordOpenedDocuments, 7),
        ROW(IClient, ShowDocumentView, 8),
        ROW(IClient, GetApplicationHandle, 9),
        ROW(IClient, GetCommandLauncher, 10),
        ROW(IClient, GetServerModuleCount, 11),
        ROW(IClient, GetServerRecordCount, 12),
        ROW(IClient, GetCurrentView, 13),
        ROW(IClient, GetDocumentByPath, 14),
        ROW(IClient, GetMainWindowHandle, 15),
        ROW(IClient, GetProcessControl, 16),
        ROW(IClient, GetGUIManager, 17),
        ROW(IClient, GetServerModule, 18),
        ROW(IClient, GetServerModuleByName, 19),
        ROW(IClient, GetServerRecord, 20),
        ROW(IClient, GetServerRecordByName, 21),
        ROW(IClient, GetWindowKindByName, 22),
        ROW(IClient, IsDocumentOpen, 23),
        ROW(IClient, OpenDocument, 24),
        ROW(IClient, StartServer, 25),
        ROW(IClient, StopServer, 26),
        ROW(IClient, GetEditorNameForFile, 27),
        ROW(IClient, GetDefaultExtensionForEditor, 28),
        ROW(IClient, Reserved29, 29),
        ROW(IClient, AddServerView, 30),
        ROW(IClient, ShowDocument, 31),
        ROW(IClient, ShowDocumentDontFocus, 32),
        ROW(IClient, Spare33, 33),
        ROW(IClient, Spare34, 34),
        ROW(IClient, BeginLock, 35),
        ROW(IClient, EndLock, 36),
        ROW(IClient, IsLocked, 37),
        ROW(IClient, Reserved38, 38),
        ROW(IClient, GetProcessLauncherFileName, 39),
        ROW(IClient, Reserved40, 40),
        ROW(IClient, Reserved41, 41),

        ROW(IClientMessaging, PostMessage, 3),
        ROW(IClientMessaging, SendMessage, 4),
        ROW(IClientMessaging, GetProcessState, 5),

        ROW(ICommandLauncher, LaunchCommand, 3),
        ROW(ICommandLauncher, GetCommandState, 4),

        ROW(IProcessControl, GetProcessDepth, 3),
        ROW(IProcessControl, PostProcess, 4),
        ROW(IProcessControl, PreProcess, 5),
        ROW(IProcessControl, SetProcessDepth, 6),

        ROW(IServerModule, Idle, 3),
        ROW(IServerModule, ReceiveNotification, 4),
        ROW(IServerModule, OpenDocument, 5),
        ROW(IServerModule, DestroyDocument, 6),
        ROW(IServerModule, Reserved07, 7),
        ROW(IServerModule, GetCommandLauncher, 8),
        ROW(IServerModule, GetDocumentCount, 9),
        ROW(IServerModule, GetDocument, 10),
        ROW(IServerModule, Reserved11, 11),
        ROW(IServerModule, GetModuleName, 12),
        ROW(IServerModule, GetProcessControl, 13),

        ROW(IServerDocument, Reserved03, 3),
        ROW(IServerDocument, Reserved04, 4),
        ROW(IServerDocument, SetShown, 5),
        ROW(IServerDocument, SetClosing, 6),
        ROW(IServerDocument, Reserved07, 7),
        ROW(IServerDocument, Initialize, 8),
        ROW(IServerDocument, Reserved09, 9),
        ROW(IServerDocument, Reserved10, 10),
        ROW(IServerDocument, GetViewCount, 11),
        ROW(IServerDocument, GetFileName, 12),
        ROW(IServerDocument, Reserved13, 13),
        ROW(IServerDocument, GetKind, 14),
        ROW(IServerDocument, Reserved15, 15),
        ROW(IServerDocument, Reserved16, 16),
        ROW(IServerDocument, Reserved17, 17),
        ROW(IServerDocument, GetServerModule, 18),
        ROW(IServerDocument, GetView, 19),
        ROW(IServerDocument, Reserved20, 20),
        ROW(IServerDocument, Reserved21, 21),
        ROW(IServerDocument, Reserved22, 22),

        ROW(IExternalForm, SetHolder, 3),
        ROW(IExternalForm, Attach, 4),
        ROW(IExternalForm, Detach, 5),
        ROW(IExternalForm, GetBounds, 6),
        ROW(IExternalForm, GetCaption, 7),
        ROW(IExternalForm, GetHandle, 8),
        ROW(IExternalForm, Hide, 9),
        ROW(IExternalForm, SetBounds, 10),
        ROW(IExternalForm, SetFocus, 11),
        ROW(IExternalForm, Show, 12),

        ROW(IExternalFormHolder, GetHandle, 3),

        ROW(IServerView, SetHolder, 3),
        ROW(IServerView, Show, 12),
        ROW(IServerView, IsPanel, 13),
        ROW(IServerView, GetViewName, 14),
        ROW(IServerView, GetDocumentKind, 15),
        ROW(IServerView, Reserved16, 16),

        ROW(IServerDocumentView, IsPanel, 13),
        ROW(IServerDocumentView, GetOwnerDocument, 17),
        ROW(IServerDocumentView, LayoutChanged, 18),

        ROW(IGUIManager, ExecuteFoundHotkey, 3),
        ROW(IGUIManager, HandleHotkey, 4),
        ROW(IGUIManager, FindHotkey, 5),
        ROW(IGUIManager, HandleKeyMessage, 6),
        ROW(IGUIManager, PopupMenuByName, 7),
        ROW(IGUIManager, BeginAutoTransparency, 8),
        ROW(IGUIManager, EndAutoTransparency, 9),
        ROW(IGUIManager, UpdateAutoTransparency, 10),
        ROW(IGUIManager, GetStatusText, 11),
        ROW(IGUIManager, SetStatusText, 12),
        ROW(IGUIManager, IsPanelVisible, 13),
        ROW(IGUIManager, ShowPanel, 14),
        ROW(IGUIManager, FocusPanel, 15),
        ROW(IGUIManager, IsPanelFloating, 16),
        ROW(IGUIManager, GetPanelRect, 17),
        ROW(IGUIManager, SetPanelBounds, 18),

        ROW(IDocumentNotification, GetCode, 3),
        ROW(IDocumentNotification, GetDocument, 4),
        ROW(IDocumentNotification, GetText, 5),
        ROW(IDocumentFormNotification, GetCode, 3),
        ROW(IModuleNotification, GetCode, 3),
        ROW(IModuleNotification, GetModuleName, 4),

        ROW(IServerRecord, GetVersion, 3),
        ROW(IServerRecord, GetCopyright, 4),
        ROW(IServerRecord, GetDate, 5),
        ROW(IServerRecord, GetHelpAboutInfo, 6),
        ROW(IServerRecord, GetSupportsDDB, 7),
        ROW(IServerRecord, GetSupportsDDB2, 8),
        ROW(IServerRecord, GetSystemExtension, 9),
        ROW(IServerRecord, GetName, 10),
        ROW(IServerRecord, GetInstallFileName, 11),
        ROW(IServerRecord, GetExePath, 12),
        ROW(IServerRecord, GetResourceFileName, 13),
        ROW(IServerRecord, IsAvailable, 14),
        ROW(IServerRecord, HasDocumentWizard, 15),
        ROW(IServerRecord, GetResourceFileName2, 16),
        ROW(IServerRecord, GetWindowKindCount, 17),
        ROW(IServerRecord, GetProcessCount, 18),
        ROW(IServerRecord, GetProcess, 19),
        ROW(IServerRecord, GetWindowKind, 20),
        ROW(IServerRecord, GetWindowKindByName, 21),

        ROW(IServerWindowKind, GetServerRecord, 3),
        ROW(IServerWindowKind, GetName, 4),
        ROW(IServerWindowKind, GetNewDocumentName, 5),
        ROW(IServerWindowKind, GetDefaultExtension, 6),
        ROW(IServerWindowKind, GetDescription, 7),
        ROW(IServerWindowKind, GetIconName, 8),
        ROW(IServerWindowKind, GetFlag, 9),
        ROW(IServerWindowKind, CanSave, 10),
        ROW(IServerWindowKind, GetLoadKindCount, 11),
        ROW(IServerWindowKind, GetSaveKindCount, 12),
        ROW(IServerWindowKind, GetLoadKind, 13),
        ROW(IServerWindowKind, GetSaveKind, 14),

        ROW(IServerProcess, GetName, 3),
        ROW(IServerProcess, GetLongSummary, 4),
        ROW(IServerProcess, GetLongSummary2, 5),
        ROW(IServerProcess, GetParameterName, 6),
        ROW(IServerProcess, GetParameterCount, 7),
    };
    // EXPECT_EQ carries on after a mismatch, so an inserted declaration reports every row it
    // shifted, and the first failing row of an interface shows where the change began. The name is
    // streamed because all rows fail on the same source line.
    for (const SlotRow& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

// Interfaces carry no data and no virtual destructor, so a pointer is just the vtable pointer
// and CanSave stays the one one-byte Boolean.
TEST(AbiSlots, InterfacesAreBareVtablesWithExactTypes) {
    // Holds while the interface has a single chain of bases and no fields. A second base with
    // virtual functions would add another table pointer and break the equality. The checks in this
    // test are static_asserts, so a breach stops the build.
    static_assert(sizeof(IClient) == sizeof(void*));
    // Checks the same at the end of a longer chain, where the slots of IServerView and
    // IExternalForm come before its own.
    static_assert(sizeof(IServerDocumentView) == sizeof(void*));
    // decltype does not evaluate the call, so declval can stand in for an object of an abstract
    // class. is_same_v wants the exact type: bool or int would convert to the right value, yet
    // fail here. Width matters across a binary boundary, because a caller that reads more bytes
    // than the callee set would pick up leftovers.
    static_assert(std::is_same_v<decltype(std::declval<IServerWindowKind&>().CanSave()), Bool8>);
    // The counterpart for the wider Boolean, so that exchanging the two types on either operation
    // is noticed.
    static_assert(std::is_same_v<decltype(std::declval<IServerView&>().IsPanel()), Bool32>);
    // The sizes add up as 4 + 2 + 2 + 8 bytes for d1, d2, d3 and d4, which leaves no room for
    // padding.
    static_assert(sizeof(Guid) == 16);
}

// Writes an identity as upper-case hex in groups of 8-4-4-4-12 digits, without braces. The texts
// it is compared with must have exactly this form.
std::string GuidText(const Guid& g) {
    // The text takes 32 digits and 4 dashes, 36 characters, plus the terminator, so 37 of the 40
    // bytes are used.
    char buf[40];
    // d1 to d3 are printed as numbers, so their byte order in memory does not show, while d4 is
    // printed byte by byte: its first two bytes form the fourth group and the other six the last.
    // For C000-000000000046, d4[0] is C0 and d4[7] is 46. The zero-padded widths keep leading
    // zeros, without which d1 = 0 would print as a single digit.
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.d1, g.d2,
                  g.d3, g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6], g.d4[7]);
    return buf;
}

// QueryInterface selects an interface by its identity, so one changed digit would leave a server's
// request unanswered even though every slot is right.
TEST(AbiSlots, InterfaceIdentitiesAreThePublishedOnes) {
    // Each row points at the constant itself and pairs it with a text typed in separately. If two
    // identities were exchanged, both of their rows would fail.
    const std::pair<const Guid*, const char*> rows[] = {
        {&IID_IInterface, "00000000-0000-0000-C000-000000000046"},
        {&IID_IClient, "4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADE"},
        {&IID_IClientMessaging, "8452C443-703F-4881-B7AC-C33550794AA6"},
        {&IID_IServerDocument, "AFC2251E-CC50-4C65-B58F-4C87F5F19584"},
        {&IID_IExternalForm, "85961389-4EF1-4825-837C-ACB084EAD26D"},
        {&IID_IExternalFormHolder, "4BAA917E-1FFF-4381-9A43-24952D1796B1"},
        {&IID_IServerView, "E41CD335-2DA9-45DA-84BB-7A2065F0E107"},
        {&IID_IServerDocumentView, "CBB0773D-D227-45E6-8479-0C6BB13DC8D3"},
        {&IID_IProcessControl, "BAF46BDA-19A1-4848-BFAC-2BEC078C8911"},
        {&IID_ICommandLauncher, "B3F5F50A-C728-462B-8C35-0AF07AEFE6D5"},
        {&IID_IGUIManager, "A0686DF3-2C65-4875-947F-DE69A3B16E2A"},
        {&IID_INotification, "467DF16E-5433-43C2-8B16-7A64603811F2"},
        {&IID_IDocumentNotification, "85857F06-B665-4EA4-915E-752F027C32B2"},
        {&IID_IDocumentFormNotification, "D26A9078-E72F-464A-8F70-87D168868228"},
        {&IID_IModuleNotification, "39D66CD3-AC05-4E75-8C8D-07A916C48241"},
        {&IID_IServerRecord, "E2619F21-3246-4D52-BA72-0C6DA04D9434"},
        {&IID_IServerWindowKind, "71D65662-2FB4-4287-96AC-B6A859ADFDE6"},
        {&IID_IServerProcess, "610726A8-5331-4683-B72A-3D3E6A10B851"},
    };
    // GuidText returns a std::string, so this compares characters and not pointers. A failure
    // prints both texts, which is enough to find the row.
    for (const auto& [iid, text] : rows) EXPECT_EQ(GuidText(*iid), text);
}

}  // namespace
