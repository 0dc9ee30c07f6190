// The start page: what each link sends, the most-recent links from the workspace server's
// answers, and the watermark's tint.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "controls/icon/XPIcon.h"
#include "gui/widgets/docform/StartPage.h"
#include "rtl/draw/Rt_Draw.h"

using namespace qev;

namespace {

// Tests the start page without any server behind it. The link text and the watermark tint are
// plain functions and are called directly with small inputs. The page itself is built on the
// callbacks that Fake supplies: Fake gives prepared answers and records what the page sends, and
// the tests click links and compare the records. Answers are set before the page is built, or are
// followed by a refresh, because the page shows what it last asked for.
TEST(StartPageRecentLink, TheAnswerLosesItsItemNumberAndFolder) {
    struct Case {
        const char* answer;
        std::optional<std::string> text;
    };
    // From "1 C:\Work\Board\b.Prj" the number and its blank go first, then everything up to the
    // last separator, of either kind, which leaves b.Prj. Blanks inside a file name stay, as in
    // "Main Board.Prj". An empty answer gives no text at all, not the bare prefix.
    const Case cases[] = {
        {"1 C:\\Work\\Board\\b.Prj", "Most recent project - b.Prj"},
        {"2 /home/ann/designs/Main Board.Prj", "Most recent project - Main Board.Prj"},
        {"NoNumber.Prj", "Most recent project - NoNumber.Prj"},
        {"1 Plain.Prj", "Most recent project - Plain.Prj"},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentLinkText("Most recent project - ", c.answer), c.text) << c.answer;
}

// Builds a picture one row high, so pixel (n, 0) is the nth colour of the list, counted from 0.
QImage Picture(std::initializer_list<QRgb> pixels) {
    QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb p : pixels) image.setPixel(x++, 0, p);
    return image;
}

TEST(StartPageWatermark, TheTintScalesEachChannelByWorkspaceOverTheFirstPixel) {
    // Reference (2, 100, 50) to workspace (1, 200, 50): red halves, green doubles, blue stays.
    const QImage tinted = TintToWorkspace(
        Picture({qRgb(2, 100, 50), qRgb(1, 10, 7), qRgb(3, 127, 200), qRgb(5, 200, 0)}),
        RGB(1, 200, 50));
    ASSERT_EQ(tinted.format(), QImage::Format_RGB888);
    // The reference pixel lands exactly on the workspace colour: 2 x 1/2 = 1, 100 x 2 = 200, 50 x
    // 1 = 50.
    EXPECT_EQ(tinted.pixel(0, 0), qRgb(1, 200, 50));
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2; 254 and 400 stop at 255.
    EXPECT_EQ(tinted.pixel(1, 0), qRgb(0, 20, 7));
    // Channel by channel: 3 x 1/2 = 1.5 rounds to 2, 127 x 2 = 254 still fits, and 200 x 1 stays.
    EXPECT_EQ(tinted.pixel(2, 0), qRgb(2, 254, 200));
    EXPECT_EQ(tinted.pixel(3, 0), qRgb(2, 255, 0));
}

// The first pixel is the divisor of each channel's factor, so a black one allows no scaling and
// the picture is kept. A null picture has no first pixel and comes back null.
TEST(StartPageWatermark, ABlackFirstPixelLeavesThePictureAsItIs) {
    const QImage picture = Picture({qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(250, 251, 252)});
    const QImage tinted = TintToWorkspace(picture, RGB(90, 120, 200));
    for (int x = 0; x < picture.width(); ++x) EXPECT_EQ(tinted.pixel(x, 0), picture.pixel(x, 0));
    EXPECT_TRUE(TintToWorkspace(QImage(), RGB(1, 2, 3)).isNull());
}

struct Call {
    std::string process, parameters;
    int size;
    // Lets whole lists of calls be compared at once, including their order and number.
    bool operator==(const Call&) const = default;
};

// The callbacks hold a pointer to this object, so it must not move and has to outlive the page.
// The tests declare it before the page for that reason.
struct Fake {
    std::vector<Call> calls;
    std::vector<std::string> kinds, urls;
    std::string recentDocument, recentProject;
    int queries = 0;
    int depth = 32;
    QImage watermark = Picture({qRgb(100, 100, 100), qRgb(50, 150, 200)});

    StartPageServices Services(int refreshMs = 1000) {
        StartPageServices s;
        s.send = [this](const std::string& p, const std::string& a, int size) {
            calls.push_back({p, a, size});
        };
        s.createDocument = [this](const std::string& kind) { kinds.push_back(kind); };
        s.caption = [this](const std::string& process, const std::string& parameters) {
            // Counting each question lets a test see whether the refresh timer is running.
            ++queries;
            EXPECT_EQ(process, "Plenorin:OpenObject");
            return parameters.find("RecentDocument") != std::string::npos ? recentDocument
                                                                          : recentProject;
        };
        s.openUrl = [this](const std::string& url) { urls.push_back(url); };
        s.watermark = [this] { return watermark; };
        s.screenDepth = [this] { return depth; };
        s.refreshMs = refreshMs;
        return s;
    }
};

void Click(QWidget* w) {
    // A failed ASSERT leaves only this helper. The calling test goes on and then fails at its own
    // checks.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

TEST(StartPageLinks, EachLinkAndItsIconSendTheirProcessCall) {
    struct Case {
        const char* link;
        const char* icon;
        Call call;
    };
    const Case cases[] = {
        {"Label_DoOpen", "Image_DoOpen", {"Plenorin:OpenObject", "", 256}},
        {"Label_SystemInformation", "Image_SystemInformation", {"Client:SetupEDAServers", "", 256}},
        {"Label_Customize", "Image_Customize", {"Client:CustomizeResources", "", 256}},
        {"Label_OnlineHelp",
         "Image_DoOnlineHelp",
         {"Quillar:RunHelpTopic", "FileName=\\Help\\QEVMainPage.chm|Topic=contents", 0}},
        {"Label_BubbleHelp", "Image_BubbleHelp", {"Quillar:BubbleHelp", "", 256}},
        {"Label_RecentProject",
         "Image_MostRecent",
         {"Plenorin:OpenObject", "ObjectKind=RecentProject|Index=1", 0}},
        {"Label_RecentDocument",
         nullptr,
         {"Plenorin:OpenObject", "ObjectKind=RecentDocument|Index=1", 0}},
    };
    Fake fake;
    // Both answers are filled in before the page is built, since an empty one would disable its
    // link and the click would send nothing.
    fake.recentDocument = "1 /d/Sheet.Doc";
    fake.recentProject = "1 /d/Board.Prj";
    TStartPage page(nullptr, fake.Services());
    page.resize(800, 650);
    page.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fake.calls.clear();
        Click(page.Link(c.link));
        if (c.icon) Click(page.Icon(c.icon));
        // Label and icon must send the same call, so two equal entries are expected. The recent
        // document link has no icon and sends one.
        EXPECT_EQ(fake.calls, std::vector<Call>(c.icon ? 2 : 1, c.call));
    }
    EXPECT_TRUE(fake.kinds.empty());
}

TEST(StartPageLinks, NewProjectsAreMadeByKindThenTheProjectsPanelShows) {
    const std::pair<const char*, const char*> cases[] = {
        {"Label_NewProejct_PCB", "PcbProject"},
        {"Label_NewProject_FPGA", "FpgaProject"},
        {"Label_NewProject_LIB", "IntegratedLibrary"},
    };
    Fake fake;
    TStartPage page(nullptr, fake.Services());
    page.resize(800, 650);
    page.show();
    for (const auto& [link, kind] : cases) {
        fake.calls.clear();
        fake.kinds.clear();
        Click(page.Link(link));
        EXPECT_EQ(fake.kinds, std::vector<std::string>{kind});
        EXPECT_EQ(fake.calls,
                  (std::vector<Call>{{"Client:CustomizeResources",
                                      "Action=Show|ObjectKind=Panel|ID=ProjectGroup", 0}}));
    }
    Click(page.Link("Label_LearningGuides"));
    Click(page.Link("Label_KnowledgeBase"));
    // Only the number of addresses and the fact that they differ are checked, so the addresses can
    // change without touching this test.
    ASSERT_EQ(fake.urls.size(), 2u);
    EXPECT_NE(fake.urls[0], fake.urls[1]);
}

TEST(StartPageRecentLinks, AnswersNameTheLinksAndEmptyOnesDisableThem) {
    Fake fake;
    fake.recentProject = "1 /work/Board.Prj";
    TStartPage page(nullptr, fake.Services());
    page.resize(800, 650);
    page.show();
    TStartPageLink* project = page.Link("Label_RecentProject");
    TStartPageLink* document = page.Link("Label_RecentDocument");
    EXPECT_EQ(project->text(), "Most recent project - Board.Prj");
    EXPECT_TRUE(project->isEnabled());
    EXPECT_EQ(document->text(), "");
    EXPECT_FALSE(document->isEnabled());
    EXPECT_TRUE(page.Icon("Image_MostRecent")->isVisible());
    // A disabled link sends nothing.
    Click(document);
    EXPECT_TRUE(fake.calls.empty());

    fake.recentProject.clear();
    // Asks again at once instead of waiting for the 1000 ms timer; until then the page would keep
    // the old text.
    page.RefreshRecentLinks();
    EXPECT_FALSE(project->isEnabled());
    EXPECT_EQ(project->text(), "");
    EXPECT_FALSE(page.Icon("Image_MostRecent")->isVisible());

    // The document link keeps its bottom on the icon's bottom whatever its text.
    fake.recentDocument = "3 /x/Long name of a sheet.Doc";
    page.RefreshRecentLinks();
    // Two links share one icon: the document link keeps to its bottom edge and the project link to
    // its top edge.
    EXPECT_EQ(document->geometry().bottom(), page.Icon("Image_MostRecent")->geometry().bottom());
    EXPECT_EQ(project->geometry().top(), page.Icon("Image_MostRecent")->geometry().top());
}

TEST(StartPageRecentLinks, TheTimerAsksOnlyWhileThePageShows) {
    Fake fake;
    TStartPage page(nullptr, fake.Services(10));
    page.show();
    QTest::qWait(120);
    // At 10 ms per refresh, 120 ms leaves time for about 12 rounds. Asking for more than 4 leaves
    // room for a slow machine.
    EXPECT_GT(fake.queries, 4);
    page.hide();
    // Read after hide(), so any further question in the next 80 ms, about 8 rounds, would show as
    // a difference.
    const int asked = fake.queries;
    QTest::qWait(80);
    EXPECT_EQ(fake.queries, asked);
}

TEST(StartPageWatermark, TrueColourScreensShowTheTintedPictureOthersNone) {
    for (const int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        Fake fake;
        fake.depth = depth;
        TStartPage page(nullptr, fake.Services());
        if (depth < 24) {
            EXPECT_TRUE(page.Bitmap().isNull());
            continue;
        }
        ASSERT_FALSE(page.Bitmap().isNull());
        // The picture's first pixel is the tint's reference, so it must equal the workspace
        // colour. The mask drops the alpha byte from both sides.
        EXPECT_EQ(page.Bitmap().pixel(0, 0) & 0xFFFFFFu,
                  ToQColor(WorkspaceColor()).rgb() & 0xFFFFFFu);
        EXPECT_EQ(page.Color, WorkspaceColor());
    }
}

}  // namespace
