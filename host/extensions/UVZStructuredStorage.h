// Storages and streams of a compound file, read-only, over our own reader (CompoundFile.h).
//
// A TVZStgStorage is one storage as its user holds it. The storages themselves are shared
// (TInternalStorage): opening a sub-storage that is already open under the same parent shares
// it, a child keeps its parent alive, and a storage goes when the last user or child lets go.
// Paths are split at "\"; every part is at most 31 characters. Every failure throws
// EVZStgException with a message that starts with "STG: ".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/extensions/ByteSource.h"
#include "host/extensions/CompoundFile.h"
#include "host/extensions/VZStgException.h"

namespace qev {

// The source holds a compound file (its signature at the start).
[[nodiscard]] bool IsStorageFile(const ByteSource& source);

class TInternalStorage {
public:
    TInternalStorage(std::shared_ptr<const CompoundFile> file,
                     std::shared_ptr<TInternalStorage> parent, std::uint32_t entry,
                     std::u16string name);
    TInternalStorage(const TInternalStorage&) = delete;
    TInternalStorage& operator=(const TInternalStorage&) = delete;

    // The open child of this name (ignoring case) shared, else the child storage opened.
    static std::shared_ptr<TInternalStorage> OpenChild(
        const std::shared_ptr<TInternalStorage>& parent, std::string_view name);
    // UTF-8, as the file spells it.
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::uint32_t Entry() const { return entry_; }
    [[nodiscard]] const std::shared_ptr<const CompoundFile>& File() const { return file_; }
    [[nodiscard]] const std::shared_ptr<TInternalStorage>& Parent() const { return parent_; }

private:
    std::shared_ptr<const CompoundFile> file_;
    std::shared_ptr<TInternalStorage> parent_;
    std::uint32_t entry_;
    std::u16string name_;
    std::vector<std::weak_ptr<TInternalStorage>> children_;
};

class TVZStgStream;

class TVZStgStorage {
public:
    // Opens the root storage of the compound file in source. fileName is used in messages.
    explicit TVZStgStorage(std::shared_ptr<const ByteSource> source, std::string fileName = {});
    explicit TVZStgStorage(std::shared_ptr<TInternalStorage> storage)
        : storage_(std::move(storage)) {}

    // The stream at path ("Folder\Sub\Stream") below this storage.
    [[nodiscard]] std::unique_ptr<TVZStgStream> OpenStream(std::string_view path) const;
    // The sub-storage name of parent; storages open for reading only.
    [[nodiscard]] static std::unique_ptr<TVZStgStorage> OpenSubStorage(const TVZStgStorage& parent,
                                                                       std::string_view name);
    [[nodiscard]] const std::shared_ptr<TInternalStorage>& Storage() const { return storage_; }

private:
    std::shared_ptr<TInternalStorage> storage_;
};

// A stream of a compound file; it keeps the storages it was opened through.
class TVZStgStream {
public:
    static constexpr int kFromBeginning = 0, kFromCurrent = 1, kFromEnd = 2;

    TVZStgStream(std::shared_ptr<TInternalStorage> storage, std::uint32_t entry);
    // 0 without a buffer; else the bytes read (fewer only at the end of the stream).
    std::size_t Read(void* buffer, std::size_t count);
    // The reader is read-only: both throw (access denied); Write gives 0 without a buffer.
    std::size_t Write(const void* buffer, std::size_t count);
    void SetSize(std::uint64_t newSize);
    // The new position; a position before the start throws.
    std::int64_t Seek(std::int64_t offset, int origin);
    [[nodiscard]] std::uint64_t Size() const { return reader_.Size(); }

private:
    std::shared_ptr<TInternalStorage> storage_;
    CompoundStreamReader reader_;
    std::uint64_t position_ = 0;
};

}  // namespace qev
