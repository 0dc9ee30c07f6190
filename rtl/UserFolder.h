// Where the system keeps the user's files (registry store, QEV.INI, QEV.RCS, QEV.RAF, the tools
// layout): decided here alone, so every file lands in the same folder.
#pragma once

#include <string>

namespace qev {

// The user's home folder without a trailing "/": $HOME when absolute, else the password
// database's. Empty when neither is known.
std::string UserHomeFolder();

// The user's configuration folder, without a trailing "/": $XDG_CONFIG_HOME when it is an
// absolute path (a relative one is ignored), else $HOME/.config when HOME is absolute, else the
// home folder of the password database + "/.config". Empty when none of them is known; never a
// folder the system made up (such as one under /tmp).
std::string UserConfigFolder();

// UserConfigFolder() + "/Korbant": the user folder of the system. Not created here. Empty when
// the configuration folder is unknown.
std::string UserDataFolder();

}  // namespace qev
