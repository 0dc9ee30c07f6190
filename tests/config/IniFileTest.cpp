/*
 * Checks an INI reader and writer that keeps the whole text, so that an edit changes single lines
 * and leaves comments, blank lines and line ends alone. Lookups ignore case, and the first of two
 * equal sections or keys is the one that counts. Most tests work on text given to SetText, without
 * a file; the last goes through Load and Save on disk, including a save that is made to fail.
 */
#include "platform/registry/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/files/AtomicFile.h"

namespace qev {
namespace {

constexpr const char* kSample =
    "; comment before any section\r\n"
    "[Window Status]\r\n"
    "InstallServerDlg ViewStyle = 2\r\n"
    "Quoted=\"  padded  \"\r\n"
    "\r\n"
    "stray line without sign\r\n"
    "[Other]\r\n"
    "Key=first\r\n"
    "KEY=second\r\n"
    "[window status]\r\n"
    "Hidden=in the second copy\r\n";

TEST(IniFile, ReadsIgnoringCaseTrimmedAndUnquoted) {
    IniFile ini;
    ini.SetText(kSample);
    EXPECT_EQ(ini.ReadInteger("WINDOW STATUS", "installserverdlg viewstyle", 0), 2);
    EXPECT_EQ(ini.ReadString("Window Status", "Quoted", "-"), "  padded  ");
    EXPECT_EQ(ini.ReadString("other", "key", "-"), "first");
    EXPECT_EQ(ini.ReadString("Window Status", "Hidden", "-"), "-");  // the first section wins
    EXPECT_EQ(ini.ReadString("Window Status", "stray line without sign", "-"), "-");
    EXPECT_EQ(ini.ReadString("Missing", "Key", "def"), "def");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Window Status", "Other"}));
    EXPECT_EQ(ini.KeyNames("other"), (std::vector<std::string>{"Key"}));
}

TEST(IniFile, IntegersThatAreNotWholeNumbersGiveTheDefault) {
    IniFile ini;
    // The default 42 does not occur in the text, so it marks a refused number: 12abc has a tail, d
    // is blank and 99999999999 exceeds a 32-bit int. Spaces around 5 are trimmed.
    ini.SetText("[S]\na=12\nb=-7\nc=12abc\nd=\ne=99999999999\nf= 5 \n");
    const std::pair<const char*, int> cases[] = {{"a", 12}, {"b", -7}, {"c", 42},
                                                 {"d", 42}, {"e", 42}, {"f", 5}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(ini.ReadInteger("S", key, 42), expected) << key;
}

TEST(IniFile, WritesKeepOrderCommentsAndLineEnds) {
    IniFile ini;
    ini.SetText(kSample);
    ASSERT_TRUE(ini.WriteInteger("window STATUS", "InstallServerDlg ViewStyle", 3));
    // The new key goes straight after the section's last key line, ahead of the blank line and the
    // stray one. A missing section is added at the end, with CRLF like the rest.
    ASSERT_TRUE(ini.WriteString("Window Status", "New", "v"));
    ASSERT_TRUE(ini.WriteString("Third", "K", "x"));
    EXPECT_EQ(ini.Text(),
              "; comment before any section\r\n"
              "[Window Status]\r\n"
              "InstallServerDlg ViewStyle=3\r\n"
              "Quoted=\"  padded  \"\r\n"
              "New=v\r\n"
              "\r\n"
              "stray line without sign\r\n"
              "[Other]\r\n"
              "Key=first\r\n"
              "KEY=second\r\n"
              "[window status]\r\n"
              "Hidden=in the second copy\r\n"
              "[Third]\r\n"
              "K=x\r\n");
}

TEST(IniFile, RefusesTextsThatWouldNotReadBack) {
    IniFile ini;
    ini.SetText("[S]\nk=v\n");
    const std::string before = ini.Text();
    // Written out, this value would read back as a header line of its own. Other refusals have a
    // similar ground: ] ends a header, = splits a key and ; starts a comment.
    EXPECT_FALSE(ini.WriteString("S", "k", "line\n[Injected]"));
    EXPECT_FALSE(ini.WriteString("S\r", "k", "v"));
    EXPECT_FALSE(ini.WriteString("S]", "k", "v"));
    EXPECT_FALSE(ini.WriteString("S", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("S", ";k", "v"));
    EXPECT_FALSE(ini.WriteString("S", "  ", "v"));
    EXPECT_EQ(ini.Text(), before);
}

TEST(IniFile, DeletesKeysAndEveryCopyOfASection) {
    IniFile ini;
    ini.SetText(kSample);
    EXPECT_TRUE(ini.DeleteKey("OTHER", "key"));
    EXPECT_EQ(ini.ReadString("Other", "Key", "-"), "second");
    // Both copies have to go, or the second would take over as the first match.
    EXPECT_TRUE(ini.EraseSection("Window Status"));
    EXPECT_FALSE(ini.SectionExists("window status"));
    EXPECT_EQ(ini.Text(), "; comment before any section\r\n[Other]\r\nKEY=second\r\n");
}

TEST(IniFile, LoadsLegacyTextAndSavesAtomically) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("QEV.INI").toStdString();
    // The lone byte e9 is an accented e in Latin-1 but not valid UTF-8; after Load it reads as the
    // two bytes c3 a9.
    ASSERT_TRUE(WriteFileAtomically(path, "[S]\nName=Caf\xe9\n"));
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("S", "Name", ""), "Caf\xc3\xa9");
    ASSERT_TRUE(ini.WriteString("S", "Other", "1"));

    // The failure setting outlasts the call, so it is set back to -1 before the next save.
    SetAtomicWriteFailureAfterBytesForTesting(4);
    EXPECT_FALSE(ini.Save());
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "[S]\nName=Caf\xe9\n");

    ASSERT_TRUE(ini.Save());
    IniFile again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadString("S", "Name", ""), "Caf\xc3\xa9");
    EXPECT_EQ(again.ReadString("S", "Other", ""), "1");

    IniFile missing(dir.filePath("none.ini").toStdString());
    EXPECT_TRUE(missing.Load());
    EXPECT_TRUE(missing.SectionNames().empty());
}

}  // namespace
}  // namespace qev
