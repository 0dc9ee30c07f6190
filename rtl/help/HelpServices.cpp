/*
 * Keeps one set of help services for the module and sends status-bar texts to the client. The set
 * is filled on first use unless SetFormHelpServices came earlier. Without a configured viewer,
 * help requests end as a status-bar message.
 */
#include "rtl/help/HelpServices.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <optional>

#include "rtl/help/HelpViewer.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Optional, so that "not yet filled" can be told from a set whose viewer is nullptr.
std::optional<FormHelpServices>& Services() {
    static std::optional<FormHelpServices> s;
    return s;
}

class StatusHelpViewer final : public HelpViewer {
public:
    void ShowTopic(const std::string&, int) override { Say(); }
    void ShowPopup(const std::string&, int, QPoint) override { Say(); }

private:
    static void Say() { SetStatusBarText(1, kNoHelpViewerText); }
};

void SendStatus(int index, const std::string& text) {
    // Both the client and its window manager may be absent; the text is then dropped.
    IClient* client = GetClient();
    if (!client) return;
    ComPtr<IGUIManager> gui;
    client->GetGUIManager(gui.put());
    if (gui) gui->SetStatusText(index, text.c_str());
}

}  // namespace

std::string ThisModuleName() {
    Dl_info info{};
    // Looks up which loaded file contains this very function, so a plug-in gets its own name and
    // not the program's.
    if (!dladdr(reinterpret_cast<void*>(&ThisModuleName), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).completeBaseName().toStdString();
}

const FormHelpServices& CurrentFormHelpServices() {
    if (!Services()) {
        FormHelpServices s;
        s.env = HelpEnvironment::Program();
        s.moduleName = ThisModuleName();
        Services() = std::move(s);
    }
    return *Services();
}

void SetFormHelpServices(FormHelpServices services) { Services() = std::move(services); }

void SetHelpViewer(HelpViewer* viewer) {
    // Starts from the current set, filling it if needed, so that env and moduleName survive. The
    // viewer is kept as a plain pointer and must outlive its use.
    FormHelpServices s = CurrentFormHelpServices();
    s.viewer = viewer;
    Services() = std::move(s);
}

HelpViewer& CurrentHelpViewer() {
    static StatusHelpViewer status;
    HelpViewer* viewer = CurrentFormHelpServices().viewer;
    return viewer ? *viewer : status;
}

std::string MasterHelpFile() {
    return HelpFolderFile(CurrentFormHelpServices().env.programFolder, "qevmaster.hlp");
}

void SetStatusBarText(int index, const std::string& text) { SendStatus(index, text); }
void ResetStatusBar() { SendStatus(-1, ""); }
void PushStatusBar() { SendStatus(-3, ""); }
void PopStatusBar() { SendStatus(-4, ""); }

}  // namespace qev
