/*
 * Checks how the client preferences get their defaults, read their values from a registry store,
 * write them back and choose the INI folder. A preferences object works on the store given to its
 * constructor: the store's own Load brings in the file, then the object's Load takes values over,
 * keeping the current one where an entry is absent or unfit, and TrySave writes them back to the
 * file. The write failure switch and the INI file name belong to the whole process, so tests that
 * set them also reset them.
 */
#include "host/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "host/prefs/IniUtil.h"
#include "platform/files/AtomicFile.h"
#include "platform/registry/RegistryStore.h"

namespace qev {
namespace {

constexpr const char* kSection = "Client Preferences";

// Every value changed from its default.
void ChangeEverything(TSystemPreferences& p) {
    p.statusBarVisible = false;
    p.commandStatusBarVisible = true;
    p.useClientSystemFont = true;
    p.suppressStartupScreen = true;
    p.autoTransparentToolbars = false;
    p.dynamicAutoTransparency = false;
    p.autosaveToolsLayout = false;
    p.suppressProductStartup = true;
    p.animatedPanels = false;
    // The numbers stay within the accepted ranges, since Load would drop one outside them and the
    // round trip would fail.
    p.highestTransparency = 60;
    p.lowestTransparency = 20;
    p.transparencyForce = 10;
    p.animationSpeed = 15;
    p.popupDelay = 0;
    p.hideDelay = 100;
    p.dialogFont = FontPref{"DejaVu Sans", 0x00ff00, 11, true, true, true, true};
}

// EXPECT goes on after a mismatch, so one run shows all compared fields that differ. A new
// preference needs a line here and in ChangeEverything, or the round trip will not notice it.
void ExpectSame(const TSystemPreferences& a, const TSystemPreferences& b) {
    EXPECT_EQ(a.statusBarVisible, b.statusBarVisible);
    EXPECT_EQ(a.commandStatusBarVisible, b.commandStatusBarVisible);
    EXPECT_EQ(a.useClientSystemFont, b.useClientSystemFont);
    EXPECT_EQ(a.suppressStartupScreen, b.suppressStartupScreen);
    EXPECT_EQ(a.autoTransparentToolbars, b.autoTransparentToolbars);
    EXPECT_EQ(a.dynamicAutoTransparency, b.dynamicAutoTransparency);
    EXPECT_EQ(a.autosaveToolsLayout, b.autosaveToolsLayout);
    EXPECT_EQ(a.suppressProductStartup, b.suppressProductStartup);
    EXPECT_EQ(a.animatedPanels, b.animatedPanels);
    EXPECT_EQ(a.highestTransparency, b.highestTransparency);
    EXPECT_EQ(a.lowestTransparency, b.lowestTransparency);
    EXPECT_EQ(a.transparencyForce, b.transparencyForce);
    EXPECT_EQ(a.animationSpeed, b.animationSpeed);
    EXPECT_EQ(a.popupDelay, b.popupDelay);
    EXPECT_EQ(a.hideDelay, b.hideDelay);
    EXPECT_EQ(a.dialogFont, b.dialogFont);
}

TEST(Preferences, DefaultsDependOnDoubleByteSupport) {
    RegistryStore store("unused");
    TSystemPreferences plain(store, false), dbcs(store, true);
    EXPECT_EQ(plain.dialogFont, (FontPref{"Helv", FontPref::kWindowText, 8}));
    EXPECT_FALSE(plain.useClientSystemFont);
    EXPECT_EQ(dbcs.dialogFont, (FontPref{"System", FontPref::kWindowText, 10}));
    EXPECT_TRUE(dbcs.useClientSystemFont);
    EXPECT_TRUE(plain.statusBarVisible && plain.autoTransparentToolbars &&
                plain.dynamicAutoTransparency && plain.autosaveToolsLayout && plain.animatedPanels);
    EXPECT_FALSE(plain.commandStatusBarVisible || plain.SuppressStartupScreen() ||
                 plain.SuppressProductStartup());
    EXPECT_EQ(plain.highestTransparency, 90);
    EXPECT_EQ(plain.lowestTransparency, 10);
    for (int v : {plain.transparencyForce, plain.animationSpeed, plain.popupDelay, plain.hideDelay})
        EXPECT_EQ(v, 25);
}

TEST(Preferences, RoundTripThroughTheRegistryFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Registry.txt").toStdString();
    RegistryStore store(path);
    // A save clears this unknown name from its own section but leaves other sections alone.
    store.WriteString(kSection, "Old Thing", "from an older version");
    store.WriteBool("Other Section", "Kept", true);
    TSystemPreferences prefs(store);
    ChangeEverything(prefs);
    ASSERT_TRUE(prefs.TrySave());

    // A second store reads from disk, so values left in the first one's memory cannot hide a write
    // that went missing.
    RegistryStore read(path);
    ASSERT_TRUE(read.Load());
    EXPECT_FALSE(read.ValueExists(kSection, "Old Thing"));
    EXPECT_EQ(read.ReadBool("Other Section", "Kept"), true);
    // Fifteen plain values and seven for the font make 22 names, in the order written. They are
    // the stored format: after renaming one, Load would no longer find the value saved before and
    // would keep the default.
    EXPECT_EQ(read.ValueNames(kSection), (std::vector<std::string>{"Status Bar Visible",
                                                                   "Command Status Bar Visible",
                                                                   "Use Client System Font",
                                                                   "Suppress Startup Screen",
                                                                   "Auto Transparent Toolbars",
                                                                   "Dynamic Auto Transparency",
                                                                   "Autosave Tools Layout",
                                                                   "Suppress Product Startup",
                                                                   "Animated Panels",
                                                                   "Highest Transparency",
                                                                   "Lowest Transparency",
                                                                   "Transparency Force",
                                                                   "Animation Speed",
                                                                   "Popup delay",
                                                                   "Hide delay",
                                                                   "Dialog Font Name",
                                                                   "Dialog Font Color",
                                                                   "Dialog Font Size",
                                                                   "Dialog Font Italic",
                                                                   "Dialog Font Bold",
                                                                   "Dialog Font Underline",
                                                                   "Dialog Font StrikeOut"}));
    // Starts from the defaults, which differ from prefs, so an entry that Load misses shows up in
    // ExpectSame.
    TSystemPreferences loaded(read);
    loaded.Load();
    ExpectSame(loaded, prefs);
}

TEST(Preferences, MissingWrongTypedAndOutOfRangeValuesKeepTheDefaults) {
    RegistryStore store("unused");
    // 101 and -1 lie outside the range and leave 90 and 10, while 0 is a valid animation speed.
    store.WriteInteger(kSection, "Highest Transparency", 101);
    store.WriteInteger(kSection, "lowest transparency", -1);
    store.WriteInteger(kSection, "Animation Speed", 0);
    // Types are not converted: the text 30 is no number and the integer 0 is no false, so
    // popupDelay stays 25 and the status bar stays visible.
    store.WriteString(kSection, "Popup delay", "30");
    store.WriteInteger(kSection, "Status Bar Visible", 0);
    // Differs from the default true, so it proves that names match without regard to case.
    store.WriteBool(kSection, "ANIMATED PANELS", false);
    store.WriteInteger(kSection, "Dialog Font Size", 0);
    store.WriteString(kSection, "Dialog Font Name", "");
    TSystemPreferences prefs(store);
    prefs.Load();
    EXPECT_EQ(prefs.highestTransparency, 90);
    EXPECT_EQ(prefs.lowestTransparency, 10);
    EXPECT_EQ(prefs.animationSpeed, 0);
    EXPECT_EQ(prefs.popupDelay, 25);
    EXPECT_TRUE(prefs.statusBarVisible);
    EXPECT_FALSE(prefs.animatedPanels);
    EXPECT_EQ(prefs.dialogFont, (FontPref{"Helv", FontPref::kWindowText, 8}));
}

TEST(Preferences, FontStylesOnlyAdd) {
    RegistryStore store("unused");
    store.WriteBool(kSection, "Dialog Font Bold", true);
    // A stored true switches a style on, but a stored false does not switch it off: italic, set
    // below, survives Load. Loading into an object already in use therefore merges styles.
    store.WriteBool(kSection, "Dialog Font Italic", false);
    TSystemPreferences prefs(store);
    prefs.dialogFont.bold = true;
    prefs.dialogFont.italic = true;
    prefs.Load();
    EXPECT_TRUE(prefs.dialogFont.bold);
    EXPECT_TRUE(prefs.dialogFont.italic);
    EXPECT_FALSE(prefs.dialogFont.underline);
}

TEST(Preferences, AnInterruptedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Registry.txt").toStdString();
    {
        // The inner scope ends the first store, so the rest of the test starts from the file
        // alone.
        RegistryStore store(path);
        TSystemPreferences prefs(store);
        ChangeEverything(prefs);
        ASSERT_TRUE(prefs.TrySave());
    }
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));

    RegistryStore store(path);
    ASSERT_TRUE(store.Load());
    TSystemPreferences prefs(store);
    prefs.Load();
    // One changed value tells the files apart: 100 after rereading means the old one survived, 1
    // would mean the new.
    prefs.hideDelay = 1;
    // Stopping at half the old length breaks off with data already written, the moment when
    // writing straight into the file would lose the old content.
    SetAtomicWriteFailureAfterBytesForTesting(static_cast<long>(before.size() / 2));
    std::string error;
    EXPECT_FALSE(prefs.TrySave(&error));
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_FALSE(error.empty());

    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    RegistryStore reread(path);
    ASSERT_TRUE(reread.Load());
    TSystemPreferences old(reread);
    old.Load();
    EXPECT_EQ(old.hideDelay, 100);
    EXPECT_EQ(old.dialogFont.name, "DejaVu Sans");
}

TEST(Preferences, FindingTheIniFolderMakesItsQevIniTheFileOfTheIniHelpers) {
    QTemporaryDir dir;
    const std::string user = qgetenv("XDG_CONFIG_HOME").toStdString() + "/Korbant";
    const std::string chosen = dir.filePath("cfg").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(chosen)));
    // The first command line has another dash argument ahead of the path, which the search must
    // pass over. The expected folder has no trailing slash although the argument does.
    struct Case {
        std::vector<std::string> commandLine;
        std::string folder;
    } cases[] = {
        {{"qev", "-RClient:QuitFromZelvin", "INIPATH=" + chosen + "/"}, chosen},
        {{"qev", "somefile.txt"}, user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        RegistryStore store(dir.filePath("Registry.txt").toStdString());
        TSystemPreferences prefs(store);
        prefs.SetCommandLine(c.commandLine);
        // Besides returning the folder, this call sets the INI file name, so the helper below
        // writes there without a call to SetIniFileName.
        EXPECT_EQ(prefs.FindIniFolder(), c.folder);
        EXPECT_EQ(CurrentIniFileName(), c.folder + "/QEV.INI");
        ASSERT_TRUE(WriteIniInteger(kWindowStatusSection, kInstallServerDlgViewStyle, 2));
        std::string text;
        EXPECT_TRUE(ReadWholeFile(c.folder + "/QEV.INI", text));
        // Looks for the entry instead of comparing the whole text, as the file in the user folder
        // can hold other entries.
        EXPECT_NE(text.find("InstallServerDlg ViewStyle=2"), std::string::npos);
    }
    // Leaves no file chosen for tests that run later in the same process.
    SetIniFileName("");
}

}  // namespace
}  // namespace qev
