// The commands of one document window: it owns the window's actions, builds the window's bars
// from the resource trees of its current window kind, and answers the shortcut lookup for it.
// One per window, made on first use as a child of the window.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "gui/model/actions/CommandWindow.h"
#include "gui/model/layout/ToolsLayout.h"
#include "gui/model/services/HotkeyService.h"
#include "rtl/abi/AbiTypes.h"

namespace qev {

class TDocumentForm;
struct DocumentFormSetup;
class TInstalledServers;

class FormCommands final : public QObject, public CommandWindow, public HotkeyWindow {
    Q_OBJECT
public:
    // The window's commands, made when it has none yet.
    static FormCommands& Of(TDocumentForm& form);

    // CommandWindow
    QObject* ActionOwner() override { return this; }
    bars::BarManager& BarManagerOfWindow() override;
    IInterface* ActiveView() override;
    bool IsCustomizing() const override;
    ImageIndexer Images() const override;

    // HotkeyWindow
    std::string CurrentWindowKind() override;
    TToolsLayout& ToolsLayoutOfWindow() override;
    // Shown through the window's bar widgets at the cursor; returns when the menu has closed.
    void PopupTree(TPLTree& tree) override;

    // Hides the resource bars and builds those of the window's current kind.
    void RebuildBars(TInstalledServers& servers);
    // Builds or finds the named tree's bar and shows it as the window layout says. A shortcut
    // table of the current kind shows only while the window is customising, as in a rebuild.
    void ShowOneBar(TInstalledServers& servers, const std::string& barName);

private:
    explicit FormCommands(TDocumentForm& form);
    TDocumentForm& form_;
    TToolsLayout emptyLayout_;  // while the window has no layout of its own
};

// Makes the document windows built with setup build their bars from the resource trees of their
// window kind and list the kind's tool bars in their tool-bar menu; installs the command images.
// servers gives the installed servers (nullptr while there are none); empty: the program's
// registry.
void InstallDocumentFormCommands(DocumentFormSetup& setup,
                                 std::function<TInstalledServers*()> servers = {});

// The shortcut keys and pop-up menus of the IGUIManager interface, on the active window
// (nullptr: none), for the window manager that owns this object. The one shortcut lookup is made
// for the installed servers on first use and made again when they change. Shift, Alt and Ctrl of
// the keyboard are those Qt last saw with an input event.
class FormHotkeys {
public:
    // servers: the installed servers (nullptr while there are none); empty: the program's.
    explicit FormHotkeys(std::function<TInstalledServers*()> servers = {});
    ~FormHotkeys();
    FormHotkeys(const FormHotkeys&) = delete;
    FormHotkeys& operator=(const FormHotkeys&) = delete;

    bool Find(TDocumentForm* active, std::int32_t key, bool alt, bool shift, bool ctrl);
    void ExecuteFound(TDocumentForm* active);
    bool Handle(TDocumentForm* active, std::int32_t key);
    bool HandleKeyMessage(TDocumentForm* active, const KeyMessage* message);
    // The tree of that name as a pop-up menu of the active window; an unknown name does nothing.
    void PopupMenuByName(TDocumentForm* active, const char* name);

private:
    [[nodiscard]] TInstalledServers* Servers() const;
    HotkeyService* Service();

    std::function<TInstalledServers*()> servers_;
    std::unique_ptr<HotkeyService> service_;
    TInstalledServers* serviceServers_ = nullptr;
};

}  // namespace qev
