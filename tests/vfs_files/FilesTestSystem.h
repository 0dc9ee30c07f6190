// A session with three kinds of drive: "Docs" (an in-memory file system that ignores case, like a
// design database), "Bad" (writes fail), "NoRead" (reads fail), and the default file system over
// a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "../vfs/VfsTestSystem.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"

namespace qevtest {

class FilesTest : public ::testing::Test {
protected:
    FilesTest() {
        system.Add(TestPlugin("A"), "FileSystem_MemA.so");
        system.Add(QEV_FAULTY_PLUGIN, "FileSystem_Faulty.so");
        system.Add(HostPlugin(), "FileSystem_Host.so");
        session = std::make_unique<qev::TVFSSession>(system.Path());
        std::string name;
        EXPECT_TRUE(qev::VFS_MapVirtualDrive("MEM>docs", "Docs", name));
        EXPECT_TRUE(qev::VFS_MapVirtualDrive("FAULTY>failwrite", "Bad", name));
        EXPECT_TRUE(qev::VFS_MapVirtualDrive("FAULTY>failread", "NoRead", name));
        (void)qev::VFS_IOResult();
        host = QString(tmp.path()).replace('/', '\\').toStdString();
    }

    // The temporary folder's path of file name, for the operating system.
    std::string Os(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }
    // The same in the virtual file system's form.
    std::string Host(const std::string& name) const { return host + "\\" + name; }

    static void Put(const std::string& path, std::string content, const char* editor = "TEXT") {
        (void)qev::VFSCreateFile(path, editor, "");
        qev::ComPtr<qev::IVirtualFileSystem> fs = qev::GetFileSystemForPath(path);
        ASSERT_TRUE(fs) << path;
        qev::TVFSMemoryStream stream(content);
        ASSERT_TRUE(fs->WriteFile(path.c_str(), &stream)) << path;
        (void)qev::VFS_IOResult();
    }
    static std::string Get(const std::string& path) {
        std::string content;
        qev::ComPtr<qev::IVirtualFileSystem> fs = qev::GetFileSystemForPath(path);
        qev::TVFSMemoryStream stream(content);
        if (!fs || !fs->ReadFile(path.c_str(), &stream)) content = "<missing>";
        (void)qev::VFS_IOResult();
        return content;
    }
    static std::string EditorOf(const std::string& path) {
        qev::TVFSFileInfo info{};
        qev::VFS_GetFileAttributesByName(path, info);
        (void)qev::VFS_IOResult();
        return std::string(qev::VfsGetString(info.EditorName));
    }

    TestSystemFolder system;
    std::unique_ptr<qev::TVFSSession> session;
    QTemporaryDir tmp;
    std::string host;
};

}  // namespace qevtest
