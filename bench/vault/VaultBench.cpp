// Writes and then reads N files of 10 KiB of realistic text (default 10,000) on a design-database
// drive (FileSystem_Vault) and on the baselines, all in one run. Read passes are repeated and
// timed per pass. A read leaves its Accessed stamp waiting for the program's idle time; writing
// the stamps of a pass is timed on its own and shown added to the read as well. Baselines:
//   - FileSystem_Host in the same folder;
//   - direct SQLite C API calls with zlib on a copy of the same template (the same journal mode):
//     reads select and inflate and stamp Accessed one statement each (also shown without the
//     stamp); writes insert the row with its content (also shown as an empty row first and the
//     content after, the two writes a file system makes of a new file);
//   - inflating the stored streams alone, from memory: the work a read cannot avoid;
//   - deflating with zlib and with libdeflate at level 9, to show which one writes.
// Then the peak memory of reading one 100 MB design file, above the memory before the read, and
// for the record the same read benchmark on a PostgreSQL server database against FileSystem_Host
// when a test cluster runs (QEV_PG_STATE, see scripts/pg-cluster.sh).
// Prints each figure as a ratio of the baseline's time to the design database's time.
//   vault_bench [--files=N] [--big-mb=M] [google benchmark flags]
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libdeflate.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/DBEngine.h"
#include "support/SampleDesignText.h"
#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

// Main sets this before it fills gContents and gPacked. The phases index both by file number up to
// this count, so it must not change afterwards.
int gFiles = 10000;
int gBigMegabytes = 100;
// The length of each benchmark text and also of the buffers it is inflated into, so a text may not
// be longer than this.
constexpr std::size_t kFileSize = 10 * 1024;
// A fresh temporary folder that holds both databases, the host files and the child's peak figure.
// It is removed at the end of main.
std::string gFolder;
// Text i is the content of file i in each phase. Streams point straight into these strings, so
// they stay unchanged while phases run.
std::vector<std::string> gContents;
std::vector<std::vector<unsigned char>> gPacked;  // the contents as zlib streams at level 9

// A stream over bytes it owns, or over a source it reads; sized exactly by SetSize.
class Stream final : public IVFSStream {
public:
    // The source is borrowed and must outlive the stream. Read needs a source, while Write fills
    // the stream's own bytes, so one object serves one direction.
    explicit Stream(const std::string* source = nullptr) : source_(source) {}
    HResult QueryInterface(const Guid&, void** obj) noexcept override {
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    // The count is a constant because the streams here live on the stack: a Release from a file
    // system must not delete them.
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }
    HResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept override {
        // A request is cut to what is left: at position 10,000 of 10,240 bytes, asking for 4,096
        // gives 240. At the end the count is 0 and the result still success. The subtraction is
        // unsigned, so the position may not lie past the end.
        const std::size_t n = std::min<std::size_t>(count, source_->size() - pos_);
        std::memcpy(buffer, source_->data() + pos_, n);
        pos_ += n;
        if (read) *read = static_cast<std::uint32_t>(n);
        return S_OK_;
    }
    HResult Write(const void* buffer, std::uint32_t count,
                  std::uint32_t* written) noexcept override {
        // Grows the bytes only when the write passes their end. After SetSize(10240), a write of
        // 2,048 at 8,192 ends exactly at 10,240 and allocates nothing; a write in the middle keeps
        // what follows it.
        if (pos_ + count > bytes_.size()) bytes_.resize(pos_ + count);
        std::memcpy(bytes_.data() + pos_, buffer, count);
        pos_ += count;
        if (written) *written = count;
        return S_OK_;
    }
    HResult Seek(std::int64_t offset, std::int32_t origin,
                 std::uint64_t* newPosition) noexcept override {
        const std::size_t size = source_ ? source_->size() : bytes_.size();
        // An origin other than end or current counts from the start. A negative offset wraps in
        // unsigned arithmetic and comes out right: -10 from the end of 10,240 bytes gives 10,230.
        pos_ = static_cast<std::size_t>((origin == kVfsSeekEnd   ? size
                                         : origin == kVfsSeekCur ? pos_
                                                                 : 0) +
                                        offset);
        if (newPosition) *newPosition = pos_;
        return S_OK_;
    }
    HResult SetSize(std::uint64_t size) noexcept override {
        // Lets a writer that knows the length get its memory in one step. New bytes are zero and
        // the position stays where it was.
        bytes_.resize(size);
        return S_OK_;
    }
    HResult CopyTo(IVFSStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) noexcept override {
        return -1;
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }

private:
    const std::string* source_;
    std::string bytes_;
    std::size_t pos_ = 0;
};

// Loads a plug-in from the system folder and asks its factory for a file system on the connection.
// The library handle is not closed, because the code of the returned object lives in it. The
// caller gives the object back with Release.
IVirtualFileSystem* MakeFileSystem(const char* library, const std::string& connection) {
    // RTLD_NOW resolves the functions at load time, so an incomplete library fails here and not in
    // the middle of a timed pass.
    void* h = dlopen((std::string(QEV_SYSTEM_DIR) + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) throw std::runtime_error(dlerror());
    auto factory =
        reinterpret_cast<TVirtualFileSystemFactory>(dlsym(h, kVirtualFileSystemFactoryName));
    IVirtualFileSystem* fs = nullptr;
    // A missing factory and a factory that makes nothing end in the same exception, as the pointer
    // stays null in both cases.
    if (factory) factory(&fs, connection.c_str());
    if (!fs) throw std::runtime_error(std::string("no file system from ") + library);
    return fs;
}

// Held as its concrete class, since the stamp phase calls methods for waiting stamps directly on
// it.
TDDBFileSystem* gVault = nullptr;
IVirtualFileSystem* gHost = nullptr;
// Stays null when no test cluster could be used. The server phases are then not registered.
IVirtualFileSystem* gServer = nullptr;
int gServerFiles = 0;

// Ends a phase with an error. The reporter keeps no time for such a phase, so the ratios that use
// it print as 0.
void Fail(benchmark::State& state, const std::string& what) { state.SkipWithError(what.c_str()); }

// Makes the folder, then creates and fills the files one by one. It is registered for a single
// pass, because the folder and the files would already be there in a second.
void WriteAll(benchmark::State& state, IVirtualFileSystem* fs, const std::string& folder,
              int files) {
    for (auto _ : state) {
        TVFSFileInfo dir{};
        dir.Attributes = kVfsAttrFolder;
        VfsSetString(dir.EditorName, "Folder");
        if (!fs->CreateFile(folder.c_str(), &dir)) return Fail(state, "cannot make " + folder);
        for (int i = 0; i < files; ++i) {
            const std::string name = folder + "\\file" + std::to_string(i) + ".txt";
            TVFSFileInfo info{};
            VfsSetString(info.EditorName, "Text");
            // A new stream starts at position 0 and only points at the text, so making it copies
            // no content inside the timed loop.
            Stream source(&gContents[i]);
            if (!fs->CreateFile(name.c_str(), &info) || !fs->WriteFile(name.c_str(), &source))
                return Fail(state, "write failed: " + name);
        }
    }
}

// Reads each file whole into a new memory stream. Only the length is compared, which keeps the
// check out of the time. The matching write phase has to run first.
void ReadAll(benchmark::State& state, IVirtualFileSystem* fs, const std::string& folder,
             int files) {
    for (auto _ : state) {
        for (int i = 0; i < files; ++i) {
            const std::string name = folder + "\\file" + std::to_string(i) + ".txt";
            Stream dest;
            if (!fs->ReadFile(name.c_str(), &dest) || dest.Size() != gContents[i].size())
                return Fail(state, "read failed: " + name);
        }
    }
}

void BM_VaultWrite(benchmark::State& state) { WriteAll(state, gVault, "Bench:\\Files", gFiles); }
void BM_VaultRead(benchmark::State& state) { ReadAll(state, gVault, "Bench:\\Files", gFiles); }
// The stamps a read pass left waiting, as the program's idle time writes them.
void BM_VaultStamps(benchmark::State& state) {
    for (auto _ : state) {
        // The read phase runs five passes over the same files, yet one stamp per file must be
        // waiting: 10,000 for 10,000 files, not 50,000. With another count the time would not
        // stand for the stamps of one pass, so the phase fails.
        if (gVault->WaitingAccessedStamps() != static_cast<std::size_t>(gFiles))
            return Fail(state, "the reads left " + std::to_string(gVault->WaitingAccessedStamps()) +
                                   " stamps");
        gVault->WriteAccessedStamps();
    }
}
void BM_HostWrite(benchmark::State& state) { WriteAll(state, gHost, gFolder + "\\host", gFiles); }
void BM_HostRead(benchmark::State& state) { ReadAll(state, gHost, gFolder + "\\host", gFiles); }
void BM_ServerWrite(benchmark::State& state) {
    WriteAll(state, gServer, "Server:\\Files", gServerFiles);
}
void BM_ServerRead(benchmark::State& state) {
    ReadAll(state, gServer, "Server:\\Files", gServerFiles);
}
// Reads just the first gServerFiles of the files that host_write left, so that both sides of the
// server ratio handle the same number.
void BM_HostReadForServer(benchmark::State& state) {
    ReadAll(state, gHost, gFolder + "\\host", gServerFiles);
}

sqlite3* gDirect = nullptr;
// A fixed text, so the direct side spends no time on formatting. As a literal it lives for the
// whole run and can be bound without a copy.
const char* const kStamp = "2026-01-01 00:00:00.000";

// The plain approach: one prepared statement per kind, level-9 zlib, autocommit.
void DirectWrite(benchmark::State& state, bool createThenWrite) {
    for (auto _ : state) {
        // Both direct write phases use this database. Clearing the rows of the earlier one leaves
        // a single row per name for the reads that follow.
        sqlite3_exec(gDirect, "Delete From Items Where \"ParentID\"=1 And \"Name\" Like 'file%'",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* update = nullptr;
        // Statements are prepared once per pass and reset per file, so parsing is not paid for
        // each file. No transaction is opened, so each step commits by itself: 10,000 commits for
        // 10,000 files, or 20,000 when an update follows each insert.
        sqlite3_prepare_v2(gDirect,
                           "Insert Into Items "
                           "(\"ParentID\",\"Name\",\"Attributes\",\"EditorName\",\"Size\",\"Data\","
                           "\"Modified\") Values (1,?,?,'Text',?,?,?)",
                           -1, &insert, nullptr);
        sqlite3_prepare_v2(gDirect,
                           "Update Items Set \"Size\"=?,\"Data\"=?,\"Modified\"=?,\"Attributes\"=? "
                           "Where \"ID\"=?",
                           -1, &update, nullptr);
        // Sized for the worst case of one text, so the same buffer serves each file and compress2
        // cannot run out of room.
        std::vector<unsigned char> packed(compressBound(kFileSize));
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            // Goes in as the room in the buffer and comes back as the packed length, so it must be
            // set again for each file.
            uLongf n = packed.size();
            compress2(packed.data(), &n, reinterpret_cast<const Bytef*>(gContents[i].data()),
                      gContents[i].size(), 9);
            // SQLite copies the name, because a binding survives the reset while this string ends
            // with the loop round.
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            // With createThenWrite the row starts with zero attributes, zero size and no data; the
            // update below fills them in. Otherwise the insert carries the final values at once.
            sqlite3_bind_int(insert, 2, createThenWrite ? 0 : 0x200000);
            sqlite3_bind_int(insert, 3, createThenWrite ? 0 : static_cast<int>(n));
            if (createThenWrite)
                sqlite3_bind_null(insert, 4);
            else
                sqlite3_bind_blob(insert, 4, packed.data(), static_cast<int>(n), SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, kStamp, -1, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) return Fail(state, sqlite3_errmsg(gDirect));
            // A statement that has been stepped must be reset before new values can be bound to
            // it. The packed bytes are bound without a copy, which holds because the step is over
            // before the next file overwrites the buffer.
            sqlite3_reset(insert);
            if (!createThenWrite) continue;
            sqlite3_bind_int(update, 1, static_cast<int>(n));
            sqlite3_bind_blob(update, 2, packed.data(), static_cast<int>(n), SQLITE_STATIC);
            sqlite3_bind_text(update, 3, kStamp, -1, SQLITE_STATIC);
            sqlite3_bind_int(update, 4, 0x200000);
            // Relies on ID being the table's row id, and on no other insert on this connection
            // since the one above.
            sqlite3_bind_int64(update, 5, sqlite3_last_insert_rowid(gDirect));
            if (sqlite3_step(update) != SQLITE_DONE) return Fail(state, sqlite3_errmsg(gDirect));
            sqlite3_reset(update);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(update);
    }
}

void BM_DirectWrite(benchmark::State& state) { DirectWrite(state, false); }
void BM_DirectCreateThenWrite(benchmark::State& state) { DirectWrite(state, true); }

// Looks each file up by name, inflates its content and, if asked, stamps it in a statement of its
// own. The two variants differ only in that stamp. The rows come from the direct write phases.
void DirectRead(benchmark::State& state, bool stampAccessed) {
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_stmt* stamp = nullptr;
        sqlite3_prepare_v2(gDirect,
                           "Select \"ID\",\"Data\" From Items Where \"ParentID\"=1 And \"Name\"=?",
                           -1, &st, nullptr);
        sqlite3_prepare_v2(gDirect, "Update Items Set \"Accessed\"=? Where \"ID\"=?", -1, &stamp,
                           nullptr);
        for (int i = 0; i < gFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_ROW) return Fail(state, "missing row");
            // The length is known beforehand, so one call inflates the whole text. Here too the
            // count goes in as room and comes back as the length, which is then checked against
            // the original.
            std::string out(kFileSize, '\0');
            uLongf n = out.size();
            const void* blob = sqlite3_column_blob(st, 1);
            if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                           static_cast<const Bytef*>(blob), sqlite3_column_bytes(st, 1)) != Z_OK ||
                n != gContents[i].size())
                return Fail(state, "inflate failed");
            // The ID is read and the blob inflated before the reset, since the reset ends the row
            // and the blob pointer with it.
            const int id = sqlite3_column_int(st, 0);
            sqlite3_reset(st);
            if (stampAccessed) {
                sqlite3_bind_text(stamp, 1, kStamp, -1, SQLITE_STATIC);
                sqlite3_bind_int(stamp, 2, id);
                if (sqlite3_step(stamp) != SQLITE_DONE) return Fail(state, sqlite3_errmsg(gDirect));
                sqlite3_reset(stamp);
            }
            // Marks the text as used, so the compiler may not treat the work on it as needless.
            benchmark::DoNotOptimize(out.data());
        }
        sqlite3_finalize(st);
        sqlite3_finalize(stamp);
    }
}

void BM_DirectRead(benchmark::State& state) { DirectRead(state, true); }
void BM_DirectReadBare(benchmark::State& state) { DirectRead(state, false); }

// Inflating every stored stream from memory into a buffer of its length, as a read does.
void BM_InflateAlone(benchmark::State& state) {
    // Made before the timed loop, as is the buffer, so the time holds nothing but inflating.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    // The call below passes no place for the actual length, so libdeflate accepts a stream only if
    // it fills this buffer exactly, here 10,240 bytes.
    std::vector<unsigned char> out(kFileSize);
    for (auto _ : state)
        for (const auto& packed : gPacked)
            if (libdeflate_zlib_decompress(d, packed.data(), packed.size(), out.data(), out.size(),
                                           nullptr) != LIBDEFLATE_SUCCESS)
                return Fail(state, "inflate failed");
    libdeflate_free_decompressor(d);
}

// Total packed size of one pass, by library. It is printed beside the times, since a faster
// library may also pack less tightly.
std::map<std::string, std::size_t> gDeflatedBytes;

// Each text is packed over the previous one in the same buffer; only the lengths are added up.
void BM_DeflateZlib(benchmark::State& state) {
    std::vector<unsigned char> out(compressBound(kFileSize));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& c : gContents) {
            uLongf n = out.size();
            compress2(out.data(), &n, reinterpret_cast<const Bytef*>(c.data()), c.size(), 9);
            total += n;
        }
        gDeflatedBytes["zlib"] = total;
    }
}

void BM_DeflateLibdeflate(benchmark::State& state) {
    // Level 9 does not mean the same effort in both libraries, so the time is to be read together
    // with the byte totals. This compressor is reused for each text, whereas compress2 sets up its
    // state on every call.
    libdeflate_compressor* c9 = libdeflate_alloc_compressor(9);
    // The function returns 0 when the output does not fit. A buffer of the bound rules that out,
    // so the total can be summed unchecked.
    std::vector<unsigned char> out(libdeflate_zlib_compress_bound(c9, kFileSize));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& c : gContents)
            total += libdeflate_zlib_compress(c9, c.data(), c.size(), out.data(), out.size());
        gDeflatedBytes["libdeflate"] = total;
    }
    libdeflate_free_compressor(c9);
}

// Prints the usual console output and keeps the time of each phase by name for the ratios after
// the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The time is per pass and in the phase's unit, milliseconds for all: five passes of 500
        // ms together are kept as 100. The function name carries no suffix for passes or real
        // time, so the plain phase name finds it.
        for (const Run& r : runs)
            if (!r.error_occurred) seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Finds the line that starts with the field and reads the number behind it: "VmRSS:   5120 kB"
// gives 5120. The field has to include its colon. A missing field or file gives -1.
long ProcKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Peak resident memory of one read of the big file, above the memory before it, in a child
// process so that nothing else of the run counts. -1 when it could not be measured.
double BigReadPeakMiB(const std::string& vaultPath, std::size_t size) {
    // The child starts as a copy of this process, big source text included. That memory is in the
    // figure before and in the peak alike, so it cancels out.
    const pid_t child = fork();
    if (child == 0) {
        IVirtualFileSystem* fs = MakeFileSystem("FileSystem_Vault.so", "DDBFS>" + vaultPath);
        // Hands free heap pages back to the system. Otherwise the read could fill pages that are
        // already resident and its growth would look too small.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const long before = ProcKiB("VmRSS:");
        long peak = -1;
        {
            Stream dest;
            // Only a complete read is counted. With 180,000 KiB before and a peak of 384,800 the
            // result is 204,800 KiB, which the parent returns as 200 MiB.
            if (fs->ReadFile("Bench:\\big.txt", &dest) && dest.Size() == size)
                peak = ProcKiB("VmHWM:") - before;
        }
        // After the fork the two processes share no variables, so the figure travels through a
        // file.
        std::FILE* out = std::fopen((gFolder + "/peak").c_str(), "w");
        if (out) {
            std::fprintf(out, "%ld\n", peak);
            std::fclose(out);
        }
        // Leaves without running destructors or flushing output buffers inherited from the parent,
        // which would print their text twice. The file above must therefore be closed first.
        _exit(0);
    }
    int status = 0;
    // The figure may be read only once the child has ended.
    waitpid(child, &status, 0);
    // Stays -1 if the child left no file, because reading from a stream that did not open changes
    // nothing.
    long peak = -1;
    std::ifstream((gFolder + "/peak")) >> peak;
    return peak < 0 ? -1.0 : peak / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own flags are picked out first and stay in the argument list; the benchmark
    // library then takes those it knows.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--files=", 8) == 0) gFiles = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--big-mb=", 9) == 0) gBigMegabytes = std::atoi(argv[i] + 9);
    }
    benchmark::Initialize(&argc, argv);

    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char folder[] = "/tmp/qev-vault-bench.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    gFolder = folder;
    for (int i = 0; i < gFiles; ++i) {
        // Texts and their packed streams are made before any phase, so making them is in no
        // measured time.
        gContents.push_back(qevtest::SampleDesignText(kFileSize, static_cast<unsigned>(i)));
        std::vector<unsigned char> packed(compressBound(kFileSize));
        uLongf n = packed.size();
        compress2(packed.data(), &n, reinterpret_cast<const Bytef*>(gContents[i].data()), kFileSize,
                  9);
        // Cut to the real length, since the inflate phase passes the vector's size as the length
        // of the stream.
        packed.resize(n);
        gPacked.push_back(std::move(packed));
    }

    SetProgramFolder(QEV_BIN_DIR);
    const std::string vaultPath = gFolder + "/Bench.DDB";
    const std::string directPath = gFolder + "/Direct.DDB";
    // Two separate databases, so the rows of one side do not weigh on the other.
    if (!CreateDatabaseFile(vaultPath) || !CreateDatabaseFile(directPath)) return 1;
    // The plug-in's file system, linked here so that its waiting stamps can be written on their
    // own (the plug-in's factory adds only the program's idle time to write them in).
    gVault = new TDDBFileSystem("DDBFS>" + vaultPath);
    gVault->AddRef();
    gHost = MakeFileSystem("FileSystem_Host.so", "");
    sqlite3_open(directPath.c_str(), &gDirect);
    // The drive's settings: the journal of the template, synchronous NORMAL.
    sqlite3_exec(gDirect, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    // Owns the test database and so must outlive gServer. A failure in setting it up is printed
    // and the rest of the run goes on without the server.
    std::unique_ptr<vaulttest::FreshDatabase> server;
    if (!vaulttest::ServerSocketFolder().empty()) {
        try {
            server = std::make_unique<vaulttest::FreshDatabase>(vaulttest::Backend::Server);
            gServer = new TDDBFileSystem(server->ConnectionString());
            gServer->AddRef();
            // At most 2,000 files, and with --files=500 only 500, so the indexes stay within
            // gContents and the files on the host.
            gServerFiles = std::min(gFiles, 2000);
        } catch (const std::exception& e) {
            std::printf("PostgreSQL: %s\n", e.what());
        }
    }

    // Passes that can be repeated run kPasses times (the time is per pass).
    constexpr int kPasses = 5;
    // The name is also the key under which the ratios look up the time, so the two spellings must
    // agree.
    struct Phase {
        const char* name;
        void (*run)(benchmark::State&);
        int passes;
    };
    // The order matters: reads need the files of their write phase, and vault_stamps needs the
    // stamps of vault_read. A filter flag that drops a write phase leaves its reads without files.
    std::vector<Phase> phases = {{"vault_write", BM_VaultWrite, 1},
                                 {"vault_read", BM_VaultRead, kPasses},
                                 {"vault_stamps", BM_VaultStamps, 1},
                                 {"host_write", BM_HostWrite, 1},
                                 {"host_read", BM_HostRead, kPasses},
                                 {"direct_write", BM_DirectWrite, 1},
                                 {"direct_create_write", BM_DirectCreateThenWrite, 1},
                                 {"direct_read", BM_DirectRead, 1},
                                 {"direct_read_bare", BM_DirectReadBare, kPasses},
                                 {"inflate_alone", BM_InflateAlone, kPasses},
                                 {"deflate_zlib9", BM_DeflateZlib, 1},
                                 {"deflate_libdeflate9", BM_DeflateLibdeflate, 1}};
    if (gServer) {
        phases.push_back({"server_write", BM_ServerWrite, 1});
        phases.push_back({"server_read", BM_ServerRead, 1});
        phases.push_back({"host_read_server_count", BM_HostReadForServer, 1});
    }
    // The fixed number of passes keeps the library from choosing its own and repeating writes.
    // Real time is used because waiting for the disk or the server does not show in the processor
    // time of this process.
    for (const Phase& p : phases)
        benchmark::RegisterBenchmark(p.name, p.run)
            ->Iterations(p.passes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // One big design file, written through the drive and read in a process of its own.
    const std::size_t bigSize = static_cast<std::size_t>(gBigMegabytes) << 20;
    // Stays negative when the big file could not be created, written or read, and is then reported
    // as not measured.
    double peakMiB = -1;
    {
        const std::string big = qevtest::SampleDesignText(bigSize, 77);
        TVFSFileInfo info{};
        VfsSetString(info.EditorName, "Text");
        Stream source(&big);
        if (gVault->CreateFile("Bench:\\big.txt", &info) &&
            gVault->WriteFile("Bench:\\big.txt", &source))
            peakMiB = BigReadPeakMiB(vaultPath, bigSize);
    }

    // A baseline of 500 ms against 400 ms gives 1.25, so above 1 the design database is faster. A
    // phase without a time counts as 0, and the result is then 0 instead of a division by zero.
    auto ratio = [&](const char* baseline, const char* ours) {
        const double b = reporter.seconds[baseline], o = reporter.seconds[ours];
        return o > 0 ? b / o : 0.0;
    };
    std::printf(
        "\n%d files of %zu bytes; ratio = baseline time / design-database time (higher is "
        "better)\n",
        gFiles, kFileSize);
    std::printf("read  vs FileSystem_Host           : %.2f  (goal >= 0.5)\n",
                ratio("host_read", "vault_read"));
    const double stamps = reporter.seconds["vault_stamps"];
    // Both times stand for one pass, so they can be added: 100 ms of reading and 20 ms of stamps
    // against 60 ms on the host give 0.50.
    const double readAndStamps = reporter.seconds["vault_read"] + stamps;
    std::printf("read  and its stamps vs host       : %.2f  (the stamps of a pass take %.1f ms)\n",
                readAndStamps > 0 ? reporter.seconds["host_read"] / readAndStamps : 0.0, stamps);
    std::printf("read  vs direct SQLite + zlib      : %.2f  (goal >= 1.0; both stamp Accessed)\n",
                ratio("direct_read", "vault_read"));
    std::printf("read  vs inflate alone             : %.2f  (goal >= 0.67: at most 1.5 times)\n",
                ratio("inflate_alone", "vault_read"));
    std::printf("write vs direct SQLite + zlib      : %.2f  (goal >= 0.7; one insert per file)\n",
                ratio("direct_write", "vault_write"));
    std::printf("write vs direct create, then write : %.2f  (the same two writes per file)\n",
                ratio("direct_create_write", "vault_write"));
    std::printf("write vs FileSystem_Host           : %.2f\n", ratio("host_write", "vault_write"));
    std::printf("(read vs direct SQLite + zlib without the Accessed stamp: %.2f)\n",
                ratio("direct_read_bare", "vault_read"));
    std::printf(
        "deflate at level 9: zlib %zu bytes, libdeflate %zu bytes; time zlib/libdeflate %.2f\n",
        gDeflatedBytes["zlib"], gDeflatedBytes["libdeflate"],
        ratio("deflate_zlib9", "deflate_libdeflate9") > 0
            ? reporter.seconds["deflate_zlib9"] / reporter.seconds["deflate_libdeflate9"]
            : 0.0);
    // The size is divided by 1,048,576 to match the MiB of the peak: 150 MiB for a file of 100
    // gives 1.50.
    if (peakMiB >= 0)
        std::printf(
            "reading one %d MB design file: peak %.0f MiB above the memory before, %.2f "
            "times its size (goal <= 2)\n",
            gBigMegabytes, peakMiB, peakMiB / (bigSize / 1048576.0));
    else
        std::printf("reading one %d MB design file: peak not measured\n", gBigMegabytes);
    if (gServer)
        std::printf("PostgreSQL, %d files: read vs FileSystem_Host %.2f (for the record)\n",
                    gServerFiles, ratio("host_read_server_count", "server_read"));
    else
        std::printf("PostgreSQL: no test cluster running (QEV_PG_STATE), not measured\n");

    sqlite3_close(gDirect);
    gVault->Release();
    gHost->Release();
    // Given back before the server object goes, since it works on that object's database. The
    // folder goes last, after its users.
    if (gServer) gServer->Release();
    server.reset();
    std::error_code ec;
    // With the error code a failed removal does not throw, and the run still ends normally.
    std::filesystem::remove_all(gFolder, ec);
    return 0;
}
