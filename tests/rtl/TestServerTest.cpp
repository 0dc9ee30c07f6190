// A server built from the interface headers alone, loaded as the host loads servers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "FakeClient.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Param.h"
#include "rtl/abi/ComPtr.h"

namespace {

using namespace qev;

// Member order matters: handle is initialised first because factory is looked up through it. If
// loading fails no symbol lookup follows, so dlerror() in the test still describes the failed
// load.
struct LoadedServer {
    void* handle = dlopen(RTL_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
    ServerFactoryFunc factory =
        handle ? reinterpret_cast<ServerFactoryFunc>(dlsym(handle, "ServerFactory")) : nullptr;
};

TEST(TestServer, TalksThroughTheInterfacesInBothDirections) {
    static LoadedServer server;  // never unloaded while the process lives
    ASSERT_NE(server.handle, nullptr) << dlerror();
    ASSERT_NE(server.factory, nullptr);

    // Declared before the module and launcher pointers, so those are released while the client
    // still exists.
    qevtest::FakeClient client;
    client.mainWindow = 77;
    ComPtr<IServerModule> module;
    server.factory(module.put(), &client);
    ASSERT_TRUE(module);
    EXPECT_STREQ(module->GetModuleName(), "TestServer");

    ComPtr<ICommandLauncher> launcher;
    module->GetCommandLauncher(launcher.put());
    ASSERT_TRUE(launcher);

    // The server calls the client by raw positions 25, 39 and 15.
    char params[1024] = "";
    EXPECT_EQ(launcher->LaunchCommand("CallHost", params, sizeof params, nullptr), 1);
    std::string value;
    ASSERT_TRUE(GetParameter(params, "Started", value));
    // The client's StartServer answers kTrue32, which the server writes out as the signed number
    // -1.
    EXPECT_EQ(value, "-1");
    ASSERT_TRUE(GetParameter(params, "File", value));
    // The server asked for "Other:Go" and the fake client added ".RCS".
    EXPECT_EQ(value, "Other:Go.RCS");
    ASSERT_TRUE(GetParameter(params, "Window", value));
    EXPECT_EQ(value, "77");
    // Of the three calls made by the command only StartServer is logged, so it is the last entry.
    EXPECT_EQ(client.log.back(), "StartServer(Other)");

    // A notification made here is understood there.
    ComPtr<INotification> n(new TDocumentNotification(3, nullptr));
    module->ReceiveNotification(n.get());
    // "Code=3" takes 7 bytes with its terminator, so it fits in 8.
    char small[8] = "";
    EXPECT_EQ(launcher->LaunchCommand("LastNotification", small, sizeof small, nullptr), 1);
    EXPECT_STREQ(small, "Code=3");

    // enabled and checked start as the opposite of what is expected, which proves the server wrote
    // both.
    Bool32 enabled = kTrue32, checked = kFalse32, visible = kFalse32;
    char caption[1024], image[1024];
    launcher->GetCommandState("Any", params, nullptr, &enabled, &checked, &visible, caption, image);
    EXPECT_EQ(enabled, kFalse32);
    EXPECT_EQ(checked, kTrue32);
    EXPECT_STREQ(caption, "From the server");
}

}  // namespace
