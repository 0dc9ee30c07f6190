/*
 * Carries out and describes menu commands whose target is named by parameters instead of being
 * fixed: toolbars, panels, documents and status bar buttons. Each command comes as a pair, a Do
 * function that acts and a Get...State function that fills in the menu item's look. Both parse the
 * text with ReadViewParameters, and the menu pairs then rebuild the same sorted list and pick the
 * entry at the given position. The two halves of a pair must therefore build their lists with the
 * same arguments, or a click would act on another entry than the one shown. Services that are not
 * set lead to no action.
 */
#include "host/builtins/ParametricView.h"

#include <algorithm>
#include <charconv>

#include "host/core/ClientGUIManager.h"
#include "host/registry/ServerWindowKind.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "rtl/PathParts.h"
#include "rtl/Rt_Param.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

constexpr std::int32_t kDone = -1;
// The state carries no buffer sizes, so caption and image buffers must have room for this many
// bytes.
constexpr std::size_t kStateTextSize = 1024;

std::string Value(const char* parameters, std::string_view name) {
    std::string value;
    if (!parameters || !GetParameter(parameters, name, value)) value.clear();
    return value;
}

// The index of the value in the names, 0 when it is none of them.
int Choice(const std::string& value, std::initializer_list<const char*> names) {
    // An unknown or missing value gives the same 0 as the first name, so each list of names must
    // begin with its neutral one, "None".
    int index = 0;
    for (const char* name : names) {
        if (SameTextNoCase(value, name)) return index;
        ++index;
    }
    return 0;
}

IGUIManager* GuiOf(IClientGUIManager* client) {
    if (!client) return nullptr;
    void* out = nullptr;
    if (client->QueryInterface(IID_IGUIManager, &out) != S_OK_) return nullptr;
    return static_cast<IGUIManager*>(out);
}

// Gives nullptr for an unset position or one past the end. The pointer leads into the list passed
// in, which must outlive it and stay unchanged.
const MenuEntry* At(const std::vector<MenuEntry>& list, const std::optional<int>& position) {
    if (!position || *position < 0 || *position >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(*position)];
}

void SortEntries(std::vector<MenuEntry>& list) {
    // The stable sort keeps entries with equal texts in their incoming order, so that a position
    // means the same entry each time the list is rebuilt from the same input.
    std::stable_sort(list.begin(), list.end(), [](const MenuEntry& a, const MenuEntry& b) {
        return CompareTextNoCase(a.text, b.text) < 0;
    });
}

// A state field the caller did not ask for is null and is passed over.
void Set(Bool32* flag, bool value) {
    if (flag) *flag = ToBool32(value);
}

void SetText(char* buffer, const std::string& text) {
    if (buffer) CopyToBuffer(buffer, kStateTextSize, text);
}

bool IsPanelKind(int kind) {
    return kind == static_cast<int>(MenuObject::GlobalPanel) ||
           kind == static_cast<int>(MenuObject::LocalPanel);
}

}  // namespace

ViewParameters ReadViewParameters(const char* parameters, bool forMenus) {
    ViewParameters p;
    p.action = static_cast<ViewAction>(
        Choice(Value(parameters, "Action"), {"None", "Hide", "Show", "Toggle", "ChangeType"}));
    // The same number means different things in the two tables: 1 is Tree for the resource
    // commands but GlobalPanel for the menus. Callers must compare it with CustomizeObject or
    // MenuObject to match the forMenus they passed.
    const std::string kind = Value(parameters, "ObjectKind");
    p.objectKind = forMenus ? Choice(kind, {"None", "GlobalPanel", "LocalPanel", "Toolbar"})
                            : Choice(kind, {"None", "Tree", "Panel", "Window"});
    // Shifted by one so that Menu is 0, Toolbar 1 and ShortcutTable 2, while "None", a missing or
    // an unknown value gives -1.
    p.newTreeKind =
        Choice(Value(parameters, "NewTreeKind"), {"None", "Menu", "Toolbar", "ShortcutTable"}) - 1;
    p.id = Value(parameters, "Id");
    p.setFocus = SameTextNoCase(Value(parameters, "SetFocus"), "True");
    const std::string index = Value(parameters, "Index");
    int n = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), n);
    // Index counts from 1 and position from 0: "3" gives 2. For "0", a negative number, "2x" or an
    // empty text the position stays unset, which the callers take as no entry.
    if (error == std::errc() && end == index.data() + index.size() && n > 0) p.position = n - 1;
    return p;
}

std::string InsertAccelerator(std::string caption, std::string_view hotkey) {
    if (hotkey.empty()) return caption;
    // Searched without regard to case, and the caption keeps its own letters: "Messages" with the
    // hotkey "s" becomes "Me&ssages". A hotkey that does not occur leaves the caption as it is.
    const std::string upper = UpperCaseAscii(caption);
    const std::size_t at = upper.find(UpperCaseAscii(hotkey));
    if (at != std::string::npos) caption.insert(at, "&");
    return caption;
}

std::vector<MenuEntry> ListToolbars(const ParametricViewServices& s, IInterface* view) {
    std::vector<MenuEntry> list;
    TServerWindowKind* kind = s.windowKind ? s.windowKind(view) : nullptr;
    if (!kind) return list;
    for (const TBarEntry& bar : kind->Bars()) {
        if (bar.type != btToolbar) continue;
        std::optional<std::string> caption;
        if (s.barCaption)
            caption = s.barCaption(*kind, bar.id);
        else if (const TPLTree* tree = kind->Resources().FindTree(bar.id))
            caption = tree->Caption();
        // A bar without a caption is left out altogether and takes up no position.
        if (!caption) continue;
        const std::string hotkey = s.barHotkey ? s.barHotkey(bar.id) : std::string();
        list.push_back({InsertAccelerator(*caption, hotkey), bar.id});
    }
    // Sorted after the accelerators went in, so the "&" takes part in the comparison.
    SortEntries(list);
    return list;
}

std::vector<MenuEntry> ListPanels(const ParametricViewServices& s, bool global, bool skipHelpView) {
    std::vector<MenuEntry> list;
    if (!s.panelViews) return list;
    for (const auto& [name, text] : s.panelViews(global)) {
        // The help server's panel never gets a button of its own.
        if (skipHelpView && SameTextNoCase(name, "Quillar")) continue;
        const std::string hotkey = s.panelHotkey ? s.panelHotkey(name) : std::string();
        list.push_back({InsertAccelerator(text, hotkey), name});
    }
    SortEntries(list);
    return list;
}

std::int32_t DoCustomizeResources(const ParametricViewServices& s, IInterface* view,
                                  const char* parameters) {
    const ViewParameters p = ReadViewParameters(parameters, false);
    IClientGUIManager* client = s.gui ? s.gui() : nullptr;
    if (!client) return kDone;
    // The dialog does not end the command; the object kind is still looked at below.
    if (p.action == ViewAction::None) client->ShowCustomizeDialog();
    switch (static_cast<CustomizeObject>(p.objectKind)) {
        case CustomizeObject::Tree: {
            TServerWindowKind* kind = s.windowKind ? s.windowKind(view) : nullptr;
            // A bar the view's kind does not own is ignored, whatever the action.
            if (!kind || !kind->HasBar(p.id)) break;
            const bool current = client->IsBarActive(p.id.c_str());
            bool wanted = current;
            if (p.action == ViewAction::Hide) wanted = false;
            if (p.action == ViewAction::Show) wanted = true;
            if (p.action == ViewAction::Toggle) wanted = !current;
            if (p.action == ViewAction::ChangeType && p.newTreeKind >= 0) {
                kind->SetBarType(p.id, p.newTreeKind);
                // Follows SetBarType so that the refresh works from the new type. The bar's active
                // state is not touched by ChangeType, as wanted still equals current.
                client->RefreshServerResources(kind);
            }
            if (wanted != current) client->SetBarActive(p.id.c_str(), wanted);
            break;
        }
        case CustomizeObject::Panel: {
            IGUIManager* gui = GuiOf(client);
            if (!gui) break;
            const bool visible = gui->IsPanelVisible(p.id.c_str()) != 0;
            // Hide needs no test of its own: wanted is true just for Show and for Toggle on a
            // hidden panel, and false otherwise.
            const bool wanted =
                p.action == ViewAction::Show || (p.action == ViewAction::Toggle && !visible);
            gui->ShowPanel(p.id.c_str(), ToBool32(wanted));
            if (p.setFocus) gui->FocusPanel(p.id.c_str());
            break;
        }
        case CustomizeObject::Window: {
            const std::optional<int> count = s.documentCount ? s.documentCount() : std::nullopt;
            // With 3 documents open, Index=3 gives position 2 and is activated, while Index=4
            // gives 3 and does nothing. Without a count nothing can be checked, so nothing is
            // activated.
            if (count && p.position && *p.position < *count && s.activateDocument)
                s.activateDocument(*p.position);
            break;
        }
        case CustomizeObject::None: break;
    }
    return kDone;
}

void GetCustomizeResourcesState(const ParametricViewServices& s, IInterface* view,
                                const char* parameters, const CommandState& state) {
    const ViewParameters p = ReadViewParameters(parameters, false);
    IClientGUIManager* client = s.gui ? s.gui() : nullptr;
    if (!client) return;
    switch (static_cast<CustomizeObject>(p.objectKind)) {
        case CustomizeObject::Tree:
            // When the view has no such bar, checked keeps the value the caller put there.
            if (TServerWindowKind* kind = s.windowKind ? s.windowKind(view) : nullptr;
                kind && kind->HasBar(p.id))
                Set(state.checked, client->IsBarActive(p.id.c_str()));
            break;
        case CustomizeObject::Panel:
            if (IGUIManager* gui = GuiOf(client))
                Set(state.checked, gui->IsPanelVisible(p.id.c_str()) != 0);
            break;
        case CustomizeObject::Window: {
            const std::optional<int> count = s.documentCount ? s.documentCount() : std::nullopt;
            if (!count) break;
            // An item past the last document is hidden, so a menu can hold a fixed run of numbered
            // items and show as many as there are documents.
            if (!p.position || *p.position >= *count) {
                Set(state.visible, false);
                break;
            }
            Set(state.visible, true);
            Set(state.checked, s.activeDocument && s.activeDocument() == *p.position);
            if (s.documentFileName)
                SetText(state.caption,
                        std::string(NamePartAtEitherSlash(s.documentFileName(*p.position))));
            break;
        }
        case CustomizeObject::None: break;
    }
}

std::int32_t DoViewToolsMenu(const ParametricViewServices& s, IInterface* view,
                             const char* parameters) {
    const ViewParameters p = ReadViewParameters(parameters, true);
    IClientGUIManager* client = s.gui ? s.gui() : nullptr;
    if (!client || p.objectKind == static_cast<int>(MenuObject::None) || !p.position) return kDone;
    if (p.objectKind == static_cast<int>(MenuObject::Toolbar)) {
        const std::vector<MenuEntry> list = ListToolbars(s, view);
        // Toolbars are switched over whatever the action says; only the panels below depend on it.
        if (const MenuEntry* e = At(list, p.position))
            client->SetBarActive(e->id.c_str(), !client->IsBarActive(e->id.c_str()));
        return kDone;
    }
    if (p.action != ViewAction::Hide && p.action != ViewAction::Show &&
        p.action != ViewAction::Toggle)
        return kDone;
    const std::vector<MenuEntry> list =
        ListPanels(s, p.objectKind == static_cast<int>(MenuObject::GlobalPanel), false);
    const MenuEntry* e = At(list, p.position);
    IGUIManager* gui = GuiOf(client);
    if (!e || !gui) return kDone;
    // Covers Show and Hide; Toggle replaces it on the next line with the opposite of what is
    // visible now.
    bool show = p.action == ViewAction::Show;
    if (p.action == ViewAction::Toggle) show = gui->IsPanelVisible(e->id.c_str()) == 0;
    gui->ShowPanel(e->id.c_str(), ToBool32(show));
    return kDone;
}

void GetViewToolsMenuState(const ParametricViewServices& s, IInterface* view,
                           const char* parameters, const CommandState& state) {
    // Hidden first, so each early return below leaves the item hidden; it is shown again once its
    // entry is found.
    Set(state.visible, false);
    const ViewParameters p = ReadViewParameters(parameters, true);
    IClientGUIManager* client = s.gui ? s.gui() : nullptr;
    if (!client || p.objectKind == static_cast<int>(MenuObject::None) || !p.position) return;
    if (p.objectKind == static_cast<int>(MenuObject::Toolbar)) {
        const std::vector<MenuEntry> list = ListToolbars(s, view);
        if (const MenuEntry* e = At(list, p.position)) {
            Set(state.visible, true);
            Set(state.checked, client->IsBarActive(e->id.c_str()));
            SetText(state.caption, e->text);
        }
        return;
    }
    const std::vector<MenuEntry> list =
        ListPanels(s, p.objectKind == static_cast<int>(MenuObject::GlobalPanel), false);
    const MenuEntry* e = At(list, p.position);
    if (!e) return;
    Set(state.visible, true);
    IGUIManager* gui = GuiOf(client);
    // Only a Toggle item carries a check mark. Items that show or hide a panel are set to
    // unchecked even while it is visible.
    Set(state.checked,
        p.action == ViewAction::Toggle && gui && gui->IsPanelVisible(e->id.c_str()) != 0);
    SetText(state.caption, e->text);
    if (s.panelBitmap)
        if (const std::optional<std::string> bitmap = s.panelBitmap(e->id))
            SetText(state.image, *bitmap);
}

std::int32_t DoCustomizeStatusBarButtons(const ParametricViewServices& s, IInterface*,
                                         const char* parameters) {
    const ViewParameters p = ReadViewParameters(parameters, true);
    IClientGUIManager* client = s.gui ? s.gui() : nullptr;
    if (!client || !IsPanelKind(p.objectKind) || !p.position) return kDone;
    const std::vector<MenuEntry> list =
        ListPanels(s, p.objectKind == static_cast<int>(MenuObject::GlobalPanel), true);
    const MenuEntry* e = At(list, p.position);
    // The window manager is brought into line only after the toggle reports success, since it has
    // nothing new to show otherwise.
    if (e && s.toggleButton && s.toggleButton(e->id)) client->SyncPanelButtonVisible(e->id.c_str());
    return kDone;
}

void GetCustomizeStatusBarButtonsState(const ParametricViewServices& s, IInterface*,
                                       const char* parameters, const CommandState& state) {
    Set(state.visible, false);
    const ViewParameters p = ReadViewParameters(parameters, true);
    if (!IsPanelKind(p.objectKind) || !p.position) return;
    // The help panel is skipped here just as in DoCustomizeStatusBarButtons, which keeps the
    // positions of both equal.
    const std::vector<MenuEntry> list =
        ListPanels(s, p.objectKind == static_cast<int>(MenuObject::GlobalPanel), true);
    const MenuEntry* e = At(list, p.position);
    if (!e) return;
    Set(state.visible, true);
    // A panel whose button state is unknown counts as unchecked, as does a missing service.
    Set(state.checked, s.panelButtonVisible && s.panelButtonVisible(e->id).value_or(false));
    SetText(state.caption, e->text);
}

}  // namespace qev
