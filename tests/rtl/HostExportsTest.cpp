// This program exports two of the host's names, as the real program does, and loads a plug-in
// that links its own copy of the run-time library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeClient.h"
#include "rtl/RT_API.h"

namespace {
qev::IClient* g_hostClient = nullptr;
}

extern "C" QEV_EXPORT void ClientAPI_GetClientInterface(qev::IClient** out) {
    *out = g_hostClient;
    if (*out) (*out)->AddRef();
}

extern "C" QEV_EXPORT void ClientAPI_ExtractWholeFileNameFromPath(const char* path, char* dest) {
    const char* slash = std::strrchr(path, '\\');
    std::strcpy(dest, slash ? slash + 1 : path);
}

namespace {

using namespace qev;

struct Probe {
    void* handle = nullptr;
    IClient* (*getClient)() = nullptr;
    void (*rebind)() = nullptr;
    void (*wholeFileName)(const char*, char*, std::size_t) = nullptr;

    void Load() {
        handle = dlopen(RTL_TEST_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        getClient = reinterpret_cast<IClient* (*)()>(dlsym(handle, "ProbeGetClient"));
        rebind = reinterpret_cast<void (*)()>(dlsym(handle, "ProbeRebind"));
        wholeFileName = reinterpret_cast<void (*)(const char*, char*, std::size_t)>(
            dlsym(handle, "ProbeWholeFileName"));
        ASSERT_TRUE(getClient && rebind && wholeFileName);
    }
};

TEST(HostExportsBound, APluginSeesTheHostsClientAndHelpers) {
    static qevtest::FakeClient client;
    g_hostClient = &client;
    static Probe probe;  // loaded once; never unloaded
    probe.Load();
    // Loaded after the host's client exists: the plug-in has it at once, in its own global.
    EXPECT_EQ(probe.getClient(), static_cast<IClient*>(&client));
    EXPECT_EQ(GetClient(), nullptr);

    char name[64];
    probe.wholeFileName("C:\\dir\\file.Sketch", name, sizeof name);
    EXPECT_STREQ(name, "file.Sketch");

    // Once the host's client is gone, binding again gives nothing.
    g_hostClient = nullptr;
    probe.rebind();
    EXPECT_EQ(probe.getClient(), nullptr);
    g_hostClient = &client;
    probe.rebind();
    EXPECT_EQ(probe.getClient(), static_cast<IClient*>(&client));
}

TEST(HostExportsBound, TheProgramBindsItsOwnExportsButTakesNoClientAtLoad) {
    EXPECT_NE(GetClientApiEntry("ClientAPI_GetClientInterface"), nullptr);
    EXPECT_EQ(GetClientApiEntry("ClientAPI_FilePathInShort"), nullptr);
    for (std::size_t i = 0; i < kUnexportedClientApiNames; ++i)
        EXPECT_EQ(GetClientApiEntry(kClientApiNames[i]), nullptr) << kClientApiNames[i];
    EXPECT_EQ(ApiExtractWholeFileNameFromPath("a\\b.txt"), "b.txt");
    EXPECT_EQ(ApiFilePathInShort("a\\b.txt"), "");
}

}  // namespace
