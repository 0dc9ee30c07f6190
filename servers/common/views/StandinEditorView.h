// The editor view of a stand-in server's documents: a plain widget that shows the document's file
// name. Its window handle is the address of that widget; Attach puts it into the host's holder.
// Attach, Detach and Show are logged ("view.attach", "view.detach", "view.show").
#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <string>

#include "servers/common/StandinModule.h"
#include "servers/common/views/StandinForm.h"

namespace qev::standin {

class StandinEditorView final : public StandinView {
public:
    StandinEditorView(std::string server, StandinDocument* document);
    ~StandinEditorView();

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override;

    void SetHolder(IExternalFormHolder* holder) override { form_.SetHolder(holder); }
    void Attach() override;
    void Detach() override;
    void GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                   std::int32_t* height) override;
    const char* GetCaption() override { return caption_.c_str(); }
    WinHandle GetHandle() override;
    void Hide() override;
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override;
    void SetFocus() override;
    void Show() override;

    Bool32 IsPanel() override { return kFalse32; }
    const char* GetViewName() override { return "Editor"; }
    const char* GetDocumentKind() override { return kind_.c_str(); }
    void Reserved16() override {}

    void GetOwnerDocument(IServerDocument** out) override;
    void LayoutChanged() override {}

    void Orphan() override { document_ = nullptr; }

private:
    QWidget* Widget() { return form_.Widget(); }

    std::atomic<std::uint32_t> refs_{1};
    std::string server_, kind_, fileName_, caption_;
    StandinDocument* document_;
    // Lives in the host's holder while the view is attached.
    StandinForm form_;
};

}  // namespace qev::standin
