/*
 * Checks how the command line picks the folder of QEV.INI and how the small read and write helpers
 * use that file. SetIniFileName stores the name for the whole process and later helper calls go by
 * it, so it has to be called first and cleared afterwards.
 */
#include "host/prefs/IniPath.h"
#include "host/prefs/IniUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/files/AtomicFile.h"

namespace qev {
namespace {

TEST(IniPath, TheCommandLineChoosesTheFolder) {
    const std::string user = qgetenv("XDG_CONFIG_HOME").toStdString() + "/Korbant";
    struct Case {
        std::vector<std::string> args;
        std::string file;
    };
    // The first argument that names the path decides, even when a leading dash makes it void:
    // -INIPATH=/cfg falls back to the user folder, and the IniPath=/later behind it has no effect.
    // A | separates settings within one argument.
    const Case cases[] = {
        {{"qev", "INIPATH=/cfg/"}, "/cfg/QEV.INI"},
        {{"qev", "IniPath=/cfg"}, "/cfg/QEV.INI"},
        {{"qev", "inipath=/a b/c\\"}, "/a b/c/QEV.INI"},
        {{"qev", "IniPath=/a|x=1"}, "/a/QEV.INI"},
        {{"qev", "x=1|IniPath= /trimmed "}, "/trimmed/QEV.INI"},
        {{"qev", "IniPath=/"}, "//QEV.INI"},
        {{"qev", "IniPath=/first", "IniPath=/second"}, "/first/QEV.INI"},
        {{"qev", "-INIPATH=/cfg"}, user + "/QEV.INI"},
        {{"qev", "-INIPATH=/cfg", "IniPath=/later"}, user + "/QEV.INI"},
        {{"IniPath=/program-name-is-skipped"}, user + "/QEV.INI"},
        {{"qev", "somefile.txt"}, user + "/QEV.INI"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetIniFileName(c.args), c.file) << c.args.back();
}

TEST(IniPath, RemoveTrailingBackslashTakesOneSeparator) {
    // A lone / stays, since stripping it would turn the root into an empty path.
    const std::pair<std::string, std::string> cases[] = {
        {"/cfg/", "/cfg"}, {"/cfg//", "/cfg/"}, {"C:\\Cfg\\", "C:\\Cfg"}, {"/", "/"},
        {"", ""},          {"/cfg", "/cfg"}};
    for (auto [in, out] : cases) {
        RemoveTrailingBackslash(in);
        EXPECT_EQ(in, out);
    }
}

TEST(IniUtil, ReadsAndWritesTheChosenFile) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("QEV.INI").toStdString();
    SetIniFileName(file);
    EXPECT_EQ(ReadIniInteger(kWindowStatusSection, kInstallServerDlgViewStyle, 0), 0);
    ASSERT_TRUE(WriteIniInteger(kWindowStatusSection, kInstallServerDlgViewStyle, 3));
    EXPECT_EQ(ReadIniInteger("window status", "installserverdlg viewstyle", 0), 3);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(file, content));
    EXPECT_EQ(content, "[Window Status]\nInstallServerDlg ViewStyle=3\n");

    ASSERT_TRUE(WriteIniString("S", "Long", std::string(300, 'x')));
    // A read hands back at most 255 characters, so a value of 300 comes back cut.
    EXPECT_EQ(ReadIniString("S", "Long", ""), std::string(255, 'x'));
    ASSERT_TRUE(WriteIniString("S", "Empty", ""));
    ASSERT_TRUE(WriteIniString("S", "Word", "seven"));
    EXPECT_EQ(ReadIniInteger("S", "Empty", 9), 9);
    EXPECT_EQ(ReadIniInteger("S", "Word", 9), 9);

    // With no file name set, reads give the default and writes report failure.
    SetIniFileName("");
    EXPECT_EQ(ReadIniString("S", "Word", "def"), "def");
    EXPECT_FALSE(WriteIniString("S", "Word", "x"));
}

}  // namespace
}  // namespace qev
