// The lists of history edits kept in the registry: the most recent text first, no text twice,
// at most the limit, and what a hand-edited file holds read back sanely.
#include "platform/registry/TextHistory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/registry/RegistryStore.h"

namespace qev {
namespace {

using List = std::vector<std::string>;

// WithRecentText returns a new list and leaves the given one as it was. Texts are compared
// exactly, including case and leading blanks, unlike section and value names in the registry.
TEST(TextHistory, AUsedTextGoesFirstOnceAndTheOldestFallsOffAtTheLimit) {
    struct Case {
        const char* what;
        List before;
        std::string text;
        List after;
    };
    // Every row runs with a limit of 3. In the repeat row c leaves its old place before going
    // first, so nothing falls off; in the last row four old texts plus e are cut to three, not
    // merely shortened by one.
    const Case cases[] = {
        {"first text", {}, "a", {"a"}},
        {"newer first", {"a"}, "b", {"b", "a"}},
        {"repeat moves up", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"oldest dropped", {"a", "b", "c"}, "d", {"d", "a", "b"}},
        {"empty kept out", {"a", "b"}, "", {"a", "b"}},
        {"blank kept out", {"a", "b"}, " \t", {"a", "b"}},
        {"case differs", {"a", "B"}, "b", {"b", "a", "B"}},
        {"kept as typed", {"a"}, " a", {" a", "a"}},
        {"over limit cut", {"a", "b", "c", "d"}, "e", {"e", "a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WithRecentText(c.before, c.text, 3), c.after) << c.what;
}

TEST(TextHistory, AHandEditedSectionReadsBackWithoutRepeatsBlanksOrOtherTypes) {
    RegistryStore store("unused");
    // SetText fills the store without a file. It succeeds because each line is well formed, even
    // those the history has to skip.
    ASSERT_TRUE(
        store.SetText("[Edits\\Process]\n"
                      "Item0=sz:b\n"
                      "Item1=sz:a\n"
                      "Item2=sz:b\n"
                      "Item3=dword:5\n"
                      "Item4=sz:  \n"
                      "Item6=sz:c\n"
                      "Item9=sz:beyond the limit\n"
                      "[Edits\\Caption]\n"
                      "Item0=sz:other field\n"));
    // Item2 repeats Item0, Item3 has the wrong type and Item4 is blank, so b, a and c remain. The
    // gap at Item5 does not end the reading, but Item9 lies past the limit of 8.
    EXPECT_EQ(ReadTextHistory(store, "edits\\PROCESS", 8), (List{"b", "a", "c"}));
    EXPECT_EQ(ReadTextHistory(store, "Edits\\Missing", 8), List{});
}

TEST(TextHistory, RememberedTextsSurviveTheFileAndLeaveOtherSectionsAlone) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Registry.txt").toStdString();
    {
        RegistryStore store(path);
        // A sibling section with the same value name, and below it the parent section: both would
        // suffer if remembering a text cleared more than its own section.
        store.WriteString("Edits\\Caption", "Item0", "caption");
        store.WriteString("Edits", "Other", "kept");
        // The list grows x, then y x, then z y x; the second x moves up to give x z y. Adding w
        // afterwards pushes out y, leaving w x z.
        for (const char* text : {"x", "y", "z", "x"})
            RememberText(store, "Edits\\Process", text, 3);
        RememberText(store, "Edits\\Process", "w", 3);
        ASSERT_TRUE(store.Save());
    }
    // A second store, so that only what Save wrote can be found.
    RegistryStore back(path);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(ReadTextHistory(back, "Edits\\Process", 3), (List{"w", "x", "z"}));
    // Nothing of the texts that fell off stays behind in the file.
    EXPECT_EQ(back.ValueNames("Edits\\Process"), (List{"Item0", "Item1", "Item2"}));
    EXPECT_EQ(back.ReadString("Edits\\Caption", "Item0"), "caption");
    EXPECT_EQ(back.ReadString("Edits", "Other"), "kept");
}

}  // namespace
}  // namespace qev
