// A window manager that shows nothing: every operation does nothing and every query answers
// nothing. Used where no windows are wanted (tests, and until the real window manager is wired).
#pragma once

#include <string>

#include "ClientGUIManager.h"

namespace qev {

// Stands in for the real window manager behind both interfaces. It holds no state, so setters drop
// their values and the matching getters keep giving the same fixed answer. Counts are 0 and
// lookups give nullptr, which agree with each other: a caller that loops up to a count never
// reaches a lookup. Callers must still be ready for the null results.
class NullGUIManager : public ClientWindowManager {
public:
    // Answers for three interface ids and sets the result to nullptr for others. A null obj is
    // refused with E_NOINTERFACE_ before anything is written through it.
    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    // There is no reference counting: AddRef and Release change nothing, so the object's life is
    // decided by its owner alone. A reference held elsewhere does not keep it alive, and releasing
    // one never deletes it.
    std::uint32_t AddRef() noexcept override { return 0; }
    std::uint32_t Release() noexcept override { return 0; }

    // IGUIManager
    void ExecuteFoundHotkey() override {}
    // False reports that the key was not handled here; the same answer comes from the next two
    // methods.
    Bool32 HandleHotkey(std::int32_t) override { return kFalse32; }
    Bool32 FindHotkey(std::int32_t, Bool32, Bool32, Bool32) override { return kFalse32; }
    Bool32 HandleKeyMessage(KeyMessage*) override { return kFalse32; }
    void PopupMenuByName(const char*) override {}
    void BeginAutoTransparency(const Rect32*) override {}
    void EndAutoTransparency() override {}
    void UpdateAutoTransparency() override {}
    // Gives an empty literal and not nullptr, so the result can be read as text at any time, also
    // after a SetStatusText, whose text is dropped.
    const char* GetStatusText(std::int32_t) override { return ""; }
    void SetStatusText(std::int32_t, const char*) override {}
    Bool32 IsPanelVisible(const char*) override { return kFalse32; }
    void ShowPanel(const char*, Bool32) override {}
    void FocusPanel(const char*) override {}
    Bool32 IsPanelFloating(const char*) override { return kFalse32; }
    void GetPanelRect(const char*, Rect32* rect) override;
    std::int32_t SetPanelBounds(const char*, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t) override {
        return 0;
    }

    // IClientGUIManager
    void OpenMainWindow() override {}
    void ShutDown() override {}
    void BeginDocumentsUpdate() override {}
    void EndDocumentsUpdate() override {}
    void ShowNewDocumentsPanel() override {}
    // Writes nullptr so the caller does not read an old pointer as the active view. The out
    // pointer itself is not tested and must not be null.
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
    TDocumentForm* GetActiveDocumentForm() override { return nullptr; }
    TDocumentForm* CreateDocumentForm() override { return nullptr; }
    void DocumentFormClosed(TDocumentForm*) override {}
    std::int32_t DocumentFormCount() override { return 0; }
    void SetActiveDocumentForm(TDocumentForm*) override {}
    // Sets accepts to true although no form is found, so the result and the flag must be read
    // separately.
    TDocumentForm* DocumentFormAtPoint(std::int32_t, std::int32_t, bool& accepts) override {
        accepts = true;
        return nullptr;
    }
    std::int32_t PanelViewCount(IServerDocument*) override { return 0; }
    TViewComponent* PanelViewByIndex(IServerDocument*, std::int32_t) override { return nullptr; }
    TViewComponent* PanelViewByName(IServerDocument*, const char*) override { return nullptr; }
    std::int32_t DocumentViewCount(IServerDocument*) override { return 0; }
    TViewComponent* DocumentViewByName(IServerDocument*, const char*) override { return nullptr; }
    // Stays false even after SetBarActive with true, because that call stores nothing.
    bool IsBarActive(const char*) override { return false; }
    void SetBarActive(const char*, bool) override {}
    void HidePanelInOtherForms(const char*) override {}
    void SyncPanelButtonVisible(const char*) override {}
    void RefreshServerResources(TServerWindowKind*) override {}
    void ShowCustomizeDialog() override {}
    bool IsStatusBarVisible(bool) override { return false; }
    void SetStatusBarVisible(bool, bool) override {}
    bool SwitchEditorView(bool) override { return false; }
    void SetForcedTransparency(bool) override {}
    bool GetForcedTransparency() override { return false; }
    void ActiveControlChanged() override {}
    void ShowDocumentForm(TDocumentForm*) override {}
    void TileDocumentWindows(bool) override {}
    bool TileDocuments(DocumentTiling) override { return false; }
    // Fills site and target on each call, so neither keeps the caller's old value, but leaves the
    // rectangle as it was passed in. The nullptr result says that no form takes the panel.
    TDocumentForm* FindPanelDockTarget(std::int32_t, std::int32_t, TPanelFrame*, std::int32_t& site,
                                       Rect32&, TPanelFrame*& target) override {
        site = 4;
        target = nullptr;
        return nullptr;
    }
    void BeginPanelDrag(TPanelFrame*) override {}
    void EndPanelDrag() override {}
};

}  // namespace qev
