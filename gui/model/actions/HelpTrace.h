// Help on commands: F1 on a highlighted menu entry or over a bar button of a document window
// opens the help topic of the entry's command. The topic is the launcher ID with every ":"
// replaced by "_", looked up in the help file named after the resource file that declared the
// launcher ("X.RCS" gives "Help/X.hlp" beside the program; the name is always looked up in the
// Help folder, ignoring case).
//
// The key is consumed exactly when that help file exists, also when its map has no entry for
// the topic; an item without a launcher, or whose launcher has no help file, leaves the key to
// the bar layer.
#pragma once

namespace qev {

namespace bars {
class BarItem;
}
class TProcessLauncher;
class HelpViewer;
struct HelpEnvironment;

// The launcher behind a bar item's action; nullptr when the item has no launcher action.
[[nodiscard]] TProcessLauncher* GetControlLauncher(const bars::BarItem& item);

// The F1 handler: handled tells whether the key was consumed.
void ShowCommandHelp(const bars::BarItem& item, bool& handled);
void ShowCommandHelp(const bars::BarItem& item, bool& handled, const HelpEnvironment& env,
                     HelpViewer& viewer);

}  // namespace qev
