// Reads arbitrary text as the resource allocation file over a registry of two servers with
// window kinds and bars, as the program has them at start-up. When the reading was clean, the
// text written for the result must read back, cleanly, to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/registry/InstalledServers.h"
#include "host/registry/RAFFile.h"
#include "host/resources/ResourceStore.h"

namespace {

// Shows the two texts that should have been equal, then stops the run.
[[noreturn]] void Differ(const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "--- expected\n%s\n--- got\n%s\n", expected.c_str(), got.c_str());
    __builtin_trap();
}

void AddServer(qev::TInstalledServers& servers, const char* name,
               std::initializer_list<std::pair<const char*, const char*>> kindsAndBars) {
    auto record = std::make_unique<qev::TServerRecord>();
    record->Name = name;
    for (const auto& [kindName, bar] : kindsAndBars) {
        auto kind = std::make_unique<qev::TServerWindowKind>();
        kind->Name = kindName;
        kind->SetBarAvailable(bar, true);
        kind->SetBarType(bar, qev::btMenu);
        record->AddWindowKind(std::move(kind));
    }
    servers.AddServer(std::move(record));
}

void AddServers(qev::TInstalledServers& servers) {
    AddServer(servers, "Client", {{"DefaultEditor", "MNDefaultMenu"}, {"TextEdit", "MNTextMenu"}});
    AddServer(servers, "Plenorin", {{"WKS", "MNWorkspaceMenu"}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    qev::ResourceStore resources;
    qev::TInstalledServers servers(&resources);
    AddServers(servers);
    // The blocks of servers not installed are written back too, and read back the same.
    std::vector<qev::OtherServerBlock> others;
    if (!qev::ReadAllocationText(servers, input, &others)) return 0;
    const std::string written = qev::FormatAllocationFile(servers, others);

    qev::TInstalledServers again(&resources);
    AddServers(again);
    std::vector<qev::OtherServerBlock> othersAgain;
    if (!qev::ReadAllocationText(again, written, &othersAgain)) __builtin_trap();
    if (const std::string back = qev::FormatAllocationFile(again, othersAgain); back != written)
        Differ(written, back);
    return 0;
}
