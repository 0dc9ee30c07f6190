// A window manager that shows nothing: every operation does nothing and every query answers
// nothing. Used where no windows are wanted (tests, and until the real window manager is wired).
#pragma once

#include <string>

#include "ClientGUIManager.h"

namespace qev {

class NullGUIManager : public ClientWindowManager {
public:
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return 0; }
    std::uint32_t Release() noexcept override { return 0; }

    // IGUIManager
    void ExecuteFoundHotkey() override {}
    Bool32 HandleHotkey(std::int32_t) override { return kFalse32; }
    Bool32 FindHotkey(std::int32_t, Bool32, Bool32, Bool32) override { return kFalse32; }
    Bool32 HandleKeyMessage(KeyMessage*) override { return kFalse32; }
    void PopupMenuByName(const char*) override {}
    void BeginAutoTransparency(const Rect32*) override {}
    void EndAutoTransparency() override {}
    void UpdateAutoTransparency() override {}
    const char* GetStatusText(std::int32_t) override { return ""; }
    void SetStatusText(std::int32_t, const char*) override {}
    Bool32 IsPanelVisible(const char*) override { return kFalse32; }
    void ShowPanel(const char*, Bool32) override {}
    void FocusPanel(const char*) override {}
    Bool32 IsPanelFloating(const char*) override { return kFalse32; }
    void GetPanelRect(const char*, Rect32* rect) override;
    std::int32_t SetPanelBounds(const char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }

    // IClientGUIManager
    void OpenMainWindow() override {}
    void ShutDown() override {}
    void BeginDocumentsUpdate() override {}
    void EndDocumentsUpdate() override {}
    void ShowNewDocumentsPanel() override {}
    void GetActiveDocumentView(IServerDocumentView** out) override { *out = nullptr; }
    void ShowDocumentView(IServerDocumentView*) override {}
    void AddServerDocument(IServerDocument*) override {}
    void RemoveServerDocument(IServerDocument*) override {}
    void AddServerPanelView(IServerView*) override {}
    void RefreshServerDocument(IServerDocument*) override {}
    TViewComponent* DocumentViewByIndex(IServerDocument*, std::int32_t) override { return nullptr; }
    void DisablePanelFrames() override {}
    void EnablePanelFrames() override {}
    void FocusActiveView() override {}
};

}  // namespace qev
