// A scriptable host client for the run-time library tests: records what it is asked and
// answers from the documents, modules and window kinds a test gives it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rtl/RT_ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qevtest {

// Changes only the bytes a to z, so the result does not depend on the locale and UTF-8 bytes above
// 127 pass through unchanged. The client's lookups rely on it to ignore case.
inline std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A document that counts its references and records Initialize.
class FakeDocument : public qev::TInterfacedObject<qev::IServerDocument> {
public:
    // When a counter is given it goes up here and down in the destructor, so a test can see
    // whether every document was released. The counter is borrowed and must outlive the document.
    explicit FakeDocument(std::string fileName, int* alive = nullptr)
        : fileName_(std::move(fileName)), alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~FakeDocument() override {
        if (alive_) --*alive_;
    }
    void Reserved03() override {}
    void Reserved04() override {}
    void SetShown(qev::Bool32) override {}
    void SetClosing(qev::Bool32) override {}
    void Reserved07() override {}
    void Initialize() override { ++initialized; }
    void Reserved09() override {}
    void Reserved10() override {}
    std::int32_t GetViewCount() override { return 0; }
    // The pointer refers to the document's own string, so it is valid only while the document is
    // alive.
    const char* GetFileName() override { return fileName_.c_str(); }
    void Reserved13() override {}
    const char* GetKind() override { return "Fake"; }
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void GetServerModule(qev::IServerModule** out) override { *out = nullptr; }
    void GetView(qev::IServerView** out, std::int32_t) override { *out = nullptr; }
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}

    // Counts the Initialize calls rather than noting that one happened, so a test can tell one
    // call from two.
    int initialized = 0;

private:
    std::string fileName_;
    int* alive_;
};

class FakeClient : public qev::TInterfacedObjectNoRef<qev::IClient, qev::IClientMessaging> {
public:
    // Entries are in call order, so back() is the latest logged call. Calls that do not log, such
    // as GetMainWindowHandle, leave no trace here.
    std::vector<std::string> log;  // "Name(arg)" of every call that matters to a test
    std::vector<std::string> openDocuments;
    // The key must already be upper-cased when a test inserts it: lookups convert only the
    // requested name, so an entry stored as "Other" would never be found, while "OTHER" is found
    // for any spelling.
    std::map<std::string, qev::IServerModule*> modules;          // by upper-cased name, borrowed
    std::map<std::string, qev::IServerWindowKind*> windowKinds;  // by upper-cased name, borrowed
    qev::WinHandle mainWindow = 0;
    // SendMessage returns this whatever the message was, and independently of whether an answer
    // was written.
    std::int32_t sendResult = 1;
    std::string answer;  // written into the SendMessage buffer when not empty
    // Set to false to play a host that lacks the messaging interface, although this class still
    // implements it.
    bool offerMessaging = true;

    // Only the messaging interface can be hidden; every other request goes to the base class. A
    // refusal also clears the output, so the caller is not left with an old pointer.
    qev::HResult QueryInterface(const qev::Guid& iid, void** obj) noexcept override {
        if (!offerMessaging && iid == qev::IID_IClientMessaging) {
            *obj = nullptr;
            return qev::E_NOINTERFACE_;
        }
        return TInterfacedObjectNoRef::QueryInterface(iid, obj);
    }

    void BeginRecordOpenedDocuments() override { log.push_back("BeginRecordOpenedDocuments"); }
    void BroadcastNotification(qev::IInterface*) override {
        log.push_back("BroadcastNotification");
    }
    void CloseDocument(qev::IServerDocument*) override {}
    void SendNotification(qev::IServerModule*, qev::IInterface*) override {}
    void EndRecordOpenedDocuments(qev::Bool32) override {}
    void ShowDocumentView(qev::IServerDocumentView*) override {}
    qev::WinHandle GetApplicationHandle() override { return mainWindow; }
    void GetCommandLauncher(qev::ICommandLauncher** out) override { *out = nullptr; }
    // Follows the size of the name map, but the lookup by index below gives null whatever the
    // index; modules are reached by name.
    std::int32_t GetServerModuleCount() override {
        return static_cast<std::int32_t>(modules.size());
    }
    std::int32_t GetServerRecordCount() override { return 0; }
    void GetCurrentView(qev::IServerDocumentView** out) override { *out = nullptr; }
    // The match ignores ASCII case and compares the whole path text, without treating different
    // separators as equal. The output is cleared first, so a path that is not in openDocuments
    // yields null.
    void GetDocumentByPath(qev::IServerDocument** out, const char* fileName) override {
        // Counted before the search, so a lookup that finds nothing counts too. These calls are
        // not written to the log.
        ++lookups;
        *out = nullptr;
        for (const std::string& d : openDocuments)
            if (UpperAscii(d) == UpperAscii(fileName)) {
                // Each successful lookup creates a new document, so two lookups of the same path
                // give different objects, each with its own Initialize count.
                auto* doc = new FakeDocument(d);
                // This reference belongs to the caller, who has to release it.
                doc->AddRef();
                *out = doc;
                return;
            }
    }
    qev::WinHandle GetMainWindowHandle() override { return mainWindow; }
    void GetProcessControl(qev::IProcessControl** out) override { *out = nullptr; }
    void GetGUIManager(qev::IGUIManager** out) override { *out = nullptr; }
    void GetServerModule(qev::IServerModule** out, std::int32_t) override { *out = nullptr; }
    void GetServerModuleByName(qev::IServerModule** out, const char* name) override {
        // Logged before the search, with the name as the caller spelled it, so failed lookups show
        // up as well. The name must not be null, since it is joined into a string.
        log.push_back(std::string("GetServerModuleByName(") + name + ")");
        auto it = modules.find(UpperAscii(name));
        *out = it == modules.end() ? nullptr : it->second;
        // The map only borrows the module; the extra reference is the one the caller will release.
        if (*out) (*out)->AddRef();
    }
    void GetServerRecord(qev::IServerRecord** out, std::int32_t) override { *out = nullptr; }
    void GetServerRecordByName(qev::IServerRecord** out, const char*) override { *out = nullptr; }
    // Works like the module lookup: the kind is logged as given, searched for in upper case, and
    // returned with a reference for the caller.
    void GetWindowKindByName(qev::IServerWindowKind** out, const char* kind) override {
        log.push_back(std::string("GetWindowKindByName(") + kind + ")");
        auto it = windowKinds.find(UpperAscii(kind));
        *out = it == windowKinds.end() ? nullptr : it->second;
        if (*out) (*out)->AddRef();
    }
    qev::Bool32 IsDocumentOpen(const char*) override { return 0; }
    // Opening is recorded but gives no document, and openDocuments stays as it was. A test that
    // needs an open document puts its path in that list.
    void OpenDocument(qev::IServerDocument** out, const char*, const char*) override {
        log.push_back("OpenDocument");
        *out = nullptr;
    }
    // Reports success for any name and starts nothing, so the log entry is the only effect.
    qev::Bool32 StartServer(const char* name) override {
        log.push_back(std::string("StartServer(") + name + ")");
        return qev::kTrue32;
    }
    qev::Bool32 StopServer(const char*) override { return qev::kTrue32; }
    const char* GetEditorNameForFile(const char*) override { return ""; }
    const char* GetDefaultExtensionForEditor(const char*) override { return ""; }
    qev::Bool32 Reserved29(const char*) override { return 0; }
    void AddServerView(qev::IServerView*) override {}
    void ShowDocument(qev::IServerDocument* d) override {
        // A null document is logged as "ShowDocument()", which keeps the call visible without
        // touching the pointer.
        log.push_back(std::string("ShowDocument(") + (d ? d->GetFileName() : "") + ")");
    }
    void ShowDocumentDontFocus(qev::IServerDocument*) override {}
    void Spare33() override {}
    void Spare34() override {}
    void BeginLock() override {}
    void EndLock() override {}
    qev::Bool32 IsLocked() override { return 0; }
    qev::Bool32 Reserved38(const char*) override { return 0; }
    // The text is kept in a member because a pointer to a local string would dangle on return. The
    // next call overwrites it, so callers must copy the result before asking again.
    const char* GetProcessLauncherFileName(const char* id) override {
        launcherFile = std::string(id) + ".RCS";
        return launcherFile.c_str();
    }
    qev::Bool32 Reserved40() override { return 0; }
    qev::Bool32 Reserved41() override { return 0; }

    void PostMessage(const char*, const char*, std::int32_t, qev::IInterface*) override {}
    std::int32_t SendMessage(const char* process, char* parameters, std::int32_t size,
                             qev::IInterface*) override {
        // The request is logged before the answer is written, because both use the same buffer.
        // The parameters must therefore be terminated text on entry, even when size is 0.
        log.push_back(std::string("SendMessage(") + process + "," + parameters + "," +
                      std::to_string(size) + ")");
        if (!answer.empty() && size > 0) {
            // One byte is kept for the terminator. With size 4 and the answer "abcdef" the caller
            // gets "abc"; with size 1 it gets an empty text. The cut is by bytes and may split a
            // UTF-8 character.
            const std::size_t n = std::min(answer.size(), static_cast<std::size_t>(size) - 1);
            answer.copy(parameters, n);
            // std::string::copy does not add a terminator, so it is written here.
            parameters[n] = '\0';
        }
        return sendResult;
    }
    void GetProcessState(const char*, char*, qev::IInterface*, qev::Bool32*, qev::Bool32*,
                         qev::Bool32*, char*, char*) override {}

    int lookups = 0;
    std::string launcherFile;
};

// Installs a client as the global one for the life of a test.
class ClientScope {
public:
    // The old client is saved before the new one is installed, as the member is initialised before
    // the body runs. The client is not owned and must outlive this scope.
    explicit ClientScope(qev::IClient* c) : previous_(qev::GetClient()) { qev::SetClient(c); }
    // Puts back the earlier client, so nested scopes unwind correctly when they end in reverse
    // order.
    ~ClientScope() { qev::SetClient(previous_); }

private:
    qev::IClient* previous_;
};

}  // namespace qevtest
