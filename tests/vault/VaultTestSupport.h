// Helpers of the design-database tests: temporary folders, fresh databases on both back ends,
// and a memory stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/vault/fs/VFSDatabaseFileSystem.h"
#include "rtl/abi/ComPtr.h"

namespace vaulttest {

// A folder that is removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points the engine at the template built into build/bin/System.
void UseBuiltTemplate();

enum class Backend { File, Server };

// A fresh design database made from the template (a file) or from the server schema (a new
// PostgreSQL database copied from the cluster's "qev_test"), dropped again at the end.
class FreshDatabase {
public:
    explicit FreshDatabase(Backend backend);
    ~FreshDatabase();
    // "DDBFS>" + the database path.
    const std::string& ConnectionString() const { return connectionString_; }
    const std::string& DatabasePath() const { return databasePath_; }
    Backend Kind() const { return backend_; }
    // A new file system over the database (one reference held by the pointer).
    qev::ComPtr<qev::TDDBFileSystem> Open() const;
    // Runs sql on a connection of its own (for crafting rows the plug-in would never write).
    void Exec(const std::string& sql) const;

private:
    Backend backend_;
    TempFolder folder_;
    std::string databasePath_;
    std::string connectionString_;
    std::string serverDatabase_;
};

// The socket folder of the test cluster, read from <state>/socket where <state> is $QEV_PG_STATE
// or the folder the build gave the cluster fixture; empty when there is none.
std::string ServerSocketFolder();
// Installs settings that send "MSSQL:" paths to PostgreSQL.
void UsePostgreSqlServerDriver();

// An IVFSStream over bytes it owns.
class MemoryStream final : public qev::IVFSStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit MemoryStream(const std::string& text) : bytes_(text.begin(), text.end()) {}

    qev::HResult QueryInterface(const qev::Guid& iid, void** obj) noexcept override;
    std::uint32_t AddRef() noexcept override { return 1; }
    std::uint32_t Release() noexcept override { return 1; }
    qev::HResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) noexcept override;
    qev::HResult Write(const void* buffer, std::uint32_t count,
                       std::uint32_t* written) noexcept override;
    qev::HResult Seek(std::int64_t offset, std::int32_t origin,
                      std::uint64_t* newPosition) noexcept override;
    qev::HResult SetSize(std::uint64_t size) noexcept override;
    qev::HResult CopyTo(qev::IVFSStream* dest, std::uint64_t count, std::uint64_t* read,
                        std::uint64_t* written) noexcept override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
    std::size_t Position() const { return pos_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Helpers over a file system.
bool WriteText(qev::IVirtualFileSystem& fs, const std::string& path, const std::string& text);
// The content, or "<fail>" when ReadFile fails.
std::string ReadText(qev::IVirtualFileSystem& fs, const std::string& path);
bool MakeItem(qev::IVirtualFileSystem& fs, const std::string& path, const std::string& editorName);
qev::TVFSFileInfo Info(qev::IVirtualFileSystem& fs, const std::string& path,
                       std::uint32_t mask = 0x7FFFFFFFu);
// Names listed by FindFirst/FindNext for pattern, in the order returned.
std::vector<std::string> List(qev::IVirtualFileSystem& fs, const std::string& pattern);
// Realistic text of about size bytes (lines of a netlist-like listing), varying with seed.
std::string SampleText(std::size_t size, unsigned seed);

}  // namespace vaulttest
