// Colours as text: names where a colour has one, "$" and eight hex digits otherwise, and the
// texts read back, including the forms that must be refused.
#include <gtest/gtest.h>

#include "rtl/ColorText.h"

namespace {

using qev::TColor;

TEST(ColorText, ColoursBecomeTheirNameOrEightHexDigits) {
    struct Case {
        TColor color;
        const char* text;
    };
    const Case cases[] = {
        {qev::RGB(255, 0, 0), "clRed"},
        {qev::RGB(0, 0, 255), "clBlue"},
        {qev::RGB(128, 0, 0), "clMaroon"},
        {qev::clBlack, "clBlack"},
        {qev::clWhite, "clWhite"},
        {qev::RGB(166, 202, 240), "clSkyBlue"},
        {qev::clBtnFace, "clBtnFace"},
        {qev::clWindowText, "clWindowText"},
        {qev::cl3DDkShadow, "cl3DDkShadow"},
        {qev::clGradientInactiveCaption, "clGradientInactiveCaption"},
        {qev::clNone, "clNone"},
        {qev::clDefault, "clDefault"},
        // Red is the low byte, so it is written last.
        {qev::RGB(1, 2, 3), "$00030201"},
        {qev::RGB(0xAB, 0xCD, 0xEF), "$00EFCDAB"},
        {qev::RGB(254, 0, 0), "$000000FE"},
        // A system colour without a name (index 25) and a value with a stray top byte.
        {qev::SystemColor(25), "$FF000019"},
        {0x01000000u, "$01000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qev::ColorToString(c.color), c.text);
        EXPECT_EQ(qev::StringToColor(c.text), c.color);
    }
}

TEST(ColorText, TextsNameColoursInEveryAcceptedForm) {
    struct Case {
        const char* text;
        TColor color;
    };
    const Case cases[] = {
        {"CLRED", qev::RGB(255, 0, 0)},
        {"clbtnface", qev::clBtnFace},
        {"$FF", qev::RGB(255, 0, 0)},
        {"$ff", qev::RGB(255, 0, 0)},
        {"0x8000", qev::RGB(0, 128, 0)},
        {"0XFF000005", qev::clWindow},
        {"255", qev::RGB(255, 0, 0)},
        {"+16", qev::RGB(16, 0, 0)},
        {"0", qev::clBlack},
        {"2147483647", 0x7FFFFFFFu},
        {"-1", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qev::StringToColor(c.text), c.color);
    }
}

TEST(ColorText, TextsThatNameNoColourGiveNothing) {
    for (const char* text :
         {"", "clRedd", "Red", "$", "0x", "$123456789", "$12G4", "$-1", "12a", " 12", "12 ",
          "2147483648", "-2147483649", "99999999999999999999", "--1", "+-1", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(qev::StringToColor(text), std::nullopt);
    }
}

}  // namespace
