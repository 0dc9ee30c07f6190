// Stand-in workspace server "Plenorin".
//
// OpenObject: logged, answers nothing (with size 0 the buffer is read-only).
// CloseObject: "ObjectKind=All" closes every document of every started module, last to first;
// "ObjectKind=DocumentList" closes each document named Document1, Document2, ... Then the buffer is
// overwritten with "Result=True" (within the given size; size 0 writes nothing).
// Environment: QEV_STANDIN_PLENORIN_RESULT = True (default) | False | none (no answer written);
// QEV_STANDIN_PLENORIN_REENTER = a process id sent to the host from inside CloseObject;
// QEV_STANDIN_PLENORIN_RECENT_DOCUMENT and _RECENT_PROJECT = the caption OpenObject answers for
// "ObjectKind=RecentDocument" and "ObjectKind=RecentProject" (default: none).
// Offers one panel view, "Projects", for every document kind, and one editor view per document.
#include <string>
#include <vector>

#include "rtl/TextRules.h"
#include "servers/common/StandinLog.h"
#include "servers/common/StandinModule.h"
#include "servers/common/views/StandinEditorView.h"
#include "servers/common/views/StandinPanel.h"

namespace qev::standin {
namespace {

constexpr const char* kName = "Plenorin";


class PlenorinModule final : public StandinModule {
public:
    explicit PlenorinModule(IClient* client)
        : StandinModule(kName, client, false), projects_(new StandinPanel(kName, "Projects")) {
        projects_->AddRef();
        if (client) client->AddServerView(projects_);
    }
    ~PlenorinModule() override { projects_->Release(); }

    void GetCommandState(const char* name, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override {
        StandinModule::GetCommandState(name, parameters, view, enabled, checked, visible, caption,
                                       image);
        std::string kind;
        if (!name || !SameTextNoCase(name, "OpenObject") || !parameters ||
            !FindParameter(parameters, "ObjectKind", kind) || !caption)
            return;
        const char* variable =
            SameTextNoCase(kind, "RecentDocument")  ? "QEV_STANDIN_PLENORIN_RECENT_DOCUMENT"
            : SameTextNoCase(kind, "RecentProject") ? "QEV_STANDIN_PLENORIN_RECENT_PROJECT"
                                               : nullptr;
        // The host's caption buffers hold 1024 bytes.
        if (variable) WriteAnswer(caption, 1024, Env(variable));
    }

protected:
    std::int32_t Run(std::string_view process, char* parameters, std::int32_t size,
                     IInterface*) override {
        if (SameTextNoCase(process, "OpenObject")) return -1;
        if (SameTextNoCase(process, "CloseObject"))
            return CloseObject(parameters ? parameters : "", parameters, size);
        return 0;
    }

    StandinView* MakeView(StandinDocument* document) override {
        return new StandinEditorView(kName, document);
    }

private:
    StandinPanel* projects_;

    std::int32_t CloseObject(std::string request, char* buffer, std::int32_t size) {
        const std::string reenter = Env("QEV_STANDIN_PLENORIN_REENTER");
        if (!reenter.empty()) SendToHost(reenter);

        std::string kind;
        FindParameter(request, "ObjectKind", kind);
        if (SameTextNoCase(kind, "All")) {
            CloseAllDocuments();
        } else if (SameTextNoCase(kind, "DocumentList")) {
            for (int i = 1;; ++i) {
                std::string file;
                if (!FindParameter(request, "Document" + std::to_string(i), file)) break;
                CloseByPath(file);
            }
        }
        const std::string answer = Env("QEV_STANDIN_PLENORIN_RESULT", "True");
        if (SameTextNoCase(answer, "none")) return -1;
        WriteAnswer(buffer, size, "Result=" + answer);
        return -1;
    }

    void SendToHost(const std::string& process) {
        void* p = nullptr;
        if (!Client() || Client()->QueryInterface(IID_IClientMessaging, &p) != S_OK_ || !p) return;
        auto* messaging = static_cast<IClientMessaging*>(p);
        char buffer[256] = {0};
        const std::int32_t r =
            messaging->SendMessage(process.c_str(), buffer, sizeof buffer, nullptr);
        LogLine(kName, "sent").Text("process", process).Number("result", r).Write();
        messaging->Release();
    }

    void CloseAllDocuments() {
        IClient* client = Client();
        if (!client) return;
        std::vector<IServerDocument*> documents;
        for (std::int32_t m = 0; m < client->GetServerModuleCount(); ++m) {
            IServerModule* module = nullptr;
            client->GetServerModule(&module, m);
            if (!module) continue;
            for (std::int32_t d = module->GetDocumentCount() - 1; d >= 0; --d) {
                IServerDocument* doc = nullptr;
                module->GetDocument(&doc, d);
                if (doc) documents.push_back(doc);
            }
            module->Release();
        }
        for (IServerDocument* doc : documents) {
            client->CloseDocument(doc);
            doc->Release();
        }
    }

    void CloseByPath(const std::string& file) {
        IClient* client = Client();
        if (!client) return;
        IServerDocument* doc = nullptr;
        client->GetDocumentByPath(&doc, file.c_str());
        if (!doc) return;
        client->CloseDocument(doc);
        doc->Release();
    }
};

}  // namespace
}  // namespace qev::standin

extern "C" QEV_EXPORT void ServerFactory(qev::IServerModule** out, qev::IClient* client) {
    qev::standin::LogLine(qev::standin::kName, "factory").Number("refused", 0).Write();
    *out = new qev::standin::PlenorinModule(client);
    (*out)->AddRef();
}
