// The primary mouse button follows the X server's pointer map, as a desktop sets it for a
// left-handed user, and is the first button without a display that could say otherwise.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "../e2e/QevRun.h"

#ifdef QEV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>
#endif

namespace {

std::string PrimaryButton(const std::string& platform, const std::string& display) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString::fromStdString(platform));
    if (!display.empty()) env.insert("DISPLAY", QString::fromStdString(display));
    probe.setProcessEnvironment(env);
    probe.start(PRIMARY_BUTTON_PROBE, QStringList{});
    if (!probe.waitForFinished(20000)) return "<no answer>";
    return probe.readAllStandardOutput().trimmed().toStdString();
}

#ifdef QEV_HAVE_XCB
// A client of the display that keeps it up: Xvfb resets itself, pointer map included, when its
// last client goes.
class DisplayClient {
public:
    explicit DisplayClient(const std::string& display)
        : c_(xcb_connect(display.c_str(), nullptr)) {}
    ~DisplayClient() { xcb_disconnect(c_); }

    // Sets the pointer map: the logical button each physical button sends; the buttons not
    // named keep their own numbers.
    bool SetPointerMap(std::vector<std::uint8_t> map) {
        if (xcb_connection_has_error(c_)) return false;
        xcb_get_pointer_mapping_reply_t* current =
            xcb_get_pointer_mapping_reply(c_, xcb_get_pointer_mapping(c_), nullptr);
        if (!current) return false;
        const int length = xcb_get_pointer_mapping_map_length(current);
        std::free(current);
        for (int i = static_cast<int>(map.size()); i < length; ++i)
            map.push_back(static_cast<std::uint8_t>(i + 1));
        map.resize(static_cast<std::size_t>(length));
        xcb_set_pointer_mapping_reply_t* set = xcb_set_pointer_mapping_reply(
            c_, xcb_set_pointer_mapping(c_, static_cast<std::uint8_t>(map.size()), map.data()),
            nullptr);
        const bool ok = set && set->status == XCB_MAPPING_STATUS_SUCCESS;
        std::free(set);
        return ok;
    }

private:
    xcb_connection_t* c_;
};

TEST(PrimaryMouseButton, FollowsTheButtonsTheXServerSwapsForTheLeftHand) {
    qevtest::VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    DisplayClient client(display.Name());
    EXPECT_EQ(PrimaryButton("xcb", display.Name()), "1");
    ASSERT_TRUE(client.SetPointerMap({3, 2, 1}));
    EXPECT_EQ(PrimaryButton("xcb", display.Name()), "2");
    // Only the first and third swapped count; another map is no left-handed set-up.
    ASSERT_TRUE(client.SetPointerMap({2, 1, 3}));
    EXPECT_EQ(PrimaryButton("xcb", display.Name()), "1");
    ASSERT_TRUE(client.SetPointerMap({1, 2, 3}));
    EXPECT_EQ(PrimaryButton("xcb", display.Name()), "1");
}
#endif

TEST(PrimaryMouseButton, IsTheFirstWithoutAWindowSystemThatSwapsButtons) {
    EXPECT_EQ(PrimaryButton("offscreen", ""), "1");
}

}  // namespace
