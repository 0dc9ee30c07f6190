// A panel view of a stand-in server: a caption over an edit line, for every document kind unless
// given one. What the host does with it is logged under the server's name: "panel.attach" (with
// the holder's object name), "panel.detach", "panel.bounds" (left, top, width, height) and
// "panel.focus".
#pragma once

#include <atomic>
#include <string>

#include "servers/common/views/StandinForm.h"

class QLineEdit;

namespace qev::standin {

class StandinPanel final : public IServerView {
public:
    StandinPanel(std::string server, std::string name, std::string kind = {});

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return ++refs_; }
    std::uint32_t Release() noexcept override;

    void SetHolder(IExternalFormHolder* holder) override { form_.SetHolder(holder); }
    void Attach() override;
    void Detach() override;
    void GetBounds(std::int32_t* left, std::int32_t* top, std::int32_t* width,
                   std::int32_t* height) override {
        form_.Bounds(left, top, width, height);
    }
    const char* GetCaption() override { return name_.c_str(); }
    WinHandle GetHandle() override { return form_.Handle(); }
    void Hide() override;
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override;
    void SetFocus() override;
    void Show() override;

    Bool32 IsPanel() override { return kTrue32; }
    const char* GetViewName() override { return name_.c_str(); }
    const char* GetDocumentKind() override { return kind_.c_str(); }
    void Reserved16() override {}

    const std::string& Name() const { return name_; }
    // The panel's widget (made when first asked for).
    QWidget* Widget() { return form_.Widget(); }

private:
    ~StandinPanel() = default;

    std::atomic<std::uint32_t> refs_{0};
    std::string server_, name_, kind_;
    StandinForm form_;
    QLineEdit* edit_ = nullptr;
};

}  // namespace qev::standin
