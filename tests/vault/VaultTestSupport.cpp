/*
 * Gives the vault tests throwaway databases and short helpers for working on them through the file
 * system interface. A FreshDatabase makes either a file in its own temporary folder or a clone of
 * a template database on the test cluster, and Open puts a file system on it. The text helpers
 * move content through MemoryStream, which stands in for a host's stream and keeps the bytes in
 * memory. The settings source and the program folder are process-wide, so building a FreshDatabase
 * also affects code outside it.
 */
#include "VaultTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "plugins/vault/engine/DBEngine_OE.h"
#include "support/SampleDesignText.h"
#include "plugins/vault/engine/VaultSettings.h"

namespace vaulttest {

using namespace qev;

TempFolder::TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "qev-vault.XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and path_ is taken only afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

// Entries cannot be removed from a folder its owner may not write to, so the owner's rights are
// added back first. Both calls report through ec, because a destructor must not throw.
TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void UseBuiltTemplate() { SetProgramFolder(QEV_BIN_DIR); }

// The environment variable takes precedence over the compiled-in state folder. If the socket file
// is missing, the result is an empty string, which FreshDatabase turns into an exception.
std::string ServerSocketFolder() {
    const char* state = std::getenv("QEV_PG_STATE");
    if (!state) state = VAULT_PG_STATE;
    std::ifstream in(std::string(state) + "/socket");
    std::string folder;
    std::getline(in, folder);
    return folder;
}

// Replaces the source for the whole process and leaves it in place; fields other than the driver
// keep the defaults of VaultSettings.
void UsePostgreSqlServerDriver() {
    SetVaultSettingsSource([] {
        VaultSettings s;
        s.ServerDriver = "PostgreSQL Unicode";
        return s;
    });
}

namespace {

// A statement on the cluster's maintenance database (CREATE/DROP DATABASE run outside a transaction).
void ServerAdmin(const std::string& sql) {
    TOEMsSQLConnection admin("", ServerSocketFolder() + "\\postgres", "");
    if (!admin.Connect())
        throw std::runtime_error("cannot reach the test cluster: " + admin.LastError());
    auto q = admin.CreateQuery();
    q->SQL = sql;
    q->Prepare();
    q->ExecSQL();
}

}  // namespace

FreshDatabase::FreshDatabase(Backend backend) : backend_(backend) {
    UseBuiltTemplate();
    if (backend == Backend::File) {
        databasePath_ = folder_.File("Test.DDB");
        if (!CreateDatabaseFile(databasePath_))
            throw std::runtime_error("cannot create " + databasePath_);
    } else {
        UsePostgreSqlServerDriver();
        if (ServerSocketFolder().empty())
            throw std::runtime_error("no test cluster (QEV_PG_STATE)");
        // The process id keeps parallel test programs apart and the counter separates databases
        // within one, giving names such as qev_t4711_0. Lower-case letters, digits and underscores
        // need no quoting in the SQL.
        static std::atomic<int> counter{0};
        serverDatabase_ = "qev_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        ServerAdmin("CREATE DATABASE " + serverDatabase_ + " TEMPLATE qev_test");
        databasePath_ = "MSSQL:\\" + ServerSocketFolder() + "\\" + serverDatabase_;
    }
    connectionString_ = "DDBFS>" + databasePath_;
}

FreshDatabase::~FreshDatabase() {
    if (backend_ == Backend::Server && !serverDatabase_.empty()) {
        try {
            // IF EXISTS covers a test that has already dropped its database, and FORCE covers
            // connections still open. Exceptions are swallowed because this runs in a destructor.
            ServerAdmin("DROP DATABASE IF EXISTS " + serverDatabase_ + " WITH (FORCE)");
        } catch (...) {}
    }
}

ComPtr<TDDBFileSystem> FreshDatabase::Open() const {
    auto* fs = new TDDBFileSystem(connectionString_);
    return ComPtr<TDDBFileSystem>(fs);
}

// Runs on a connection of its own, so a test can change rows beside a file system that is already
// open.
void FreshDatabase::Exec(const std::string& sql) const {
    auto connection = CreateDBEConnection(databasePath_);
    if (!connection) throw std::runtime_error("cannot connect to " + databasePath_);
    auto q = connection->CreateQuery();
    q->SQL = sql;
    q->Prepare();
    q->ExecSQL();
}

HResult MemoryStream::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (iid == IID_IInterface || iid == IID_IVFSStream) {
        *obj = static_cast<IVFSStream*>(this);
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

HResult MemoryStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept {
    // The inner min stops the subtraction from wrapping when the position is past the end. With 10
    // bytes, position 8 and count 5 give 2, and position 12 gives 0. A short read still returns
    // success, so the caller must look at the count.
    const std::size_t n =
        std::min<std::size_t>(count, bytes_.size() - std::min(pos_, bytes_.size()));
    if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    if (read) *read = static_cast<std::uint32_t>(n);
    return S_OK_;
}

HResult MemoryStream::Write(const void* buffer, std::uint32_t count,
                            std::uint32_t* written) noexcept {
    // Writing past the end first fills the gap with zeros: 10 bytes, position 12 and count 3 give
    // 15 bytes, with bytes 10 and 11 zero.
    if (pos_ + count > bytes_.size()) bytes_.resize(pos_ + count);
    if (count) std::memcpy(bytes_.data() + pos_, buffer, count);
    pos_ += count;
    if (written) *written = count;
    return S_OK_;
}

HResult MemoryStream::Seek(std::int64_t offset, std::int32_t origin,
                           std::uint64_t* newPosition) noexcept {
    const std::int64_t base = origin == kVfsSeekSet   ? 0
                              : origin == kVfsSeekCur ? static_cast<std::int64_t>(pos_)
                                                      : static_cast<std::int64_t>(bytes_.size());
    // A target before the start is refused and the position stays as it was. A target past the end
    // is accepted, which Read and Write allow for.
    if (base + offset < 0) return -1;
    pos_ = static_cast<std::size_t>(base + offset);
    if (newPosition) *newPosition = pos_;
    return S_OK_;
}

HResult MemoryStream::SetSize(std::uint64_t size) noexcept {
    bytes_.resize(size);
    // Shrinking pulls the position back to the new end; growing leaves it alone.
    pos_ = std::min<std::size_t>(pos_, size);
    return S_OK_;
}

HResult MemoryStream::CopyTo(IVFSStream* dest, std::uint64_t count, std::uint64_t* read,
                             std::uint64_t* written) noexcept {
    const std::size_t n =
        std::min<std::size_t>(count, bytes_.size() - std::min(pos_, bytes_.size()));
    std::uint32_t w = 0;
    dest->Write(bytes_.data() + pos_, static_cast<std::uint32_t>(n), &w);
    pos_ += n;
    if (read) *read = n;
    if (written) *written = w;
    return S_OK_;
}

bool WriteText(IVirtualFileSystem& fs, const std::string& path, const std::string& text) {
    MemoryStream source(text);
    return fs.WriteFile(path.c_str(), &source) != 0;
}

std::string ReadText(IVirtualFileSystem& fs, const std::string& path) {
    MemoryStream dest;
    // The marker keeps a failed read distinct from an empty file, which returns an empty string.
    if (!fs.ReadFile(path.c_str(), &dest)) return "<fail>";
    return dest.Text();
}

bool MakeItem(IVirtualFileSystem& fs, const std::string& path, const std::string& editorName) {
    TVFSFileInfo info{};
    info.Attributes = editorName == "Folder" ? kVfsAttrFolder : 0;
    VfsSetString(info.EditorName, editorName);
    return fs.CreateFile(path.c_str(), &info) != 0;
}

TVFSFileInfo Info(IVirtualFileSystem& fs, const std::string& path, std::uint32_t mask) {
    // Starting from zero means that fields the call leaves alone read as zero. Its result is not
    // passed on.
    TVFSFileInfo info{};
    fs.GetFileInfo(path.c_str(), &info, mask, 0);
    return info;
}

std::vector<std::string> List(IVirtualFileSystem& fs, const std::string& pattern) {
    std::vector<std::string> names;
    TVFS_SearchRec rec{};
    for (int r = fs.FindFirst(pattern.c_str(), 0, &rec); r == 0; r = fs.FindNext(&rec))
        names.emplace_back(VfsGetString(rec.Info.Name));
    // The search must be closed before its reference is released, since the release may be the
    // last one. A null FileSystem means there is nothing to close.
    if (rec.FileSystem) {
        fs.FindClose(&rec);
        rec.FileSystem->Release();
    }
    return names;
}

// Tests rebuild the expected text from the same size and seed instead of storing it, so equal
// arguments must give equal text.
std::string SampleText(std::size_t size, unsigned seed) {
    return qevtest::SampleDesignText(size, seed);
}

}  // namespace vaulttest
