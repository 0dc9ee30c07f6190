/*
 * Checks the text helpers that work on UTF-8 bytes, then the rule that picks the user's folder.
 * Cutting and copying to a buffer share one table, since both must stop at the same character
 * boundary. The folder test changes the process environment, so every case runs inside an EnvScope
 * that restores it before the next case begins.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <optional>
#include <string>

#include "rtl/TextRules.h"
#include "rtl/UserFolder.h"

using namespace qev;

namespace {

TEST(TextRules, CutsNeverSplitACharacter) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string cut;
    };
    // The limit counts bytes, not characters. Two three-byte characters cut at 5 leave one,
    // because only two bytes of the second would fit; a four-byte character cut at 3 leaves
    // nothing.
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\xA9", 2, "a"},  // the two-byte character does not fit
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"\xF0\x9F\x99\x82x", 3, ""},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutUtf8(c.text, c.limit), c.cut) << c.text << " / " << c.limit;
        char buffer[8];
        std::memset(buffer, 'Z', sizeof buffer);
        // The buffer size includes the terminator, hence limit + 1. For "abc" with limit 2 the
        // size is 3: "ab" and the terminator fill bytes 0 to 2, and byte 3 must still be "Z".
        CopyToBuffer(buffer, c.limit + 1, c.text);
        EXPECT_EQ(std::string(buffer), c.cut) << c.text << " / " << c.limit;
        if (c.limit + 1 < sizeof buffer)
            EXPECT_EQ(buffer[c.limit + 1], 'Z') << "wrote past the size";
    }
    CopyToBuffer(nullptr, 4, "x");  // left alone, no crash
}

TEST(TextRules, CaseIsFoldedForAsciiLettersOnly) {
    EXPECT_TRUE(SameTextNoCase("Plenorin.INS", "plenorin.ins"));
    EXPECT_FALSE(SameTextNoCase("\xC3\xA9", "\xC3\x89"));  // é and É stay different
    EXPECT_FALSE(SameTextNoCase("[", "{"));                // bytes 32 apart but not letters
    EXPECT_LT(CompareTextNoCase("abc", "ABD"), 0);
    EXPECT_EQ(CompareTextNoCase("ABC", "abc"), 0);
    // When one text is the beginning of the other, the shorter one sorts first.
    EXPECT_LT(CompareTextNoCase("ab", "ABC"), 0);
    // Letters fold to lower case, so "_" sorts before them.
    EXPECT_TRUE(LessTextNoCase("_x", "Alpha"));
    // Equal texts are not less than each other in either order, as a sorted container's comparison
    // requires.
    EXPECT_FALSE(LessTextNoCase("alpha", "ALPHA"));
    EXPECT_TRUE(StartsWithNoCase("FileSystem_Host.so", "filesystem_"));
    EXPECT_TRUE(EndsWithNoCase("QEV.Ins", ".INS"));
    // A text shorter than the ending simply does not match.
    EXPECT_FALSE(EndsWithNoCase("s", ".INS"));
    EXPECT_TRUE(ContainsNoCase("Driver={x}", "DRIVER="));
    // Trimming removes control characters such as \x01 as well as blanks, but leaves the blank
    // inside the text.
    EXPECT_EQ(TrimText(" \t\r\nab c\x01 "), "ab c");
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvScope {
public:
    // Passing nullopt unsets the variable, which is different from setting it to an empty text.
    // The old value is copied before the change because the pointer from getenv may not survive
    // setenv.
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        // Restores in reverse order, so a variable set twice ends with the value it had before the
        // first change.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolder, OneRuleDecidesTheUsersFolder) {
    const passwd* pw = getpwuid(getuid());
    // The password database gives the expected folder when HOME is missing or relative. It is
    // copied at once, since later lookups may overwrite the record.
    const std::string dbHome = pw && pw->pw_dir ? pw->pw_dir : "";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/Korbant"},
        {"/cfg/", "/home/u", "/cfg/Korbant"},
        {"relative/cfg", "/home/u", "/home/u/.config/Korbant"},  // a relative one is ignored
        {"", "/home/u", "/home/u/.config/Korbant"},
        {std::nullopt, "/home/u/", "/home/u/.config/Korbant"},
        {std::nullopt, "relative-home", dbHome + "/.config/Korbant"},
        {std::nullopt, std::nullopt, dbHome + "/.config/Korbant"},
    };
    for (const auto& c : cases) {
        // Created inside the loop so that its destructor runs after each case, including one left
        // through continue.
        EnvScope env;
        env.Set("XDG_CONFIG_HOME", c.xdg);
        env.Set("HOME", c.home);
        // Without a home in the database only the cases whose result comes from the variables can
        // be checked.
        if (dbHome.empty() && c.expected.rfind("/home/", 0) != 0 &&
            c.expected.rfind("/cfg", 0) != 0)
            continue;  // no password-database home on this machine
        EXPECT_EQ(UserDataFolder(), c.expected)
            << c.xdg.value_or("(unset)") << " | " << c.home.value_or("(unset)");
    }
}

}  // namespace
