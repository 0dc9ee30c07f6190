// Bar edit items bound to a process launcher: the colour, font-name, font-size and text combos
// of tool bars. Each passes the value the user chooses to its launcher ("_Value_") and shows
// the value the launcher reports.
//
// The colour combo's value is the colour as text (rtl/ColorText.h): its name, such as "clRed",
// where it has one, else "$" and eight hex digits. Its list offers the basic colours by name.
//
// The list of a text combo ("Combo") comes from its server. The host runs the item's launcher
// with the current view and one extra parameter "_GetList_=<address>": the decimal address of a
// variable of type char* that holds nullptr when the call starts. During that call (the
// exchange is synchronous, on the GUI thread) the server may store there a NUL-terminated UTF-8
// text allocated with malloc; its lines (separated by "\n" or "\r\n") become the combo's items.
// Ownership of that text passes to the host, which releases it with free once the call
// returned (host and servers share one C library). A server that leaves nullptr there keeps
// the items as they were. The variable is valid only while that call runs; a server must not
// keep the address. Only the host creates "_GetList_"; parameter text from outside is stripped
// of it before any call.
#pragma once

#include "gui/model/bars/BarComboItem.h"
#include "rtl/SysColors.h"
#include "rtl/abi/AbiTypes.h"

#include <optional>
#include <string>

namespace qev {

class TProcessLauncher;

// Host-internal; items are owned by their bar manager, so the counts do nothing.
struct IProcessLauncherItem : IInterface {
    // Binds the item to a launcher, or unbinds it (nullptr).
    virtual void SetProcessLauncher(TProcessLauncher* launcher) = 0;
    // The launcher's value changed: the item shows it (without running the launcher again).
    virtual void SetState(const std::string& text) = 0;

protected:
    ~IProcessLauncherItem() = default;
};
QEV_DECLARE_IID(IProcessLauncherItem, 0x7C273D91, 0x6791, 0x4EC6, 0xB7, 0x5B, 0x04, 0x46, 0xB9,
                0x68, 0x7A, 0x10)

// Kind names of the edit items, as a launcher's EditorKind names them.
inline constexpr const char* kColorComboKind = "ColorCombo";
inline constexpr const char* kFontNameComboKind = "FontNameCombo";
inline constexpr const char* kFontSizeComboKind = "FontSizeCombo";
inline constexpr const char* kComboKind = "Combo";

class TLauncherComboItem final : public bars::ComboItem, public IProcessLauncherItem {
public:
    TLauncherComboItem(bars::BarManager& manager, bars::ItemId id);
    ~TLauncherComboItem() override;

    // Sets the combo's style and its fixed list from a kind name above.
    void SetKindName(const std::string& kind);
    [[nodiscard]] const std::string& KindName() const { return kindName_; }
    [[nodiscard]] TProcessLauncher* ProcessLauncher() const { return launcher_; }

    HResult QueryInterface(const Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }
    void SetProcessLauncher(TProcessLauncher* launcher) override;
    // The colour combo shows the colour the text names (a text naming none leaves it as it
    // was) and clears its text for an empty one; the others show the text.
    void SetState(const std::string& text) override;

    // "ColorCombo": the user chose a colour (from the list or a colour dialog); its text goes to
    // the launcher.
    void ChooseColor(TColor color);
    // "ColorCombo": the custom-colour entry asks the program's colour dialog
    // ("Client:RunCommonDialog" with "Dialog=Color" and the colour shown) and takes the colour
    // it answers with "Result=True"; a cancelled dialog changes nothing.
    void ChooseCustomColor();
    // The colour shown, nothing while the text names none.
    [[nodiscard]] std::optional<TColor> SelectedColor() const;

    // "Combo": runs the launcher with "_GetList_" and takes the list the server stores through
    // the address (see above); the items stay as they were when it stores nothing.
    void RefreshList();

private:
    friend struct LauncherItemBindings;
    void LauncherGone() { launcher_ = nullptr; }
    [[nodiscard]] bool IsTextCombo() const;
    [[nodiscard]] bool IsColorCombo() const;

    std::string kindName_;
    TProcessLauncher* launcher_ = nullptr;
};

// Registers the four kinds with the bar layer's item-kind list (once; later calls do nothing).
// MakeLauncherItem does it on first use.
void RegisterLauncherItemKinds();

// The bar item of a launcher in a bar manager: an edit item bound to the launcher when its
// EditorKind names a registered kind (ignoring case), else a check-style button.
bars::BarItem& MakeLauncherItem(TProcessLauncher& launcher, bars::BarManager& manager);

}  // namespace qev
