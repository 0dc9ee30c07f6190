// Base of the stand-in server modules: a reference-counted IServerModule with its own command
// launcher, optional process control and a list of documents, each with at most one editor view
// (none unless the module makes one). Every call the host makes is logged (StandinLog.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/Interfaced.h"
#include "rtl/abi/ClientServerInterface.h"

namespace qev::standin {

class StandinModule;

// An editor view of one document. The document holds one reference; the view names its document
// by a plain pointer, which the document clears when it goes.
class StandinView : public IServerDocumentView {
public:
    virtual void Orphan() = 0;

protected:
    ~StandinView() = default;
};

// Writes text into a caller buffer of size bytes, terminator included; size <= 0 writes nothing.
void WriteAnswer(char* buffer, std::int32_t size, std::string_view text);
// Value of a parameter in "Name=Value|Name=Value" (names trimmed, compared ignoring ASCII case).
bool FindParameter(std::string_view params, std::string_view name, std::string& value);

// Starts with no reference; the module takes the first for its list.
class StandinDocument final : public TInterfacedObject<IServerDocument> {
public:
    StandinDocument(StandinModule* module, std::string kind, std::string fileName);
    ~StandinDocument();

    void Reserved03() override {}
    void Reserved04() override {}
    void SetShown(Bool32 shown) override;
    void SetClosing(Bool32 closing) override;
    void Reserved07() override {}
    void Initialize() override;
    void Reserved09() override {}
    void Reserved10() override {}
    std::int32_t GetViewCount() override { return view_ ? 1 : 0; }
    const char* GetFileName() override { return fileName_.c_str(); }
    void Reserved13() override {}
    const char* GetKind() override { return kind_.c_str(); }
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void GetServerModule(IServerModule** out) override;
    void GetView(IServerView** out, std::int32_t index) override;
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}

    // The module is gone; the document no longer names it.
    void Orphan() { module_ = nullptr; }
    // Takes over the caller's reference.
    void SetView(StandinView* view) { view_ = view; }

private:
    StandinModule* module_;
    StandinView* view_ = nullptr;
    std::string kind_, fileName_;
};

// One count for the module and its launcher and control. Starts with no reference; the server
// factory takes the first for the host.
class StandinModule : public TInterfacedObject<IServerModule, ICommandLauncher, IProcessControl> {
public:
    // withProcessControl: whether GetProcessControl hands out a control of the module's own.
    StandinModule(std::string name, IClient* client, bool withProcessControl);
    ~StandinModule() override;

    // Without process control the module does not answer for IProcessControl either.
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;

    // IServerModule
    void Idle() override;
    void ReceiveNotification(IInterface* notification) override;
    void OpenDocument(IServerDocument** out, const char* kind, const char* fileName) override;
    void DestroyDocument(IServerDocument* document) override;
    void Reserved07() override {}
    void GetCommandLauncher(ICommandLauncher** out) override;
    std::int32_t GetDocumentCount() override {
        return static_cast<std::int32_t>(documents_.size());
    }
    void GetDocument(IServerDocument** out, std::int32_t index) override;
    void Reserved11() override {}
    const char* GetModuleName() override { return name_.c_str(); }
    void GetProcessControl(IProcessControl** out) override;

    // ICommandLauncher: logs, then Run; an exception from Run is logged and passed on.
    std::int32_t LaunchCommand(const char* name, char* parameters, std::int32_t parametersSize,
                               IInterface* view) override;
    void GetCommandState(const char* name, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override;

    // IProcessControl
    std::int32_t GetProcessDepth() override { return depth_; }
    void PostProcess(IInterface* view, const char* parameters) override;
    void PreProcess(IInterface* view, const char* parameters) override;
    void SetProcessDepth(std::int32_t depth) override { depth_ = depth; }

    const std::string& Name() const { return name_; }
    IClient* Client() const { return client_; }

protected:
    // The server's processes; parameters is a buffer of size bytes.
    virtual std::int32_t Run(std::string_view process, char* parameters, std::int32_t size,
                             IInterface* view) = 0;
    // The editor view of a newly opened document (one reference), or nullptr for none.
    virtual StandinView* MakeView(StandinDocument*) { return nullptr; }

private:
    std::string name_;
    IClient* client_;
    bool withProcessControl_;
    // Whether a call log was asked for when the module was made; the hooks around every process
    // call then skip the environment look-up.
    bool hooksLogged_;
    std::int32_t depth_ = 0;
    long idleCount_ = 0;
    std::vector<StandinDocument*> documents_;
};

}  // namespace qev::standin
