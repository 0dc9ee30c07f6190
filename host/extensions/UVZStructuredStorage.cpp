/*
 * Presents a compound file as nested storages and streams that can be read but not changed.
 * Opening a path checks its names, walks down through OpenChild one storage at a time and ends in
 * a stream with its own read position. Storages remember their open children weakly, so opening
 * one again while it is in use yields the same object. A stream shares ownership of its storage,
 * and through it of the file, so it may outlive the TVZStgStorage it came from.
 */
#include "UVZStructuredStorage.h"

#include <QString>
#include <algorithm>
#include <limits>

namespace qev {

namespace {

constexpr qsizetype kMaxNameLength = 31;

std::u16string CheckedName(std::string_view part) {
    // The limit applies after conversion, to UTF-16 units rather than UTF-8 bytes: 31 accented
    // letters pass although they take more than 31 bytes, while a character outside the basic
    // plane counts as two.
    const QString name = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    if (name.size() > kMaxNameLength)
        throw EVZStgException(
            "STG: Name greater than 31 characters - \"" + std::string(part) + "\"",
            kStgInvalidName);
    return name.toStdU16String();
}

// The result has at least one part, even for an empty path, which is what makes parts.back() valid
// in OpenStream. "A\B" gives "A" and "B", and "A\" gives "A" and an empty part. The parts are
// views into path and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = path.find('\\', start);
        parts.push_back(
            path.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::string TInternalStorage::Name() const {
    return QString::fromStdU16String(name_).toStdString();
}

bool IsStorageFile(const ByteSource& source) { return CompoundFile::HasSignature(source); }

TInternalStorage::TInternalStorage(std::shared_ptr<const CompoundFile> file,
                                   std::shared_ptr<TInternalStorage> parent, std::uint32_t entry,
                                   std::u16string name)
    : file_(std::move(file)), parent_(std::move(parent)), entry_(entry), name_(std::move(name)) {}

std::shared_ptr<TInternalStorage> TInternalStorage::OpenChild(
    const std::shared_ptr<TInternalStorage>& parent, std::string_view name) {
    const std::u16string wanted = CheckedName(name);
    auto& children = parent->children_;
    // Dropping entries whose storage is gone keeps the list from growing with each opening.
    children.erase(
        std::remove_if(children.begin(), children.end(), [](const auto& c) { return c.expired(); }),
        children.end());
    for (const auto& weak : children) {
        auto child = weak.lock();
        // The locked pointer keeps the child alive while its name is compared and it is returned.
        if (child && CompoundFile::SameName(child->name_, wanted)) return child;
    }
    const std::uint32_t id = parent->file_->FindChild(parent->entry_, wanted);
    if (id == CompoundFile::kNoEntry) ThrowStgError(kStgFileNotFound, name);
    const CompoundFile::Entry e = parent->file_->ReadEntry(id);
    // A stream of that name is reported just like a missing entry.
    if (e.type != CompoundFile::EntryType::Storage) ThrowStgError(kStgFileNotFound, name);
    // The child takes the name as spelled in the directory, not as the caller typed it.
    auto child = std::make_shared<TInternalStorage>(parent->file_, parent, id, e.name);
    children.push_back(child);
    return child;
}

TVZStgStorage::TVZStgStorage(std::shared_ptr<const ByteSource> source, std::string fileName) {
    auto file = std::make_shared<const CompoundFile>(std::move(source), std::move(fileName));
    storage_ =
        std::make_shared<TInternalStorage>(file, nullptr, CompoundFile::kRootEntry, u"Root Entry");
}

std::unique_ptr<TVZStgStorage> TVZStgStorage::OpenSubStorage(const TVZStgStorage& parent,
                                                             std::string_view name) {
    return std::make_unique<TVZStgStorage>(TInternalStorage::OpenChild(parent.storage_, name));
}

std::unique_ptr<TVZStgStream> TVZStgStorage::OpenStream(std::string_view path) const {
    const std::vector<std::string_view> parts = SplitPath(path);
    // All names are checked before anything is opened, so an overlong last name is reported as
    // invalid even when an earlier storage does not exist.
    for (std::string_view part : parts) (void)CheckedName(part);
    std::shared_ptr<TInternalStorage> storage = storage_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        storage = TInternalStorage::OpenChild(storage, parts[i]);
    const std::u16string last = CheckedName(parts.back());
    const std::uint32_t id = storage->File()->FindChild(storage->Entry(), last);
    // The test for kNoEntry must come first, as ReadEntry needs a real entry.
    if (id == CompoundFile::kNoEntry ||
        storage->File()->ReadEntry(id).type != CompoundFile::EntryType::Stream)
        ThrowStgError(kStgFileNotFound, parts.back());
    return std::make_unique<TVZStgStream>(std::move(storage), id);
}

// reader_ is built from storage_, not from the moved-from parameter, so storage_ must stay
// declared before reader_ in the class.
TVZStgStream::TVZStgStream(std::shared_ptr<TInternalStorage> storage, std::uint32_t entry)
    : storage_(std::move(storage)), reader_(storage_->File(), entry) {}

std::size_t TVZStgStream::Read(void* buffer, std::size_t count) {
    if (!buffer) return 0;
    const std::size_t n = reader_.ReadAt(position_, buffer, count);
    // Moves on by the bytes delivered, not those asked for; if ReadAt throws, the position stays
    // where it was.
    position_ += n;
    return n;
}

std::size_t TVZStgStream::Write(const void* buffer, std::size_t) {
    if (!buffer) return 0;
    ThrowStgError(kStgAccessDenied);
}

void TVZStgStream::SetSize(std::uint64_t) { ThrowStgError(kStgAccessDenied); }

std::int64_t TVZStgStream::Seek(std::int64_t offset, int origin) {
    std::int64_t base;
    switch (origin) {
        case kFromBeginning: base = 0; break;
        case kFromCurrent:
            // Positions are unsigned, so they are capped before the cast, which keeps base from
            // turning negative.
            base = static_cast<std::int64_t>(std::min<std::uint64_t>(position_, INT64_MAX));
            break;
        case kFromEnd:
            base = static_cast<std::int64_t>(std::min<std::uint64_t>(reader_.Size(), INT64_MAX));
            break;
        default: ThrowStgError(kStgInvalidFunction);
    }
    // Since base is never negative, only a positive offset can overflow, and that is ruled out
    // before the sum is formed. Seeking -4 from the end of a 100-byte stream gives 96, -101 is
    // refused with the position unchanged, and a target past the end is accepted.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
        base + offset < 0)
        ThrowStgError(kStgInvalidFunction);
    position_ = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

}  // namespace qev
