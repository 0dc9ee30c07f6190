/*
 * Finds the context number of a help topic by reading the map beside a help file and following
 * redirects to other help files. FindHelpContext loads and searches one map; a redirect goes to
 * FindLauncherHelpContext, which picks the next file and starts again through
 * FindHelpContextByTopic with a fresh map. The depth passed along this circle ends it. File names
 * are resolved ignoring case on the way.
 */
#include "rtl/help/HelpTopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The existing entry of dir whose name equals name ignoring case, else name itself.
QString NameInFolder(const QDir& dir, const QString& name, QDir::Filters filter) {
    // An exact match saves listing the folder. When nothing matches, the name comes back
    // unchanged, so callers get a path that may not exist.
    if (dir.exists(name)) return name;
    for (const QString& entry : dir.entryList(filter | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// " 12 " gives 12; "-3" and "abc" give 0.
int ContextNumber(std::string_view value) {
    std::int32_t n = 0;
    if (!StrToIntChecked(TrimBlanks(value), n) || n < 0) return 0;
    return n;
}

}  // namespace

const HelpTopicEntry* HelpIdMap::Find(std::string_view topic) const {
    // The search needs the same ordering as the sort in ParseHelpIdMap. It lands on the first of
    // several equal topics, which is how the earliest entry wins.
    auto it = std::lower_bound(
        ids.begin(), ids.end(), topic,
        [](const HelpTopicEntry& e, std::string_view t) { return LessTextNoCase(e.topic, t); });
    // lower_bound gives the first topic not less than the one sought, which may be a different
    // one.
    if (it == ids.end() || !SameTextNoCase(it->topic, topic)) return nullptr;
    // Points into ids, so it holds only until the list is changed.
    return &*it;
}

HelpEnvironment HelpEnvironment::Program() {
    HelpEnvironment env;
    if (QCoreApplication::instance())
        env.programFolder = QCoreApplication::applicationDirPath().toStdString();
    env.launcherFileName = [](const std::string& id) -> std::string {
        IClient* client = GetClient();
        // A missing client and a null answer both become an empty name, which
        // FindLauncherHelpContext treats as unknown.
        const char* name = client ? client->GetProcessLauncherFileName(id.c_str()) : nullptr;
        return name ? name : "";
    };
    return env;
}

std::string HelpFolderFile(const std::string& programFolder, const std::string& name) {
    QString base = Q(name);
    // Makes Windows paths split too: "C:\app\Main.hlp" is cut down to "Main.hlp".
    base.replace('\\', '/');
    base = base.section('/', -1);
    if (base.isEmpty() || base == "." || base == "..") return {};
    const QDir program(Q(programFolder));
    const QDir help(program.filePath(NameInFolder(program, "Help", QDir::Dirs)));
    return help.filePath(NameInFolder(help, base, QDir::Files)).toStdString();
}

std::string TopicMapPath(const std::string& helpFile) {
    const QFileInfo map(Q(ChangeExtension(helpFile, ".id")));
    return map.dir().filePath(NameInFolder(map.dir(), map.fileName(), QDir::Files)).toStdString();
}

void ParseHelpIdMap(std::string_view text, HelpIdMap& map) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // Two separate tests take CR LF as one line end and a lone CR or LF as well.
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;

        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        HelpTopicEntry entry;
        entry.topic = std::string(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        if (const std::size_t comma = value.find(','); comma != std::string_view::npos) {
            entry.redirect = true;
            // The index is taken before the append, so it is that of the new target. For
            // "Intro=5,PL:7" the target is "PL:7" and the 5 is ignored.
            entry.value = static_cast<int>(map.redirects.size());
            map.redirects.emplace_back(value.substr(comma + 1));
        } else {
            entry.value = ContextNumber(value);
        }
        map.ids.push_back(std::move(entry));
    }
    // Sorts the whole list again, since entries may have been there before this call. Redirects
    // stay in place, so the stored indexes remain right.
    std::stable_sort(map.ids.begin(), map.ids.end(),
                     [](const HelpTopicEntry& a, const HelpTopicEntry& b) {
                         return LessTextNoCase(a.topic, b.topic);
                     });
}

void LoadHelpIdMap(HelpIdMap& map, const std::string& helpFile) {
    QFile file(Q(TopicMapPath(helpFile)));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    ParseHelpIdMap(std::string_view(bytes.constData(), bytes.size()), map);
}

std::string LauncherHelpTopic(std::string launcherId) {
    std::replace(launcherId.begin(), launcherId.end(), ':', '_');
    return launcherId;
}

int FindHelpContext(const std::string& topic, const std::string& prefix, std::string& helpFile,
                    HelpIdMap& map, const HelpEnvironment& env, int depth) {
    if (map.Empty()) LoadHelpIdMap(map, helpFile);
    // Prefix "Edit" and topic "Name" look up "Dlg_Edit_Name".
    const std::string key = prefix.empty() ? topic : "Dlg_" + prefix + "_" + topic;
    const HelpTopicEntry* entry = map.Find(key);
    if (!entry) return 0;
    if (!entry->redirect) return entry->value;
    if (entry->value < 0 || entry->value >= static_cast<int>(map.redirects.size())) return 0;
    // The depth goes on unchanged; FindLauncherHelpContext raises it. The map still holds the
    // topics of the first file, although helpFile may now name another.
    return FindLauncherHelpContext(map.redirects[entry->value], helpFile, env, depth);
}

int FindHelpContextByTopic(const std::string& topic, std::string& helpFile,
                           const HelpEnvironment& env, int depth) {
    HelpIdMap map;
    return FindHelpContext(topic, {}, helpFile, map, env, depth);
}

int FindLauncherHelpContext(const std::string& launcherId, std::string& helpFile,
                            const HelpEnvironment& env, int depth) {
    // Starting from depth 0, the levels 0 to 7 are followed and depth 8 gives 0, which stops maps
    // that lead back to each other.
    if (depth >= kMaxHelpRedirects || !env.launcherFileName) return 0;
    const std::string resourceFile = env.launcherFileName(launcherId);
    if (resourceFile.empty()) return 0;
    const std::string file =
        HelpFolderFile(env.programFolder, ChangeExtension(resourceFile, ".hlp"));
    if (file.empty()) return 0;
    // Set before the existence test, so the caller sees the file's name even when the file is
    // missing and the result is 0.
    helpFile = file;
    if (!QFileInfo::exists(Q(helpFile))) return 0;
    // Launcher "PL:7" is looked up as topic "PL_7", one level deeper.
    return FindHelpContextByTopic(LauncherHelpTopic(launcherId), helpFile, env, depth + 1);
}

}  // namespace qev
