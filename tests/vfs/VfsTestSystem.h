// A System folder of its own for each test, holding copies of the test plug-ins (and of the
// real FileSystem_Host) under the file names a test asks for.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include <gtest/gtest.h>

namespace qevtest {

inline std::string TestPlugin(const std::string& tag) {
    return std::string(QEV_TEST_PLUGIN_DIR) + "/FileSystem_Mem" + tag + ".so";
}
inline std::string HostPlugin() { return std::string(QEV_SYSTEM_DIR) + "/FileSystem_Host.so"; }

class TestSystemFolder {
public:
    TestSystemFolder() { EXPECT_TRUE(dir_.isValid()); }
    std::string Path() const { return dir_.path().toStdString(); }
    // Copies the library at source into the folder as fileName.
    void Add(const std::string& source, const std::string& fileName) {
        const QString target = dir_.path() + "/" + QString::fromStdString(fileName);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(source), target))
            << source << " -> " << fileName;
    }
    void AddText(const std::string& fileName, const std::string& text) {
        QFile f(dir_.path() + "/" + QString::fromStdString(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace qevtest
