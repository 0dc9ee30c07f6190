// An editor window kind an install file declares, with the bars (menus, toolbars and shortcut
// tables) that windows of the kind offer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/RT_ClientServerInterface.h"

namespace qev {

class ResourceRegistry;
class TPLTree;
class TServerRecord;

enum TBarType : int { btMenu = 0, btToolbar = 1, btHotkeyTable = 2 };

struct TBarEntry {
    std::string id;
    int type = btToolbar;
};

// Read-only to servers through IServerWindowKind; the record owns it. Not reference counted.
class TServerWindowKind final : public TInterfacedObjectNoRef<IServerWindowKind> {
public:
    std::string Name, NewDocumentName, DefaultExtension, Description, IconName;
    std::vector<std::string> LoadKinds, SaveKinds;
    bool Flag = false;

    [[nodiscard]] TServerRecord* Owner() const { return owner_; }
    void SetOwner(TServerRecord* owner) { owner_ = owner; }

    // Bars, in the order added; IDs compared ignoring case.
    [[nodiscard]] const std::vector<TBarEntry>& Bars() const { return bars_; }
    [[nodiscard]] bool HasBar(std::string_view barId) const;
    // btMenu when the kind does not list the bar.
    [[nodiscard]] int GetBarType(std::string_view barId) const;
    // Available and absent: appended as a toolbar. Not available and present: removed. An
    // empty ID does nothing.
    void SetBarAvailable(std::string_view barId, bool available);
    // Makes the bar available, then gives it the type. Making a bar the menu demotes the old
    // menu to a toolbar; demoting the menu while the kind has toolbars promotes the first
    // toolbar in bar order, so the kind keeps exactly one menu. The only menu of a kind
    // without toolbars stays the menu.
    void SetBarType(std::string_view barId, int type);

    // The bars that exist as trees in resources, in bar order.
    void GetBarTrees(std::vector<std::pair<std::string, TPLTree*>>& list) const;
    // ID of the first bar that exists as a tree and is the menu; empty when none.
    [[nodiscard]] std::string GetMenuID() const;
    // The tree "<kind name>Custom", made as a user tree (Caption "[Custom]", TopLevel) when it
    // does not exist yet.
    TPLTree* GetCustomTree();
    // The same tree, or nullptr while it has not been made.
    [[nodiscard]] TPLTree* FindCustomTree() const;

    // The resources the bars are looked up in: those of the owning registry, else the
    // program's.
    [[nodiscard]] ResourceRegistry& Resources() const;

    // IServerWindowKind
    void GetServerRecord(IServerRecord** out) override;
    const char* GetName() override { return Name.c_str(); }
    const char* GetNewDocumentName() override { return NewDocumentName.c_str(); }
    const char* GetDefaultExtension() override { return DefaultExtension.c_str(); }
    const char* GetDescription() override { return Description.c_str(); }
    const char* GetIconName() override { return IconName.c_str(); }
    Bool32 GetFlag() override { return ToBool32(Flag); }
    Bool8 CanSave() override { return SaveKinds.empty() ? 0 : 1; }
    std::int32_t GetLoadKindCount() override { return static_cast<std::int32_t>(LoadKinds.size()); }
    std::int32_t GetSaveKindCount() override { return static_cast<std::int32_t>(SaveKinds.size()); }
    const char* GetLoadKind(std::int32_t index) override;
    const char* GetSaveKind(std::int32_t index) override;

private:
    TBarEntry* FindBar(std::string_view barId);
    TServerRecord* owner_ = nullptr;
    std::vector<TBarEntry> bars_;
};

}  // namespace qev
