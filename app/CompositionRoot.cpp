/*
 * Builds the services behind the client, connects them to one another and hands them out as
 * borrowed pointers and callbacks. The constructor creates Parts, gives the preferences their
 * command line and registers four program-wide hooks; the destructor clears those hooks before
 * Parts goes. Services() fills a set whose callbacks point into Parts, so the set must not be used
 * after the root is gone. The helpers at the top adapt the window framework to callbacks and look
 * up the current window at each call, because windows come and go while the callbacks stay.
 */
#include "CompositionRoot.h"

#include "TestSeam.h"
#include "OwnedService.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdio>

#include "gui/model/actions/HelpTrace.h"
#include "gui/widgets/commands/FormCommands.h"
#include "gui/widgets/customize/CustomizeResourcesDialog.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/docform/StatusPanel.h"
#include "gui/widgets/images/IconLibrary.h"
#include "gui/widgets/views/ViewComponent.h"
#include "gui/widgets/wm/GUIManager.h"
#include "host/builtins/ParametricView.h"
#include "host/core/Termination.h"
#include "host/exports/ClientApiServices.h"
#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/FileExtensionServices.h"
#include "host/extensions/VFSFileContent.h"
#include "host/prefs/Preferences.h"
#include "host/registry/RegistryServerDirectory.h"
#include "host/startup/HostWindows.h"
#include "platform/files/AtomicFile.h"
#include "platform/help/CommandHelpViewer.h"
#include "platform/loader/DlLibraryLoader.h"
#include "platform/registry/RegistryStore.h"
#include "rtl/PathParts.h"
#include "rtl/Rt_Util.h"
#include "rtl/dialogs/ZelvinMessageBox.h"
#include "rtl/help/HelpServices.h"
#include "vfs/VFS.h"

namespace qev {

namespace {

// The active document window's bottom-left corner, above its visible status bar.
std::optional<StartupAnchor> ActiveWindowAnchor() {
    // Gives no anchor without an active document window. The border sizes are distances between
    // the frame and the client area: a frame starting at 100 around a client area starting at 104
    // gives frameWidth 4. The status bar height keeps its default unless the panel exists and the
    // form reports the bar visible.
    IClientGUIManager* gui = GetClientGUIManager();
    TDocumentForm* form = gui ? gui->GetActiveDocumentForm() : nullptr;
    if (!form) return std::nullopt;
    StartupAnchor a;
    a.frame = form->frameGeometry();
    a.frameWidth = form->geometry().left() - a.frame.left();
    a.frameHeight = a.frame.bottom() - form->geometry().bottom();
    if (auto* status = form->findChild<StatusPanel*>(); status && form->IsStatusBarVisible(true))
        a.visibleStatusBarsHeight = status->height();
    return a;
}

// Without a "Client" record the texts stay empty. The helper turns a null C string into "", since
// building a std::string from null is undefined.
AboutTexts ClientAboutTexts(ServerDirectory& servers) {
    AboutTexts texts;
    IServerRecord* record = servers.FindRecord("Client");
    if (!record) return texts;
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    texts.description = servers.EditorDescription("Client");
    texts.version = text(record->GetVersion());
    texts.copyright = text(record->GetCopyright());
    texts.aboutInfo = text(record->GetHelpAboutInfo());
    return texts;
}

// What the parametric view commands ask of the window framework: the current tools layout, the
// panel views, and the layout and documents of the active window.
ParametricViewServices ParametricServices() {
    ParametricViewServices s;
    // The active window; before the window system first activated one, the main window.
    const auto form = []() -> TDocumentForm* {
        IClientGUIManager* gui = GetClientGUIManager();
        TDocumentForm* active = gui ? gui->GetActiveDocumentForm() : nullptr;
        return active ? active : MainDocumentForm();
    };
    // Serves the panel bitmap and button functions, which work on the window's own layout; the two
    // hotkey functions ask CurrentToolsLayout() instead. Null when the window, its layout or the
    // panel is missing.
    const auto panelLayout = [form](const std::string& name) -> TPanelLayout* {
        TDocumentForm* f = form();
        return f && f->ToolsLayout() ? f->ToolsLayout()->PanelLayoutByName(name) : nullptr;
    };
    s.barHotkey = [](const std::string& id) {
        const TToolsLayout* layout = CurrentToolsLayout();
        const TBarLayout* bar = layout ? layout->BarLayoutByName(id) : nullptr;
        return bar ? bar->BarHotkey : std::string();
    };
    s.panelHotkey = [](const std::string& name) {
        const TToolsLayout* layout = CurrentToolsLayout();
        const TPanelLayout* panel = layout ? layout->PanelLayoutByName(name) : nullptr;
        return panel ? panel->PanelHotkey : std::string();
    };
    // The list is empty when the manager is not a TGUIManager. Each pair holds the name and the
    // text to show: the caption, or the name again when the view is null or has no caption.
    s.panelViews = [](bool global) {
        std::vector<std::pair<std::string, std::string>> views;
        if (auto* manager = dynamic_cast<TGUIManager*>(GetClientGUIManager()))
            for (const auto& [name, view] : manager->ListPanelViews(global))
                views.emplace_back(name, view && !view->Caption().empty() ? view->Caption() : name);
        return views;
    };
    // nullopt means there is no such panel, which callers can tell from a panel whose bitmap name
    // is empty.
    s.panelBitmap = [panelLayout](const std::string& name) -> std::optional<std::string> {
        if (const TPanelLayout* panel = panelLayout(name)) return panel->PanelBitmap;
        return std::nullopt;
    };
    s.panelButtonVisible = [panelLayout](const std::string& name) -> std::optional<bool> {
        if (const TPanelLayout* panel = panelLayout(name)) return panel->PanelButtonVisible;
        return std::nullopt;
    };
    // Flips the flag in the layout object itself. The result says whether the panel was found, not
    // the new state.
    s.toggleButton = [panelLayout](const std::string& name) {
        TPanelLayout* panel = panelLayout(name);
        if (panel) panel->PanelButtonVisible = !panel->PanelButtonVisible;
        return panel != nullptr;
    };
    s.documentCount = [form]() -> std::optional<int> {
        if (TDocumentForm* f = form()) return f->DocumentCount();
        return std::nullopt;
    };
    // Finds the active document's index by comparing pointers: with three documents and the last
    // one active it gives 2. -1 stands for no window, no active document, or one that is not in
    // the window's list.
    s.activeDocument = [form] {
        TDocumentForm* f = form();
        IServerDocument* active = f ? f->GetActiveDocument() : nullptr;
        for (int i = 0; f && active && i < f->DocumentCount(); ++i)
            if (f->GetDocument(i) == active) return i;
        return -1;
    };
    s.documentFileName = [form](int index) {
        TDocumentForm* f = form();
        IServerDocument* document = f ? f->GetDocument(index) : nullptr;
        const char* name = document ? document->GetFileName() : nullptr;
        return std::string(name ? name : "");
    };
    s.activateDocument = [form](int index) {
        if (TDocumentForm* f = form())
            if (IServerDocument* document = f->GetDocument(index)) f->ActivateDocument(document);
    };
    return s;
}

// The customisation editors' picture-open dialog as the program's common open dialog.
PictureChooser PictureOpenDialog(FileDialogRunner run) {
    // The runner is moved into the returned function, so it outlives this call. The current path
    // supplies the starting folder and file name, and nullopt means that no file was chosen.
    return
        [run = std::move(run)](QWidget*, const std::string& current) -> std::optional<std::string> {
            FileDialogRequest request;
            request.title = "Open";
            request.folder = PosixFolderWithSlash(current);
            request.fileName = std::string(PosixNamePart(current));
            request.types = {{kBitmapFilesFilter, kBitmapFilesMask}};
            request.index = 1;
            const std::optional<FileDialogChoice> choice = run(request);
            if (!choice) return std::nullopt;
            return choice->path;
        };
}

// The user's help viewer: the value "Viewer" of the registry section "Help".
std::string HelpViewerCommand() { return UserRegistry().ReadString("Help", "Viewer").value_or(""); }

}  // namespace

struct CompositionRoot::Parts {
    // The parameter hides the member of the same name. The member copies it first and servers
    // takes it by move later, so the body must read the folder through this->.
    Parts(std::string systemFolder, bool headless)
        : systemFolder(systemFolder),
          headless(headless),
          servers(std::move(systemFolder), {}, nullptr, nullptr, &icons) {
        // A table that cannot be read leaves every file the default kind.
        const std::string table = TFileExtensionManager::TablePath(this->systemFolder);
        if (std::string why; !extensions.LoadFromFile(table, &why))
            std::fprintf(stderr, "qev: Cannot read %s: %s; every file has the default kind\n",
                         table.c_str(), why.c_str());
    }

    // Members are built in the order declared here: systemFolder has to precede icons and windows,
    // which read it, and icons has to precede servers, which takes its address. Destruction runs
    // the other way, so a borrower goes before what it borrows.
    std::string systemFolder;
    bool headless;
    // Filled with every installed server's kinds as the registry loads.
    TIconLibrary icons{systemFolder, QCoreApplication::applicationFilePath().toStdString()};
    DlLibraryLoader loader;
    RegistryServerDirectory servers;
    TVFSFileServices vfsFiles;
    TFileExtensionManager extensions;
    FileExtensionServices files{vfsFiles, &extensions, OpenVFSFileContent};
    // Several of these callbacks capture this, so Parts must stay at one address; holding it
    // through a unique_ptr ensures that.
    HostWindows windows{HostWindowsSetup{
        systemFolder, [] { return static_cast<QWidget*>(MainDocumentForm()); }, ActiveWindowAnchor,
        [this] { return ClientAboutTexts(servers); }, [] { RequestTermination(); }, headless,
        TestSeamOpenFiles,
        [this](const std::string& library) { return icons.LoadIcon(library, "MainIcon"); },
        [this] { return icons.LoadIcon(icons.ProgramFile(), "MainIcon"); }, ParametricServices()}};
    // Owner of dialogs until a document window takes that role; never shown.
    QWidget applicationWindow;
    // Written by the window manager's saveFailed callback. It belongs to Parts and not to the
    // client, so it can still be read once the client is gone.
    ShutdownSaveLog saveFailures;
    CommandHelpViewer helpViewer{HelpViewerCommand(),
                                 [](const std::string& text) { SetStatusBarText(1, text); }};
};

CompositionRoot::CompositionRoot(std::string systemFolder, std::vector<std::string> arguments,
                                 bool headless)
    : parts_(std::make_unique<Parts>(std::move(systemFolder), headless)),
      arguments_(std::move(arguments)) {
    // A save that was killed left its temporary file beside the user's file; nothing reads it.
    (void)RemoveStaleTemporaryFiles(GetUserMakerDataFolder());
    // The preferences find QEV.INI on this command line ("INIPATH="); the first entry stands for
    // the program.
    std::vector<std::string> commandLine{"qev"};
    // Arguments {"INIPATH=/x"} become {"qev", "INIPATH=/x"}. They are copied, not moved, because
    // Services() hands out arguments_ later.
    commandLine.insert(commandLine.end(), arguments_.begin(), arguments_.end());
    SystemPreferences().SetCommandLine(std::move(commandLine));
    // What the flat exports reach beyond the client object.
    SetClientApiStartupWindows(&parts_->windows.Startup());
    SetProgramFileServices(&parts_->files);
    SetModuleRemover(MakeServerModuleRemover(parts_->servers, parts_->loader));
    SetHelpViewer(&parts_->helpViewer);
}

CompositionRoot::~CompositionRoot() {
    // Undoes the constructor's hooks in reverse order. parts_ is destroyed after this body, so the
    // hooks stop pointing into it while it is still alive.
    SetHelpViewer(nullptr);
    SetModuleRemover(nullptr);
    SetProgramFileServices(nullptr);
    SetClientApiStartupWindows(nullptr);
}

ClientServiceSet CompositionRoot::Services() {
    ClientServiceSet s;
    s.loader = &parts_->loader;
    s.servers = &parts_->servers;
    s.preferences = &SystemPreferences();
    s.files = &parts_->files;
    s.startupWindows = &parts_->windows.Startup();
    s.exceptions = &parts_->windows.Exceptions();
    s.registerClientProcesses = [windows = &parts_->windows](TCommandLauncher& launcher) {
        windows->RegisterClientProcesses(launcher);
    };
    s.saveFailures = &parts_->saveFailures;
    // The folder is captured by value; the log, icons and windows are captured by address. Each
    // call builds a fresh setup and moves it into CreateGUIManager, so the setup has to be
    // complete by then.
    s.createWindowManager = [folder = parts_->systemFolder, log = &parts_->saveFailures,
                             icons = &parts_->icons, windows = &parts_->windows] {
        GUIManagerSetup setup;
        // Document windows build their bars and menus from the resource trees.
        InstallDocumentFormCommands(setup.forms);
        setup.forms.commandHelp = [](bars::BarItem& item) {
            bool handled = false;
            ShowCommandHelp(item, handled);
            return handled;
        };
        InstallCustomizeDialog(setup.forms, {}, {}, PictureOpenDialog(windows->FileDialog()));
        setup.systemFolder = folder;
        setup.saveFailed = [log](const std::string& text) { log->Note(text); };
        setup.icons = icons;
        return CreateGUIManager(std::move(setup));
    };
    s.createFileSystemManager = [folder = parts_->systemFolder] {
        return MakeOwnedService<TVFSFileSystemManagerService>(folder);
    };
    s.createDriveManager = [] { return MakeOwnedService<TVFSDriveManagerService>(); };
    s.arguments = arguments_;
    QWidget* app = &parts_->applicationWindow;
    // The document window holding the main-window role, else the hidden owner window.
    s.applicationHandle = [app] {
        // The conversion to QWidget* comes before the cast, so the handle holds a QWidget pointer
        // and not a native window id. Code that turns it back must cast to QWidget*.
        QWidget* main = MainDocumentForm();
        return reinterpret_cast<WinHandle>(main ? main : app);
    };
    s.confirmCloseWithoutWorkspace = [](const std::string& text) {
        // An answer other than Yes counts as a refusal to close.
        return RunNamedMessage("CloseWithoutWorkspace", text, "Confirm", mtConfirmation,
                               mbYes | mbNo) == mrYes;
    };
    s.terminate = [] { RequestTermination(); };
    return s;
}

const ShutdownSaveLog& CompositionRoot::SaveFailures() const { return parts_->saveFailures; }

}  // namespace qev
