/*
 * Checks the text format of tools layouts and the merging of several layout files at startup.
 * Layouts are written, read back and compared byte by byte or field by field, using fixture files
 * and files made in temporary folders. Read errors become questions to the user, which a scripted
 * prompt object answers and counts, so a test can tell a clean read from one that was repaired or
 * cancelled. The startup tests build a user and a system folder and check which files are merged,
 * in what order, and what the first and the last of them decide.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "LayoutTestSupport.h"
#include "gui/model/layout/StartupLayouts.h"
#include "gui/model/layout/TLTFile.h"
#include "platform/files/AtomicFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

using namespace qev;
using qevtest::Fixture;
using qevtest::ScriptedPrompts;

namespace {

// A failed read is reported with the path, but the test goes on with whatever was read.
std::string Bytes(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(path, s)) << path;
    return s;
}

// Binary mode keeps the line ends exactly as the text gives them, on every platform.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Tlt(const std::string& name) { return Fixture("tlt/" + name); }

}  // namespace

TEST(ToolsLayoutFile, DefaultLayoutWritesOnlyThePlacement) {
    TToolsLayout l;
    // A layout without frames or bars still writes its placement, with these defaults; other tests
    // rely on them when a file leaves a value out.
    EXPECT_EQ(ToolsLayoutText(l),
              "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=True\r\n    FormMaximizedTop=-1\r\n"
              "    FormMaximizedLeft=-1\r\n    FormNormalTop=20\r\n    FormNormalLeft=20\r\n"
              "    FormNormalBottom=850\r\n    FormNormalRight=1000\r\n  End\r\nEnd\r\n");
}

TEST(ToolsLayoutFile, SaveLoadSaveGivesTheSameBytes) {
    QTemporaryDir dir;
    const std::string first = dir.filePath("first.TLT").toStdString();
    const std::string second = dir.filePath("second.TLT").toStdString();
    // Not passed to the reader, yet it must exist before the read for its questions to be answered
    // and counted here.
    ScriptedPrompts prompts;

    auto example = ReadToolsLayoutFile(Tlt("example.TLT"));
    ASSERT_NE(example, nullptr);
    EXPECT_TRUE(prompts.Calls().empty());
    EXPECT_FALSE(example->PlacementSet);
    ASSERT_TRUE(WriteToolsLayoutFile(*example, first));
    // The fixture has to be in exactly the form the writer produces, so it cannot be reformatted
    // by hand.
    EXPECT_EQ(Bytes(first), Bytes(Tlt("example.TLT")));

    auto back = ReadToolsLayoutFile(first);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(qevtest::SameLayout(*back, *example));
    ASSERT_TRUE(WriteToolsLayoutFile(*back, second));
    EXPECT_EQ(Bytes(second), Bytes(first));
    // The apostrophe has to survive the quotes that the writer puts around a text.
    EXPECT_EQ(back->Frame(0)->Panel(1)->PanelName, "It's a panel");
    EXPECT_EQ(back->Frame(0)->GetActivePanel("plandoc"), "It's a panel");
}

TEST(ToolsLayoutFile, TextsThatAreNotPlainWordsReadBack) {
    // Each would end a line early, split at "=", turn into a keyword or a number when written
    // bare.
    const std::string texts[] = {"C:\\Program Files\\x.bmp",
                                 "End",
                                 "Ctrl+=",
                                 "5",
                                 "-",
                                 "'quoted'",
                                 "True",
                                 "Shift+End",
                                 "ToolsLayout",
                                 "=",
                                 "  padded"};
    // The text goes into each place that takes free text, as a name, a bitmap, a hotkey, both
    // halves of an active panel entry and a bar, since each is written on its own.
    for (const std::string& text : texts) {
        TToolsLayout l;
        TPanelFrameLayout& f = l.AddFrameLayout();
        auto p = std::make_unique<TPanelLayout>();
        p->PanelName = text;
        p->PanelBitmap = text;
        p->PanelHotkey = text;
        f.AddPanel(std::move(p));
        f.SetActivePanel(text, text);
        l.FindOrAddBarLayout(text).BarHotkey = text;

        ScriptedPrompts prompts;
        // Yes means cancel, so a text that upsets the reader both asks a question and loses part
        // of the layout.
        prompts.SetDefaultAnswer(mrYes);
        auto back = ReadToolsLayoutText("t.TLT", ToolsLayoutText(l));
        EXPECT_TRUE(prompts.Calls().empty()) << text;
        EXPECT_TRUE(qevtest::SameLayout(*back, l)) << text;
    }
}

TEST(ToolsLayoutFile, OlderFilesReadInAnyCaseWithBareTextsAndIgnoredKeys) {
    ScriptedPrompts prompts;
    auto l = ReadToolsLayoutFile(Tlt("older-writer.TLT"));
    ASSERT_NE(l, nullptr);
    // Keys that are no longer used are passed over without a question.
    EXPECT_TRUE(prompts.Calls().empty());
    ASSERT_EQ(l->FrameCount(), 1);
    EXPECT_EQ(l->Frame(0)->FrameState, fsFloating);
    const TPanelLayout& p = *l->Frame(0)->Panel(0);
    EXPECT_EQ(p.PanelName, "Gr\u00fcn");  // Windows-1252 text
    EXPECT_EQ(p.PanelHotkey, "Ctrl+F5");
    EXPECT_EQ(p.PanelBitmap, "panel.bmp");
    // Only the vertical permission was named: it may dock at Top and Bottom only.
    EXPECT_TRUE(PanelCanDockAtSite(p, dsTop));
    EXPECT_FALSE(PanelCanDockAtSite(p, dsLeft));
    ASSERT_EQ(l->BarCount(), 1);
    EXPECT_EQ(l->Bar(0)->BarState, bsFloating);
    // The dock site is kept although the bar floats.
    EXPECT_EQ(l->Bar(0)->BarDockSite, dsBottom);
    EXPECT_EQ(l->Bar(0)->BarHotkey, "F7");
}

TEST(ToolsLayoutFile, ATruncatedFileAsksOnceAndKeepsWhatWasComplete) {
    struct Case {
        const char* file;
        int answer;
    };
    // Both answers must give the same result, because nothing is left to read after the end of the
    // file.
    for (const Case& c :
         {Case{"truncated-in-frame.TLT", mrNo}, Case{"truncated-in-frame.TLT", mrYes}}) {
        ScriptedPrompts prompts;
        prompts.SetDefaultAnswer(c.answer);
        auto l = ReadToolsLayoutFile(Tlt(c.file));
        ASSERT_NE(l, nullptr);
        // The end comes inside nested blocks, but is reported once and not again for each block
        // left open.
        ASSERT_EQ(prompts.Calls().size(), 1u) << c.answer;
        EXPECT_NE(prompts.Last().text.find(
                      "Error reading truncated-in-frame.TLT at line 20: unexpected end of file."),
                  std::string::npos)
            << prompts.Last().text;
        EXPECT_NE(prompts.Last().text.find("Cancel loading this file?"), std::string::npos);
        ASSERT_EQ(l->BarCount(), 1);
        EXPECT_EQ(l->Bar(0)->BarDockRow, 1);
        ASSERT_EQ(l->FrameCount(), 1);  // the open frame is dropped
        EXPECT_EQ(l->Frame(0)->FrameState, fsUnpinned);
        EXPECT_FALSE(l->Placement.FormMaximized);
        EXPECT_EQ(l->Placement.FormNormalLeft, 60);
    }
    ScriptedPrompts prompts;
    prompts.SetDefaultAnswer(mrNo);
    auto form = ReadToolsLayoutFile(Tlt("truncated-in-form.TLT"));
    EXPECT_EQ(prompts.Calls().size(), 1u);
    // Unlike an open frame, an open form block keeps the values read so far; the left edge was not
    // reached and stays at its default of 20.
    EXPECT_EQ(form->Placement.FormNormalTop, 40);
    EXPECT_EQ(form->Placement.FormNormalLeft, 20);
}

TEST(ToolsLayoutFile, ErrorsAreReportedAndReadingGoesOnUnlessCancelled) {
    {
        // The question is whether to cancel, so No means to read on. The answers are used in
        // order, one for each expected error.
        ScriptedPrompts prompts({mrNo});
        auto l = ReadToolsLayoutFile(Tlt("wrong-first-token.TLT"));
        ASSERT_EQ(prompts.Calls().size(), 1u);
        EXPECT_NE(prompts.Last().text.find("unexpected token \"Layout\""), std::string::npos)
            << prompts.Last().text;
        ASSERT_EQ(l->BarCount(), 1);
        EXPECT_EQ(l->Bar(0)->BarName, "Kept");
    }
    {
        ScriptedPrompts prompts({mrNo, mrNo});
        auto l = ReadToolsLayoutFile(Tlt("bad-values.TLT"));
        ASSERT_EQ(prompts.Calls().size(), 2u);
        EXPECT_NE(prompts.Calls()[0].text.find("line 6: unterminated string"), std::string::npos);
        EXPECT_NE(prompts.Calls()[1].text.find("line 11: unexpected token \"x\""),
                  std::string::npos);
        // Neither error costs a bar: what was read around the faulty spot stays, such as the dock
        // row of 3 in the second one.
        ASSERT_EQ(l->BarCount(), 3);
        EXPECT_EQ(l->Bar(1)->BarName, "Unterminated");
        EXPECT_EQ(l->Bar(1)->BarDockRow, 3);
        EXPECT_EQ(l->Bar(2)->BarDockRow, 0);
    }
    {
        // Cancelled at the first error: the bar being read is dropped.
        ScriptedPrompts prompts({mrYes});
        auto l = ReadToolsLayoutFile(Tlt("bad-values.TLT"));
        EXPECT_EQ(prompts.Calls().size(), 1u);
        // The bar completed before the error stays.
        ASSERT_EQ(l->BarCount(), 1);
        EXPECT_EQ(l->Bar(0)->BarName, "Good");
    }
}

TEST(ToolsLayoutFile, MissingFilesGiveNothing) {
    QTemporaryDir dir;
    const std::string missing = dir.filePath("none.TLT").toStdString();
    // A file that is not there is no error: a null pointer, and no empty layout that could be
    // taken for a real one.
    EXPECT_EQ(ReadToolsLayoutFile(missing), nullptr);
    TToolsLayout l;
    MergeToolsLayoutFile(missing, l);
    // The first file merged settles the placement, so a missing one must not count as merged, or
    // the next file's placement would be ignored.
    EXPECT_FALSE(l.PlacementSet);
    EXPECT_EQ(l.FrameCount() + l.BarCount(), 0);
}

TEST(ToolsLayoutFile, AFailedWriteLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("UserTools.TLT").toStdString();
    Put(path, "old");
    auto l = ReadToolsLayoutFile(Tlt("example.TLT"));
    // Makes the write break off after 100 bytes, when part of the new text is already out.
    SetAtomicWriteFailureAfterBytesForTesting(100);
    EXPECT_FALSE(WriteToolsLayoutFile(*l, path));
    // The setting is global and would make writes in later tests fail too, so it is switched off
    // before anything is checked.
    SetAtomicWriteFailureAfterBytesForTesting(-1);
    EXPECT_EQ(Bytes(path), "old");
    // Nothing half written may stay beside the old file either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"UserTools.TLT"});

    // The folder is not created on the way; the write simply fails.
    EXPECT_FALSE(WriteToolsLayoutFile(*l, dir.filePath("no/such/folder/x.TLT").toStdString()));
}

TEST(StartupLayouts, OnlyAUserFileReadWholeCountsAsWhole) {
    // Any read error makes the user's file count as not whole, even if all its bars could be kept.
    // No file at all counts as whole, since nothing can be lost.
    const struct {
        const char* fixture;  // copied as the user's file; nullptr: none
        bool whole;
    } cases[] = {{"example.TLT", true},
                 {"older-writer.TLT", true},
                 {"truncated-in-frame.TLT", false},
                 {"truncated-in-form.TLT", false},
                 {"bad-values.TLT", false},
                 {"wrong-first-token.TLT", false},
                 {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "none");
        QTemporaryDir user, system;
        if (c.fixture)
            std::filesystem::copy_file(Tlt(c.fixture),
                                       user.filePath("UserTools.TLT").toStdString());
        // A damaged file of the installation says nothing about the user's.
        Put(system.filePath("QEV.TLT").toStdString(), "ToolsLayout\r\n  BarLayout\r\n");
        ScriptedPrompts prompts;
        prompts.SetDefaultAnswer(mrNo);
        // Starts as the opposite of what is expected, so the check fails if the call leaves it
        // untouched.
        bool whole = !c.whole;
        (void)LoadStartupLayout(user.path().toStdString(), system.path().toStdString(), &prompts,
                                nullptr, &whole);
        EXPECT_EQ(whole, c.whole);
    }
}

TEST(StartupLayouts, UserThenSystemThenEverySystemLayoutSortedIgnoringCase) {
    QTemporaryDir user, system;
    const std::string u = user.path().toStdString(), s = system.path().toStdString();
    auto bar = [](const std::string& name, const std::string& hotkey) {
        return "ToolsLayout\r\n  BarLayout\r\n    BarName='" + name + "'\r\n    BarHotkey='" +
               hotkey + "'\r\n  End\r\nEnd\r\n";
    };
    Put(s + "/qev.tlt", bar("Main", "F1"));
    Put(s + "/b.TLT", bar("Main", "F3"));
    Put(s + "/A.tlt", bar("Main", "F2"));
    Put(s + "/notes.txt", "x");
    // The system file comes first and then again in its sorted place. It is found although its
    // name is in lower case here, and the text file is left out.
    EXPECT_EQ(StartupLayoutFiles(u, s), (std::vector<std::string>{s + "/qev.tlt", s + "/A.tlt",
                                                                  s + "/b.TLT", s + "/qev.tlt"}));

    // The last file merged gives the hotkey of a bar already known.
    auto l = LoadStartupLayout(u, s);
    ASSERT_EQ(l->BarCount(), 1);
    // The hotkeys arrive as F1, F2, F3 and F1; without the second merge of the system file the
    // result would be F3.
    EXPECT_EQ(l->Bar(0)->BarHotkey, "F1");
}

TEST(StartupLayouts, ThePlacementComesFromTheFirstFileMerged) {
    QTemporaryDir user, system;
    const std::string u = user.path().toStdString(), s = system.path().toStdString();
    // Both values differ from the defaults, which are maximized and 20, so they can only come from
    // this file.
    Put(s + "/QEV.TLT",
        "ToolsLayout\r\n  FormLayout\r\n    FormMaximized=False\r\n    FormNormalLeft=300\r\n  "
        "End\r\nEnd\r\n");

    auto fromSystem = LoadStartupLayout(u, s);
    EXPECT_FALSE(fromSystem->Placement.FormMaximized);
    EXPECT_EQ(fromSystem->Placement.FormNormalLeft, 300);

    // A user layout without a FormLayout block gives the default placement.
    Put(u + "/UserTools.TLT", "ToolsLayout\r\nEnd\r\n");
    auto fromUser = LoadStartupLayout(u, s);
    // The user's file is merged first and settles the placement even without naming one, so the
    // 300 of the system file no longer gets in.
    EXPECT_TRUE(fromUser->PlacementSet);
    EXPECT_EQ(fromUser->Placement, TFormLayout{});
}

TEST(StartupLayouts, TheShippedSystemLayoutReadsWithoutErrors) {
    ScriptedPrompts prompts;
    // The source folder comes from the build, so this reads the real file of the source tree and
    // not a fixture.
    auto l = ReadToolsLayoutFile(std::string(QEV_SOURCE_DIR) + "/System/files/QEV.TLT");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(prompts.Calls().empty());
    EXPECT_NE(l->BarLayoutByName("MNDefaultMenu"), nullptr);
    // The shipped file must keep the writer's exact form, line ends included, so a change made by
    // hand has to match it.
    EXPECT_EQ(ToolsLayoutText(*l), Bytes(std::string(QEV_SOURCE_DIR) + "/System/files/QEV.TLT"));
}
