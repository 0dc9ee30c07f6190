// Writes and then reads N files of 10 KiB of realistic text (default 10,000) three ways in one
// run: on a design-database drive (FileSystem_Vault), on FileSystem_Host in the same folder, and
// with direct SQLite C API calls doing the same compression on a copy of the same template.
// Prints the ratios of the baselines' times to the design database's times.
//   vault_bench [--files=N] [google benchmark flags]
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/vault/engine/DBEngine.h"
#include "support/SampleDesignText.h"
#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

int gFiles = 10000;
constexpr std::size_t kFileSize = 10 * 1024;
std::string gFolder;
std::vector<std::string> gContents;

class Stream final : public IVFSStream {
public:
    explicit Stream(const std::string* source = nullptr) : source_(source) {}
    HResult QueryInterface(const Guid&, void** obj) noexcept override {
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }
    HResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept override {
        const std::size_t n = std::min<std::size_t>(count, source_->size() - pos_);
        std::memcpy(buffer, source_->data() + pos_, n);
        pos_ += n;
        if (read) *read = static_cast<std::uint32_t>(n);
        return S_OK_;
    }
    HResult Write(const void* buffer, std::uint32_t count,
                  std::uint32_t* written) noexcept override {
        if (pos_ + count > bytes_.size()) bytes_.resize(pos_ + count);
        std::memcpy(bytes_.data() + pos_, buffer, count);
        pos_ += count;
        if (written) *written = count;
        return S_OK_;
    }
    HResult Seek(std::int64_t offset, std::int32_t origin,
                 std::uint64_t* newPosition) noexcept override {
        const std::size_t size = source_ ? source_->size() : bytes_.size();
        pos_ = static_cast<std::size_t>((origin == kVfsSeekEnd   ? size
                                         : origin == kVfsSeekCur ? pos_
                                                                 : 0) +
                                        offset);
        if (newPosition) *newPosition = pos_;
        return S_OK_;
    }
    HResult SetSize(std::uint64_t size) noexcept override {
        bytes_.resize(size);
        return S_OK_;
    }
    HResult CopyTo(IVFSStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) noexcept override {
        return -1;
    }
    std::size_t Size() const { return bytes_.size(); }

private:
    const std::string* source_;
    std::string bytes_;
    std::size_t pos_ = 0;
};

IVirtualFileSystem* MakeFileSystem(const char* library, const std::string& connection) {
    void* h = dlopen((std::string(QEV_SYSTEM_DIR) + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) throw std::runtime_error(dlerror());
    auto factory =
        reinterpret_cast<TVirtualFileSystemFactory>(dlsym(h, kVirtualFileSystemFactoryName));
    IVirtualFileSystem* fs = nullptr;
    if (factory) factory(&fs, connection.c_str());
    if (!fs) throw std::runtime_error(std::string("no file system from ") + library);
    return fs;
}

IVirtualFileSystem* gVault = nullptr;
IVirtualFileSystem* gHost = nullptr;

void Fail(benchmark::State& state, const std::string& what) { state.SkipWithError(what.c_str()); }

void WriteAll(benchmark::State& state, IVirtualFileSystem* fs, const std::string& folder) {
    for (auto _ : state) {
        TVFSFileInfo dir{};
        dir.Attributes = kVfsAttrFolder;
        VfsSetString(dir.EditorName, "Folder");
        if (!fs->CreateFile(folder.c_str(), &dir)) return Fail(state, "cannot make " + folder);
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = folder + "\\file" + std::to_string(i) + ".txt";
            TVFSFileInfo info{};
            VfsSetString(info.EditorName, "Text");
            Stream source(&gContents[i]);
            if (!fs->CreateFile(name.c_str(), &info) || !fs->WriteFile(name.c_str(), &source))
                return Fail(state, "write failed: " + name);
        }
    }
}

void ReadAll(benchmark::State& state, IVirtualFileSystem* fs, const std::string& folder) {
    for (auto _ : state) {
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = folder + "\\file" + std::to_string(i) + ".txt";
            Stream dest;
            if (!fs->ReadFile(name.c_str(), &dest) || dest.Size() != gContents[i].size())
                return Fail(state, "read failed: " + name);
        }
    }
}

void BM_VaultWrite(benchmark::State& state) { WriteAll(state, gVault, "Bench:\\Files"); }
void BM_VaultRead(benchmark::State& state) { ReadAll(state, gVault, "Bench:\\Files"); }
void BM_HostWrite(benchmark::State& state) { WriteAll(state, gHost, gFolder + "\\host"); }
void BM_HostRead(benchmark::State& state) { ReadAll(state, gHost, gFolder + "\\host"); }

// The floor: one prepared statement per file, the same compression, the same database settings.
sqlite3* gDirect = nullptr;

void BM_DirectWrite(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(gDirect,
                           "Insert Into Items "
                           "(\"ParentID\",\"Name\",\"Attributes\",\"EditorName\",\"Size\",\"Data\","
                           "\"Modified\") Values (1,?,?,'Text',?,?,?)",
                           -1, &st, nullptr);
        std::vector<unsigned char> packed(compressBound(kFileSize));
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            uLongf n = packed.size();
            compress2(packed.data(), &n, reinterpret_cast<const Bytef*>(gContents[i].data()),
                      gContents[i].size(), 9);
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, 0x200000);
            sqlite3_bind_int(st, 3, static_cast<int>(n));
            sqlite3_bind_blob(st, 4, packed.data(), static_cast<int>(n), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, "2026-01-01 00:00:00.000", -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) return Fail(state, sqlite3_errmsg(gDirect));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
}

// Reading stamps "Accessed" on a writable database, so the floor does too; the bare form (select
// and inflate only) is measured as well.
void DirectRead(benchmark::State& state, bool stampAccessed) {
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_stmt* stamp = nullptr;
        sqlite3_prepare_v2(gDirect,
                           "Select \"ID\",\"Data\" From Items Where \"ParentID\"=1 And \"Name\"=?",
                           -1, &st, nullptr);
        sqlite3_prepare_v2(gDirect, "Update Items Set \"Accessed\"=? Where \"ID\"=?", -1, &stamp,
                           nullptr);
        std::vector<unsigned char> out(kFileSize * 2);
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_ROW) return Fail(state, "missing row");
            uLongf n = out.size();
            const void* blob = sqlite3_column_blob(st, 1);
            if (uncompress(out.data(), &n, static_cast<const Bytef*>(blob),
                           sqlite3_column_bytes(st, 1)) != Z_OK ||
                n != gContents[i].size())
                return Fail(state, "inflate failed");
            const int id = sqlite3_column_int(st, 0);
            sqlite3_reset(st);
            if (stampAccessed) {
                sqlite3_bind_text(stamp, 1, "2026-01-01 00:00:00.000", -1, SQLITE_STATIC);
                sqlite3_bind_int(stamp, 2, id);
                if (sqlite3_step(stamp) != SQLITE_DONE) return Fail(state, sqlite3_errmsg(gDirect));
                sqlite3_reset(stamp);
            }
        }
        sqlite3_finalize(st);
        sqlite3_finalize(stamp);
    }
}

void BM_DirectRead(benchmark::State& state) { DirectRead(state, true); }
void BM_DirectReadBare(benchmark::State& state) { DirectRead(state, false); }

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--files=", 8) == 0) gFiles = std::atoi(argv[i] + 8);
    benchmark::Initialize(&argc, argv);

    char folder[] = "/tmp/qev-vault-bench.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    gFolder = folder;
    for (int i = 0; i < gFiles; ++i)
        gContents.push_back(qevtest::SampleDesignText(kFileSize, static_cast<unsigned>(i)));

    SetProgramFolder(QEV_BIN_DIR);
    const std::string vaultPath = gFolder + "/Bench.DDB";
    const std::string directPath = gFolder + "/Direct.DDB";
    if (!CreateDatabaseFile(vaultPath) || !CreateDatabaseFile(directPath)) return 1;
    gVault = MakeFileSystem("FileSystem_Vault.so", "DDBFS>" + vaultPath);
    gHost = MakeFileSystem("FileSystem_Host.so", "");
    sqlite3_open(directPath.c_str(), &gDirect);
    sqlite3_exec(gDirect, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    using Phase = std::pair<const char*, void (*)(benchmark::State&)>;
    for (const Phase& p :
         {Phase{"vault_write", BM_VaultWrite}, Phase{"vault_read", BM_VaultRead},
          Phase{"host_write", BM_HostWrite}, Phase{"host_read", BM_HostRead},
          Phase{"direct_write", BM_DirectWrite}, Phase{"direct_read", BM_DirectRead},
          Phase{"direct_read_bare", BM_DirectReadBare}}) {
        auto [name, fn] = p;
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto ratio = [&](const char* baseline, const char* ours) {
        const double b = reporter.seconds[baseline], o = reporter.seconds[ours];
        return o > 0 ? b / o : 0.0;
    };
    std::printf(
        "\n%d files of %zu bytes; ratio = baseline time / design-database time (higher is "
        "better)\n",
        gFiles, kFileSize);
    std::printf("read  vs FileSystem_Host : %.2f  (goal >= 1.0)\n",
                ratio("host_read", "vault_read"));
    std::printf("read  vs direct SQLite   : %.2f  (goal >= 0.7; both stamp Accessed)\n",
                ratio("direct_read", "vault_read"));
    std::printf("write vs direct SQLite   : %.2f  (goal >= 0.5)\n",
                ratio("direct_write", "vault_write"));
    std::printf("(read vs direct SQLite without the Accessed stamp: %.2f)\n",
                ratio("direct_read_bare", "vault_read"));

    sqlite3_close(gDirect);
    gVault->Release();
    gHost->Release();
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
    return 0;
}
