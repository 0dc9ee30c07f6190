// Files named on the command line reach the server of their kind, through the client object's
// file services built from the file-extension table.
#include <gtest/gtest.h>

#include "ClientFakes.h"
#include "host/extensions/FileExtensionManager.h"
#include "host/extensions/FileExtensionServices.h"

namespace qevtest {
namespace {

// Starts a client with six paths on its command line and checks which server ends up holding a
// document for each, and of what kind. The harness supplies the fake disk and the servers, while
// the real file services sit on top of that disk and read headers through a callback over a small
// map. What the modules hold after Start is gathered into one map, so the order of opening does
// not matter.
TEST(OpenFile, CommandLineFilesOpenWithTheKindOfTheirExtensionOrHeader) {
    ClientHarness h;
    h.files.existing = {"/data/plan.s07", "/data/Site.Wks", "/data/readme", "/data/parts.Lib",
                        "/data/sym.Lib"};
    const std::map<std::string, std::string> content = {
        {"/data/parts.Lib", std::string(1, '\x1B') + "PCB 4.0 Binary Library File"},
        {"/data/sym.Lib", "not a known header"},
    };
    qev::TFileExtensionManager table;
    // Wks and Lib are the whole table. s07 and the bare name readme have no row, yet are expected
    // as SCH and TEXT, so their kinds do not come from here.
    table.LoadFromText("[FileExtensions]\nWks=WKS\nLib=SCH\n");
    qev::FileExtensionServices files(h.files, &table, [&content](const std::string& f) {
        const auto it = content.find(f);
        return it == content.end() ? nullptr : std::make_shared<qev::MemoryByteSource>(it->second);
    });
    h.realFiles = &files;
    h.arguments = {"/data/plan.s07",  "/data/Site.Wks", "/data/readme",
                   "/data/parts.Lib", "/data/sym.Lib",  "/data/missing.txt"};
    h.AddServer("Plenorin", {}, {"WKS"});
    h.AddServer("Sch", {}, {"SCH"});
    h.AddServer("Text", {}, {"TEXT"});
    h.AddServer("Pcb", {}, {"PCBLIB"});
    h.Start();

    std::map<std::string, std::string> opened;  // file -> "server kind"
    for (const auto& [server, module] : h.modules)
        for (const auto& document : module->documents)
            opened[document->GetFileName()] = server + " " + document->GetKind();
    // Both Lib files map to SCH in the table, but the known header of parts.Lib wins over that.
    // missing.txt is not among the existing files, so it must not appear.
    const std::map<std::string, std::string> expected = {
        {"/data/plan.s07", "Sch SCH"}, {"/data/Site.Wks", "Plenorin WKS"},
        {"/data/readme", "Text TEXT"}, {"/data/parts.Lib", "Pcb PCBLib"},
        {"/data/sym.Lib", "Sch SCH"},
    };
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(h.client().GetDefaultExtensionForEditor("WKS"), std::string("Wks"));
    EXPECT_EQ(h.client().GetEditorNameForFile("/data/parts.Lib"), std::string("PCBLib"));
}

}  // namespace
}  // namespace qevtest
