// The compound-file reader and the header-text reader on hostile input. The first byte picks
// how the rest is used: as a whole file, or as patches (offset, value) applied to a good file
// with storages, small and large streams, so that damage reaches deep into the structure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CompoundFileWriter.h"
#include "host/extensions/FileExtensions.h"
#include "host/extensions/UVZStructuredStorage.h"

namespace {

const qevtest::CfbImage& GoodFile(int version) {
    static const auto make = [](int v) {
        using namespace qevtest;
        return WriteCompoundFile(
            {Stream("FileHeader", std::string(4, '\0') + "\x1BPCB 4.0 Binary Library File"),
             Stream("Big", std::string(5000, 'b')), Stream("C", "c"), Stream("D", "d"),
             Storage("A", {Storage("B", {Stream("S", std::string(700, 's'))})})},
            v);
    };
    static const qevtest::CfbImage v3 = make(3), v4 = make(4);
    return version == 4 ? v4 : v3;
}

void ReadStream(const qev::TVZStgStorage& storage, const char* path) {
    try {
        auto stream = storage.OpenStream(path);
        char buffer[1500];
        stream->Seek(3, qev::TVZStgStream::kFromBeginning);
        while (stream->Read(buffer, sizeof buffer) > 0) {}
    } catch (const qev::EVZStgException&) {}
}

void Exercise(std::string bytes) {
    auto source = std::make_shared<qev::MemoryByteSource>(std::move(bytes));
    try {
        const qev::TVZStgStorage storage(source, "fuzz.Lib");
        for (const char* path : {"FileHeader", "Big", "A\\B\\S", "a\\b\\s", "Missing", "D"})
            ReadStream(storage, path);
        (void)qev::TVZStgStorage::OpenSubStorage(storage, "A");
    } catch (const qev::EVZStgException&) {}
    try {
        (void)qev::ReadHeaderText(source);
    } catch (const qev::EVZStgException&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0] % 3;
    if (mode == 0) {
        Exercise(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    std::string file = GoodFile(mode == 2 ? 4 : 3).bytes;
    // Patches of six bytes: a 16-bit offset scaled over the file, then a 32-bit value.
    for (std::size_t at = 1; at + 6 <= size; at += 6) {
        const std::size_t offset =
            (static_cast<std::size_t>(data[at] | (data[at + 1] << 8)) * file.size()) / 65536;
        for (int i = 0; i < 4 && offset + i < file.size(); ++i)
            file[offset + i] = static_cast<char>(data[at + 2 + i]);
    }
    // A trailing odd byte cuts the file.
    if ((size - 1) % 6 != 0) file.resize(file.size() * data[size - 1] / 255);
    Exercise(std::move(file));
    return 0;
}
