/*
 * Turns F1 on a bar item into a help topic: the item's action yields the launcher, whose source
 * file gives the help file and whose ID gives the context number the viewer opens.
 */
#include "gui/model/actions/HelpTrace.h"

#include <QFileInfo>

#include "gui/model/actions/ServerAction.h"
#include "gui/model/bars/BarItem.h"
#include "host/resources/ProcessLauncher.h"
#include "rtl/help/HelpViewer.h"
#include "rtl/help/HelpServices.h"
#include "rtl/PathParts.h"

namespace qev {

// qobject_cast answers nullptr for a missing action as well as for one of another class, so both
// give no launcher.
TProcessLauncher* GetControlLauncher(const bars::BarItem& item) {
    auto* action = qobject_cast<TServerAction*>(item.Action());
    return action ? action->Launcher() : nullptr;
}

void ShowCommandHelp(const bars::BarItem& item, bool& handled) {
    const FormHelpServices& s = CurrentFormHelpServices();
    ShowCommandHelp(item, handled, s.env, CurrentHelpViewer());
}

void ShowCommandHelp(const bars::BarItem& item, bool& handled, const HelpEnvironment& env,
                     HelpViewer& viewer) {
    handled = false;
    const TProcessLauncher* launcher = GetControlLauncher(item);
    if (!launcher || launcher->SourceFile().empty()) return;
    std::string helpFile =
        HelpFolderFile(env.programFolder, ChangeExtension(launcher->SourceFile(), ".hlp"));
    if (helpFile.empty() || !QFileInfo(QString::fromStdString(helpFile)).isFile()) return;
    const int context = FindHelpContextByTopic(LauncherHelpTopic(launcher->ID()), helpFile, env);
    // Context 0 stands for a topic not found: the viewer stays closed, yet the key counts as
    // consumed.
    if (context != 0) viewer.ShowTopic(helpFile, context);
    handled = true;
}

}  // namespace qev
