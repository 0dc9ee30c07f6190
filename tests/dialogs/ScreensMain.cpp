// Test entry for placement across monitors: the offscreen platform with two screens side by
// side, (0, 0, 1280 x 1024) and (1280, 0, 1920 x 1080).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <gtest/gtest.h>

// All variables must be set before QApplication is constructed, because that is when Qt picks its
// platform and reads the screens.
int main(int argc, char** argv) {
    QTemporaryDir dir(QDir::tempPath() + "/qev-screens-XXXXXX");
    const QString config = dir.filePath("screens.json");
    QFile file(config);
    // 2 tells a failed setup apart from failed tests, which give 1.
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024, "dpi": 96, "dpr": 1},
        {"name": "right", "x": 1280, "y": 0, "width": 1920, "height": 1080, "dpi": 96, "dpr": 1}
    ]})");
    // Closing writes out buffered text, so Qt finds the whole file.
    file.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8().constData(), 1);
    // The last argument, 0, keeps a value set by the caller; the others are overwritten.
    setenv("QEV_TEST_MODE", "1", 0);
    setenv("HOME", dir.path().toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8().constData(), 1);
    const QString runtime = dir.filePath("run");
    QDir().mkpath(runtime);
    // Qt expects a runtime folder that only its owner can access.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toUtf8().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
