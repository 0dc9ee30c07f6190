// Topic maps of help files and the look-up of context numbers in them.
//
// A help file "X.hlp" has its topic map "X.id" beside it: one entry per line, topic "=" value.
// The topic is everything before the first "=" (not trimmed) and matches ignoring ASCII case;
// a value with a comma is a redirect to the topic of a process launcher (the launcher ID
// follows the first comma), any other value is a context number ("12"; text that is not a
// number, or a negative number, gives 0, which means no topic). Lines without "=" are skipped.
// Lines may end in CR LF, LF or CR. Of two entries with the same topic the first counts.
//
// A redirect leads to the help file named after the resource file that declared the launcher,
// in the Help folder, at the topic of the launcher ID with every ":" replaced by "_". Redirects
// are followed at most kMaxHelpRedirects deep, so maps that redirect to each other end in 0.
//
// Help files are always found in the Help folder beside the program: only the name part of a
// file name is used (so a name from a resource file cannot point elsewhere), and names are
// matched ignoring case.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

inline constexpr int kMaxHelpRedirects = 8;

struct HelpTopicEntry {
    std::string topic;
    bool redirect = false;
    // The context number, or the index into the redirect list.
    int value = 0;
};

// The topic list of one help file with its redirect targets. Loaded lazily: while it is
// empty, every look-up reads the map again.
struct HelpIdMap {
    std::vector<HelpTopicEntry> ids;  // sorted by topic ignoring case, stable
    std::vector<std::string> redirects;
    [[nodiscard]] bool Empty() const { return ids.empty(); }
    // nullptr when the topic has no entry.
    [[nodiscard]] const HelpTopicEntry* Find(std::string_view topic) const;
};

// Where help files are and who declared a launcher.
struct HelpEnvironment {
    // The folder of the running program (or plug-in host); the Help folder lies in it.
    std::string programFolder;
    // The name of the resource file that declared the launcher ID; empty when unknown.
    std::function<std::string(const std::string& launcherId)> launcherFileName;

    // The program's folder and the client's answer for launchers.
    static HelpEnvironment Program();
};

// The path of a file of the Help folder: the existing file whose name equals the name part
// of name ignoring case, else the folder + that name part. Empty when name has no usable
// name part ("", ".", "..").
[[nodiscard]] std::string HelpFolderFile(const std::string& programFolder, const std::string& name);
// The topic map of a help file: the ".id" beside it, found ignoring case.
[[nodiscard]] std::string TopicMapPath(const std::string& helpFile);

// Parses map text into the lists (appending).
void ParseHelpIdMap(std::string_view text, HelpIdMap& map);
// Reads the topic map of helpFile into map; a missing file leaves it empty.
void LoadHelpIdMap(HelpIdMap& map, const std::string& helpFile);

// The context of "Dlg_" + prefix + "_" + topic (or topic itself when prefix is empty) in the
// map of helpFile, loading the map when it is empty; 0 when there is none. Following a
// redirect replaces helpFile with the file the redirect leads to.
int FindHelpContext(const std::string& topic, const std::string& prefix, std::string& helpFile,
                    HelpIdMap& map, const HelpEnvironment& env, int depth = 0);
// FindHelpContext with a fresh map and no prefix.
int FindHelpContextByTopic(const std::string& topic, std::string& helpFile,
                           const HelpEnvironment& env, int depth = 0);
// The context of a launcher's own topic in the help file of its resource file.
int FindLauncherHelpContext(const std::string& launcherId, std::string& helpFile,
                            const HelpEnvironment& env, int depth = 0);
// The launcher ID with every ":" replaced by "_".
[[nodiscard]] std::string LauncherHelpTopic(std::string launcherId);

}  // namespace qev
