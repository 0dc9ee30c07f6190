// The flat exports as a server meets them: bound by name from a loaded library, one-byte
// Booleans, and caller buffers that are never overrun.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../rtl/FakeClient.h"
#include "../vfs/VfsTestSystem.h"
#include "vfs/VFS.h"
#include "vfs/client/VFSAPIFunctions.h"

extern "C" {
// These declarations are written out by hand, so each must match its definition exactly: with C
// linkage the linker compares names alone, and a wrong parameter or return type would go unnoticed
// until the call misbehaves.
void ClientAPI_GetClientInterface(qev::IClient** out);
qev::Bool8 ClientAPI_GetPrefAnimatedPanels();
// The setter takes a whole 32-bit integer although the getter returns one byte, so the value is
// narrowed on the way in.
void ClientAPI_SetPrefAnimatedPanels(std::int32_t value);
std::int32_t ClientAPI_GetPrefHideDelay();
void ClientAPI_SetPrefHideDelay(std::int32_t value);
std::int32_t ClientAPI_GetPrefPopupDelay();
void ClientAPI_SetPrefPopupDelay(std::int32_t value);
std::int32_t ClientAPI_GetPrefAnimationSpeed();
void ClientAPI_SetPrefAnimationSpeed(std::int32_t value);
std::int32_t ClientAPI_GetPrefTransparencyHighest();
void ClientAPI_SetPrefTransparencyHighest(std::int32_t value);
std::int32_t ClientAPI_GetPrefTransparencyLowest();
void ClientAPI_SetPrefTransparencyLowest(std::int32_t value);
std::int32_t ClientAPI_GetPrefTransparencyForce();
void ClientAPI_SetPrefTransparencyForce(std::int32_t value);
void ClientAPI_ExtractWholeFileNameFromPath(const char* path, char* dest);
void ClientAPI_ForceFileNameExtension(const char* fileName, const char* extension, char* dest);
void ClientAPI_GetPCharFromFile(char* buffer, const char* fileName, const char* unused);
void ClientAPI_SetFileFromPChar(const char* text, const char* fileName, const char* unused);
qev::Bool8 ClientAPI_ExistSpecific(const char* fileName);
std::int32_t ClientAPI_RemoveModuleFromMemory(const char* fileName);
}

using namespace qev;

namespace {

class ExportsTest : public ::testing::Test {
protected:
    // Both plug-ins must be in the folder before the session is made from its path. The checks are
    // EXPECT because a constructor cannot use the ASSERT macros, which return from the function.
    ExportsTest() {
        system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
        system.Add(qevtest::HostPlugin(), "FileSystem_Host.so");
        session = std::make_unique<TVFSSession>(system.Path());
        char drive[kVFSAPIBufferSize];
        EXPECT_EQ(VFSAPI_VFS_MapVirtualDrive("MEM>docs", "Docs", drive), 1);
        EXPECT_STREQ(drive, "Docs");
        (void)VFS_IOResult();
    }
    // Declared before the session so that it is destroyed after it: members go in reverse order,
    // and the session is built on this folder's path.
    qevtest::TestSystemFolder system;
    std::unique_ptr<TVFSSession> session;
};

TEST_F(ExportsTest, AServerBindsTheExportsByNameAndDrivesAFile) {
    // RTLD_NOW resolves the library's undefined functions at load, so an export missing under its
    // C name fails here, with dlerror naming it, instead of in the middle of the run.
    void* server = ::dlopen(EXPORTS_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(server, nullptr) << ::dlerror();
    auto run = reinterpret_cast<const char* (*)(const char*, const char*)>(
        ::dlsym(server, "ExportsServerRun"));
    ASSERT_NE(run, nullptr);
    // The server's text has 12 characters, hence "written 12". Copying the file into its own
    // folder cannot reuse its name, so the copy gets the "Copy of" prefix.
    EXPECT_STREQ(
        run("Docs:\\srv.txt", "hello server"),
        "written 12 code 0;read hello server;copy failed 0 as Docs:\\Copy of srv.txt exists 1;");
    char text[64] = {};
    // Reading the copy from the test's side shows that the server worked on this program's session
    // and not on one of its own.
    ClientAPI_GetPCharFromFile(text, "Docs:\\Copy of srv.txt", nullptr);
    EXPECT_STREQ(text, "hello server");
}

TEST_F(ExportsTest, TextResultsNeverPassTheirBuffers) {
    const std::string longName(5000, 'n');
    const std::string longPath = "Docs:\\" + longName;
    struct Case {
        const char* what;
        // The number of bytes the export may use, terminator included; the loop below treats
        // everything past it as forbidden.
        std::size_t capacity;
        std::function<void(char*)> call;
    } cases[] = {
        {"ExpandRelativePath", kVFSAPIBufferSize,
         [&](char* b) { VFSAPI_VFS_ExpandRelativePath("Docs:\\a\\b.txt", longName.c_str(), b); }},
        {"MakePath", kVFSAPIBufferSize,
         [&](char* b) { VFSAPI_VFS_MakePath("Docs", longName.c_str(), "x", b); }},
        {"ExtractFilePath", kVFSAPIBufferSize,
         [&](char* b) { VFSAPI_VFS_ExtractFilePath((longPath + "\\x").c_str(), b); }},
        {"CopyFile", kVFSAPIBufferSize,
         [&](char* b) { VFSAPI_VFS_CopyFile("Docs:\\none", longPath.c_str(), b); }},
        {"ClientAPI whole name", 4096,
         [&](char* b) { ClientAPI_ExtractWholeFileNameFromPath(longPath.c_str(), b); }},
    };
    for (const Case& c : cases) {
        // The 64 bytes past the capacity are guards: an export that writes one byte too many
        // changes a '#' there.
        std::vector<char> buffer(c.capacity + 64, '#');
        c.call(buffer.data());
        // The search stops at the capacity, and a missing terminator ends the test, because strlen
        // on the next lines would otherwise read beyond the buffer.
        const void* end = std::memchr(buffer.data(), '\0', c.capacity);
        ASSERT_NE(end, nullptr) << c.what << " left its text unterminated";
        // Guards against passing by writing little or nothing: with a capacity of 4096 the
        // shortened text must still exceed 2048 characters.
        EXPECT_GT(std::strlen(buffer.data()), c.capacity / 2) << c.what;
        for (std::size_t i = c.capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '#') << c.what << " wrote at " << i;
    }
    (void)VFS_IOResult();
}

TEST_F(ExportsTest, EdgeCasesOfTheVirtualFileSystemExports) {
    char buffer[kVFSAPIBufferSize];
    // The marker tells a buffer left alone from one that was emptied: an unresolvable path leaves
    // it as it was, while a drive index out of range overwrites it with an empty text.
    std::strcpy(buffer, "untouched");
    VFSAPI_VFS_ResolveShortCut("Nowhere:\\x", buffer);
    EXPECT_STREQ(buffer, "untouched");
    // Indexes start at zero, so the count itself is the first one past the end.
    VFSAPI_VFS_GetMappedDriveName(VFSAPI_VFS_GetMappedDriveCount(), buffer);
    EXPECT_STREQ(buffer, "");
    VFSAPI_VFSCreateFile("Docs:\\f.txt", "TEXT", "");
    EXPECT_EQ(VFSAPI_VFS_FileExists("Docs:\\f.txt"), 1);
    EXPECT_EQ(VFSAPI_VFS_FileExists("Docs:\\g.txt"), 0);
    // Answers 1 for a file that was just found missing: the name is judged, not whether the file
    // exists.
    EXPECT_EQ(VFSAPI_VFS_IsVFSFileName("Docs:\\g.txt"), 1);
    EXPECT_EQ(VFSAPI_VFS_DeleteFile("Docs:\\f.txt", 2), 1);
    // RTLD_DEFAULT searches the global symbols of the running program, so this fails as soon as
    // that name is exported.
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "VFSAPI_VFS_ExtractFileOffset"), nullptr);
    (void)VFS_IOResult();
}

TEST_F(ExportsTest, FileVariablesAndStreamsThroughTheExports) {
    TVFSFile f{};
    ASSERT_EQ(VFSAPI_VFSAssignFile(&f, "Docs:\\v.bin"), 1);
    VFSAPI_VFS_Reset(&f);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 2);  // missing
    // The same variable is used again after the failed Reset, without a new assignment; Rewrite
    // creates the file that Reset could not find.
    VFSAPI_VFS_Rewrite(&f, "Bin");
    std::int32_t n = 0;
    VFSAPI_VFSBlockWrite(&f, "abcdef", 6, &n);
    // Six bytes are written, the position goes back to 3 and the rest is cut off, leaving "abc".
    // The position then equals the size, so end of file is reported.
    VFSAPI_VFS_Seek(&f, 3, 0);
    VFSAPI_VFS_Truncate(&f);
    EXPECT_EQ(VFSAPI_VFS_FileSize(&f), 3);
    EXPECT_EQ(VFSAPI_VFS_EOF(&f), 1);
    VFSAPI_VFSCloseFile(&f);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
    EXPECT_EQ(VFSAPI_VFS_FileSizeByName("Docs:\\v.bin"), 3);

    void* stream = VFSAPI_VFS_StreamCreate("Docs:\\v.bin", 0x10002);  // only the low 16 bits count
    // Origin 2 counts from the end, so offset 0 gives 3, the file's size, and the write appends:
    // "abc" becomes "abcXY".
    EXPECT_EQ(VFSAPI_VFS_StreamSeek(stream, 0, 2), 3);
    EXPECT_EQ(VFSAPI_VFS_StreamWrite(stream, "XY", 2), 2);
    VFSAPI_VFS_StreamDestroy(stream);
    char text[16] = {};
    ClientAPI_GetPCharFromFile(text, "Docs:\\v.bin", nullptr);
    EXPECT_STREQ(text, "abcXY");
}

TEST(ClientApiExports, PreferencesChangeInMemoryAndBooleansTakeTheLowByte) {
    ClientAPI_SetPrefHideDelay(77);
    EXPECT_EQ(ClientAPI_GetPrefHideDelay(), 77);
    // 256 is 0x100, whose low byte is 0, so it stores false; 0x1FF and -1 both end in 0xFF and are
    // stored as 1, not as the raw byte.
    struct Case {
        std::int32_t value;
        Bool8 stored;
    } cases[] = {{1, 1}, {256, 0}, {0x1FF, 1}, {-1, 1}, {0, 0}};
    for (const Case& c : cases) {
        ClientAPI_SetPrefAnimatedPanels(c.value);
        EXPECT_EQ(ClientAPI_GetPrefAnimatedPanels(), c.stored) << c.value;
    }
}

// The setters accept what loading accepts (0 to 100) and keep the old value otherwise, so a
// value a server sets is the value the next start reads back.
TEST(ClientApiExports, IntegerPreferencesRefuseWhatLoadingRefuses) {
    const struct {
        const char* name;
        void (*set)(std::int32_t);
        std::int32_t (*get)();
    } prefs[] = {
        {"HideDelay", ClientAPI_SetPrefHideDelay, ClientAPI_GetPrefHideDelay},
        {"PopupDelay", ClientAPI_SetPrefPopupDelay, ClientAPI_GetPrefPopupDelay},
        {"AnimationSpeed", ClientAPI_SetPrefAnimationSpeed, ClientAPI_GetPrefAnimationSpeed},
        {"TransparencyHighest", ClientAPI_SetPrefTransparencyHighest,
         ClientAPI_GetPrefTransparencyHighest},
        {"TransparencyLowest", ClientAPI_SetPrefTransparencyLowest,
         ClientAPI_GetPrefTransparencyLowest},
        {"TransparencyForce", ClientAPI_SetPrefTransparencyForce,
         ClientAPI_GetPrefTransparencyForce},
    };
    // Both limits are inclusive. 256 would pass as 0 if a setter narrowed it to a byte before
    // checking the range.
    const struct {
        std::int32_t value;
        bool stored;
    } values[] = {{0, true},    {100, true},  {-1, false},
                  {101, false}, {256, false}, {INT32_MIN, false}};
    for (const auto& p : prefs) {
        for (const auto& v : values) {
            // A known value in range comes first, so a refusal shows as 42 whatever earlier cases
            // left in these process-wide preferences.
            p.set(42);
            p.set(v.value);
            EXPECT_EQ(p.get(), v.stored ? v.value : 42) << p.name << " " << v.value;
        }
    }
}

TEST(ClientApiExports, ClientInterfaceAndFileHelpers) {
    // Starts as a non-null pointer, never dereferenced, to prove that the export writes null when
    // there is no client.
    IClient* client = reinterpret_cast<IClient*>(1);
    ClientAPI_GetClientInterface(&client);
    EXPECT_EQ(client, nullptr);
    {
        qevtest::FakeClient fake;
        // Declared after the fake client, so the scope ends before the object it points to is
        // destroyed.
        qevtest::ClientScope scope(&fake);
        ClientAPI_GetClientInterface(&client);
        EXPECT_EQ(client, static_cast<IClient*>(&fake));
        // The getter hands out a counted reference that the caller must release; the test for null
        // keeps a failed check above from becoming a crash.
        if (client) client->Release();
    }
    char dest[4096];
    // An empty extension still adds the dot.
    ClientAPI_ForceFileNameExtension("a", "", dest);
    EXPECT_STREQ(dest, "a.");
    EXPECT_EQ(ClientAPI_RemoveModuleFromMemory("libc.so.6"), 0);
    EXPECT_EQ(ClientAPI_ExistSpecific("/nonexistent/file"), 0);
}

}  // namespace
