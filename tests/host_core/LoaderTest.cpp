// Loading server libraries by path, and idle passes on the event loop.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "platform/idle/IdleDispatcher.h"
#include "platform/loader/DlLibraryLoader.h"

namespace qevtest {
namespace {

TEST(LibraryLoader, LoadsOnlyAbsolutePathsAndTriesDllNamesAsSo) {
    qev::DlLibraryLoader loader;
    const std::string system = QEV_SYSTEM_DIR;
    struct Case {
        std::string path;
        bool loads;
    };
    const Case cases[] = {
        {system + "/TestServer.so", true},
        {system + "/TestServer.DLL", true},  // written for Windows in an install file
        {system + "/Missing.dll", false},
        {"TestServer.so", false},  // never searched along the library path
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error = "stale";
        void* h = loader.Load(c.path, error);
        EXPECT_EQ(h != nullptr, c.loads);
        EXPECT_EQ(error.empty(), c.loads);
        if (h) {
            EXPECT_NE(loader.Symbol(h, "ServerFactory"), nullptr);
            EXPECT_EQ(loader.Symbol(h, "NoSuchEntry"), nullptr);
            loader.Unload(h);
        }
    }
    // Unloading keeps the code mapped: a library loaded again is the same one.
    std::string error;
    void* first = loader.Load(system + "/TestServer.so", error);
    void* entry = loader.Symbol(first, "ServerFactory");
    loader.Unload(first);
    void* again = loader.Load(system + "/TestServer.so", error);
    EXPECT_EQ(loader.Symbol(again, "ServerFactory"), entry);
    loader.Unload(again);
}

TEST(IdleDispatcher, PassesDoNotNestWhenAPassRunsAModalLoop) {
    int depth = 0, deepest = 0, passes = 0;
    qev::IdleDispatcher* self = nullptr;
    qev::IdleDispatcher idle(
        [&] {
            ++passes;
            deepest = std::max(deepest, ++depth);
            if (passes == 1) {
                // A modal dialog: its loop turns and waits many times.
                QEventLoop modal;
                QTimer::singleShot(50, &modal, &QEventLoop::quit);
                modal.exec();
            }
            --depth;
        },
        [&] { return passes < 3; });
    self = &idle;
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(passes, 3);  // re-armed while work was left, without other events
    EXPECT_EQ(self->PassCount(), passes);
}

}  // namespace
}  // namespace qevtest
