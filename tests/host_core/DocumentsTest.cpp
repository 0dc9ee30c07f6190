// Documents: open, record, close, show, notifications; look-ups by name and path.
#include <gtest/gtest.h>

#include "ClientFakes.h"

namespace qevtest {
namespace {

// Checks what a running client does with documents: the events of opening, closing, recording and
// refreshing, and the look-ups by path, name and index. The fixture installs Editor, which makes
// the kind "TEXT" and starts when a document first needs it, and starts Other at once as a
// listener for notifications. Tests act through client_ and read the results from the event list
// in h_. That list keeps growing through a test, so a test either notes its length first and reads
// from there, or filters the whole list by prefix.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        h_.AddServer("Editor", {}, {"TEXT"});
        h_.AddServer("Other");
        client_ = &h_.Start();
        ASSERT_TRUE(client_->StartServer("Other"));
    }
    qev::ComPtr<qev::IServerDocument> Open(const char* file) {
        qev::ComPtr<qev::IServerDocument> d;
        client_->OpenDocument(d.put(), "TEXT", file);
        return d;
    }
    // Returns the events from position mark onwards that begin with one of the prefixes, in their
    // original order. The break keeps an event from being added twice when two prefixes fit it.
    Events Since(std::size_t mark, std::initializer_list<const char*> prefixes) const {
        Events out;
        for (std::size_t i = mark; i < h_.events.size(); ++i)
            for (const char* p : prefixes)
                if (h_.events[i].rfind(p, 0) == 0) {
                    out.push_back(h_.events[i]);
                    break;
                }
        return out;
    }
    ClientHarness h_;
    qev::TClient2001* client_ = nullptr;
};

TEST_F(Documents, OpeningInitialisesThenAnnouncesAndAnOpenFileIsReturnedAsIs) {
    const std::size_t mark = h_.events.size();
    auto d = Open("/p/File.txt");
    ASSERT_TRUE(d);
    EXPECT_EQ(Since(mark, {"open:", "initialize:", "notify:Other:document"}),
              (Events{"open:/p/File.txt", "initialize:/p/File.txt",
                      "notify:Other:document:0:/p/File.txt"}));

    // Another spelling of the same path finds the open document and announces nothing.
    const std::size_t again = h_.events.size();
    // "sub/.." cancels out and "." drops away, which leaves "/p/File.txt", the path already open.
    auto same = Open("/p/sub/.././File.txt");
    EXPECT_EQ(same.get(), d.get());
    EXPECT_TRUE(Since(again, {"open:", "notify:"}).empty());
    EXPECT_TRUE(client_->IsDocumentOpen("//p/File.txt"));
    EXPECT_FALSE(client_->IsDocumentOpen("/p/other.txt"));
}

TEST_F(Documents, NamesDifferingInCaseAreDifferentDocuments) {
    auto lower = Open("/p/Note.tst");
    auto upper = Open("/p/NOTE.tst");
    ASSERT_TRUE(lower);
    ASSERT_TRUE(upper);
    EXPECT_NE(lower.get(), upper.get());
    EXPECT_EQ(h_.Matching("open:"), (Events{"open:/p/Note.tst", "open:/p/NOTE.tst"}));
    EXPECT_FALSE(client_->IsDocumentOpen("/p/note.tst"));
}

TEST_F(Documents, UnknownKindOpensNothing) {
    qev::ComPtr<qev::IServerDocument> d;
    client_->OpenDocument(d.put(), "NOKIND", "/p/x");
    EXPECT_FALSE(d);
    EXPECT_TRUE(h_.Matching("open:").empty());
}

TEST_F(Documents, ClosingRunsItsStepsInOrder) {
    // Stays open throughout, so one document is left after the close and the last expected event,
    // "gui.newdocs", can occur.
    auto d1 = Open("/p/one");
    auto d2 = Open("/p/two");
    const std::size_t mark = h_.events.size();
    client_->CloseDocument(d2.get());
    // Other hears code 8 before the window goes and code 2 after the document's own closing step,
    // but still before it is destroyed. The "destroy:" event comes although d2 holds a reference,
    // so it does not wait for the last owner.
    EXPECT_EQ(
        Since(mark, {"notify:Other:document", "gui.", "closing:", "destroy:", "status:1"}),
        (Events{"notify:Other:document:8:/p/two", "gui.remove:/p/two", "closing:/p/two",
                "notify:Other:document:2:/p/two", "destroy:/p/two", "status:1:", "gui.newdocs"}));
    EXPECT_FALSE(client_->IsDocumentOpen("/p/two"));
}

TEST_F(Documents, NewDocumentsPanelOnlyWhenAtMostOneDocumentIsLeft) {
    auto d1 = Open("/p/one");
    auto d2 = Open("/p/two");
    auto d3 = Open("/p/three");
    // Three documents become two, which is still too many for the panel; the next close leaves one
    // and brings it up once.
    client_->CloseDocument(d3.get());
    EXPECT_TRUE(h_.Matching("gui.newdocs").empty());
    client_->CloseDocument(d2.get());
    EXPECT_EQ(h_.Matching("gui.newdocs").size(), 1u);
}

TEST_F(Documents, EndRecordingShowsOrClosesExactlyTheRecordedDocuments) {
    auto before = Open("/p/before");
    // Opened ahead of the recording, so ending the recording must leave it alone.
    client_->BeginRecordOpenedDocuments();
    auto r1 = Open("/p/r1");
    auto r2 = Open("/p/r2");
    client_->EndRecordOpenedDocuments(qev::kFalse32);
    EXPECT_EQ(h_.Matching("destroy:"), (Events{"destroy:/p/r1", "destroy:/p/r2"}));
    EXPECT_TRUE(client_->IsDocumentOpen("/p/before"));

    // A second recording starts empty: had r1 and r2 stayed in the list, they would turn up again
    // in the events checked below.
    client_->BeginRecordOpenedDocuments();
    auto s1 = Open("/p/s1");
    client_->EndRecordOpenedDocuments(qev::kTrue32);
    EXPECT_EQ(h_.Matching("gui.add:"), (Events{"gui.add:/p/s1"}));
    EXPECT_EQ(h_.Matching("notify:Other:document:1:"), (Events{"notify:Other:document:1:/p/s1"}));
    client_->EndRecordOpenedDocuments(qev::kFalse32);  // no recording: nothing
    EXPECT_TRUE(client_->IsDocumentOpen("/p/s1"));
}

TEST_F(Documents, RefreshNotificationReachesTheWindows) {
    auto d = Open("/p/one");
    // The cast settles through which interface the object is turned into an IInterface pointer.
    // The 4 is the code that reappears in the event Editor receives.
    qev::ComPtr<qev::IInterface> refresh(
        static_cast<qev::IDocumentNotification*>(new qev::TDocumentNotification(4, d.get())));
    client_->SendNotification(nullptr, refresh.get());
    EXPECT_EQ(h_.Matching("gui.refresh:"), (Events{"gui.refresh:/p/one"}));
    // Editor is among the receivers because opening the document started it.
    EXPECT_EQ(h_.Matching("notify:Editor:document:4:").size(), 1u);
}

TEST_F(Documents, ModulesAreFoundByNameIgnoringCaseAndByIndexInStartOrder) {
    qev::ComPtr<qev::IServerModule> m;
    client_->GetServerModuleByName(m.put(), "oTHER");
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->GetModuleName(), "Other");
    // Other has index 0 since SetUp started it and this test starts nothing else.
    client_->GetServerModule(m.put(), 0);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->GetModuleName(), "Other");
    // An index out of range must empty m, which still held Other from the call before.
    client_->GetServerModule(m.put(), 99);
    EXPECT_FALSE(m);
    client_->GetServerModuleByName(m.put(), "Editor");
    EXPECT_FALSE(m);  // not started yet
}

TEST_F(Documents, LockCounterNeverGoesBelowZero) {
    // An unmatched call, made first on purpose. If it took the counter to -1, two BeginLock calls
    // and one EndLock would bring it to 0, and the client would wrongly count as unlocked.
    client_->EndLock();
    EXPECT_FALSE(client_->IsLocked());
    client_->BeginLock();
    client_->BeginLock();
    client_->EndLock();
    EXPECT_TRUE(client_->IsLocked());
    client_->EndLock();
    EXPECT_FALSE(client_->IsLocked());
}

}  // namespace
}  // namespace qevtest
