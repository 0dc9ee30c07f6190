// Reads arbitrary text as an install file in a System folder that holds the shipped QEV.INS,
// so that window kinds, Updates entries and cycles back to the file itself all meet real
// records. The first byte picks how the error questions are answered. A record that was read
// is installed and its allocation text must read back over it to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/registry/ClientReg.h"
#include "host/registry/INSFile.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/RAFFile.h"
#include "host/resources/ResourceStore.h"
#include "rtl/Prompt.h"
#include "rtl/Rt_Util.h"

namespace {

// Shows the two texts that should have been equal, then stops the run.
[[noreturn]] void Differ(const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "--- expected\n%s\n--- got\n%s\n", expected.c_str(), got.c_str());
    __builtin_trap();
}

class Answers final : public qev::PromptService {
public:
    explicit Answers(int policy) : policy_(policy) {}
    int MessageBoxEx(const std::string&, const std::string&, qev::TMsgDlgType, unsigned) override {
        // Never waits: always No (go on), or Yes (cancel) at the n-th question.
        return ++asked_ == policy_ ? qev::mrYes : qev::mrNo;
    }

private:
    int policy_;
    int asked_ = 0;
};

void WriteFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

// A System folder of its own, made once per run, with the host's install file in it.
const std::string& SystemFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/qev-fuzz-ins-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        static const std::string root = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        const std::string system = root + "/System";
        if (!std::filesystem::create_directory(system)) std::abort();
        std::ifstream in(QEV_MAIN_INSTALL_FILE, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (text.empty()) std::abort();
        WriteFile(system + "/QEV.INS", text.data(), text.size());
        // A library for install files that name it.
        WriteFile(system + "/Plenorin.so", "", 0);
        return system;
    }();
    return folder;
}

bool KindNamesDistinct(const qev::TServerRecord& record) {
    for (int i = 0; i < record.WindowKindCount(); ++i)
        for (int j = 0; j < i; ++j)
            if (qev::SameTextNoCase(record.WindowKind(i)->Name, record.WindowKind(j)->Name))
                return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string& system = SystemFolder();
    const std::string path = system + "/F.INS";
    WriteFile(path, reinterpret_cast<const char*>(data + 1), size - 1);

    Answers answers(data[0] % 8);
    qev::SetPromptService(&answers);
    {
        qev::ResourceStore resources;
        qev::TInstalledServers servers(&resources, &answers);
        qev::TClientRegistry registry(servers, system, system, &answers);
        // The host's record first, unless the input's own questions cancel it.
        if (data[0] & 8) {
            if (auto main = qev::LoadInstallFile(registry, system + "/QEV.INS"))
                servers.AddServer(std::move(main));
        }
        if (auto record = qev::LoadInstallFile(registry, path)) {
            // The allocation file names a kind by its name: of two kinds of one server with the
            // same name only the first can be told apart.
            const bool kindsDistinct = KindNamesDistinct(*record);
            servers.AddServer(std::move(record));
            if (!kindsDistinct) {
                qev::SetPromptService(nullptr);
                return 0;
            }
            const std::string text = qev::FormatAllocationFile(servers);
            if (!qev::ReadAllocationText(servers, text)) __builtin_trap();
            if (const std::string back = qev::FormatAllocationFile(servers); back != text)
                Differ(text, back);
        }
    }
    qev::SetPromptService(nullptr);
    return 0;
}
