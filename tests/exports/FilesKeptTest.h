// A session over the built plug-ins, as a server meets it through the VFSAPI_ exports: the
// default file system over a temporary folder and a design database mapped as "Design".
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/files/AtomicFile.h"
#include "vfs/VFS.h"
#include "vfs/client/VFSAPIFunctions.h"

namespace qevtest {

// Gives derived tests a virtual drive "Design" backed by a database file in a temporary folder,
// with short helpers to write, read, copy and move files on it. SetUp starts the session, then
// creates the storage device, then maps the drive. Os, Host, OsText and OsPut deal with the
// temporary folder from the operating system's side, while Put and Get go through file variables
// of the exports. Copy, Move, Import and Export each run one job and pack its flag and resulting
// name into a Job.
class FilesKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping inside SetUp also keeps the test body from running, so no test meets a null
        // session.
        if (!QFile::exists(QString(QEV_SYSTEM_DIR) + "/FileSystem_Vault.so"))
            GTEST_SKIP() << "no design-database plug-in";
        ASSERT_TRUE(tmp.isValid());
        session = std::make_unique<qev::TVFSSession>(QEV_SYSTEM_DIR);
        database = tmp.path().toStdString() + "/Design.DDB";
        // The same text is used to create the device and to map the drive, so both calls must
        // receive it unchanged.
        const std::string cs = "DDBFS>" + database;
        ASSERT_EQ(VFSAPI_VFS_CreateStorageDevice(cs.c_str()), 1);
        char drive[qev::kVFSAPIBufferSize];
        ASSERT_EQ(VFSAPI_VFS_MapVirtualDrive(cs.c_str(), "Design", drive), 1);
        ASSERT_STREQ(drive, "Design");
        (void)VFSAPI_VFS_IOResult();
    }

    // name inside the temporary folder, for the operating system and in the "\" form.
    std::string Os(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }
    std::string Host(const std::string& name) const {
        std::string path = Os(name);
        // For example "/tmp/x/a.txt" becomes "\tmp\x\a.txt"; the folder part is converted along
        // with the name.
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    std::string OsText(const std::string& name) const {
        std::string text;
        return qev::ReadWholeFile(Os(name), text) ? text : "<missing>";
    }
    // Writes a file of the temporary folder, making its folders.
    void OsPut(const std::string& name, const std::string& text) const {
        const QString path = QString::fromStdString(Os(name));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(qev::WriteFileAtomically(Os(name), text)) << name;
    }

    // Writes or reads a whole file of any drive through a file variable of the exports.
    static void Put(const std::string& path, const std::string& text) {
        qev::TVFSFile f{};
        ASSERT_EQ(VFSAPI_VFSAssignFile(&f, path.c_str()), 1);
        VFSAPI_VFS_Rewrite(&f, "TEXT");
        std::int32_t written = 0;
        VFSAPI_VFSBlockWrite(&f, text.data(), static_cast<std::int32_t>(text.size()), &written);
        VFSAPI_VFSCloseFile(&f);
        // Asked once, after the close, so a single check stands for the whole sequence.
        ASSERT_EQ(VFSAPI_VFS_IOResult(), 0) << path;
    }
    static std::string Get(const std::string& path) {
        if (!VFSAPI_VFS_FileExists(path.c_str())) return "<missing>";
        qev::TVFSFile f{};
        (void)VFSAPI_VFSAssignFile(&f, path.c_str());
        VFSAPI_VFS_Reset(&f);
        // The string is sized first because the read fills it in place; an empty file gives an
        // empty string.
        std::string text(static_cast<std::size_t>(VFSAPI_VFS_FileSize(&f)), '\0');
        std::int32_t read = 0;
        VFSAPI_VFSBlockRead(&f, text.data(), static_cast<std::int32_t>(text.size()), &read);
        VFSAPI_VFSCloseFile(&f);
        if (VFSAPI_VFS_IOResult() != 0) return "<unreadable>";
        return text;
    }

    struct Job {
        bool failed;
        std::string newName;
    };
    static Job Copy(const std::string& source, const std::string& folder) {
        // Starts as 7, neither 0 nor 1, so a call that leaves the flag untouched counts as failed
        // (7 != 0).
        qev::Bool8 failed = 7;
        char newName[qev::kVFSAPIBufferSize] = {};
        VFSAPI_VFS_CopyFileEx(source.c_str(), folder.c_str(), &failed, nullptr, 0, newName);
        return {failed != 0, newName};
    }
    static Job Move(const std::string& source, const std::string& folder) {
        qev::Bool8 failed = 7;
        char newName[qev::kVFSAPIBufferSize] = {};
        VFSAPI_VFS_MoveFileEx(source.c_str(), folder.c_str(), &failed, nullptr, 0, newName);
        return {failed != 0, newName};
    }
    static Job Import(const std::string& source, const std::string& folder) {
        qev::Bool8 failed = 7;
        char newName[qev::kVFSAPIBufferSize] = {};
        VFSAPI_VFS_ImportFileEx(source.c_str(), folder.c_str(), &failed, nullptr, 0, 0, 0, newName);
        return {failed != 0, newName};
    }
    // Takes a target file, where the other three jobs take a target folder.
    static Job Export(const std::string& source, const std::string& file) {
        qev::Bool8 failed = 7;
        char newName[qev::kVFSAPIBufferSize] = {};
        VFSAPI_VFS_ExportToFileEx(source.c_str(), file.c_str(), &failed, nullptr, 0, newName);
        return {failed != 0, newName};
    }

    // Declared before session, so it is destroyed after it: the session ends while the folder with
    // its database still exists.
    QTemporaryDir tmp;
    std::unique_ptr<qev::TVFSSession> session;
    std::string database;
};

}  // namespace qevtest
