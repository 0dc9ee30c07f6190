// Each file-system plug-in's dynamic symbol table holds its exports and nothing else of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <set>
#include <string>

namespace {

// Runs nm on the library and keeps the last space-separated field of each output line, which is
// the symbol's name: "0000000000001139 T VirtualFileSystemFactory" gives
// "VirtualFileSystemFactory". The checks are EXPECTs, so after a failed run the function still
// returns, usually with an empty set, and the test then reports missing exports as well.
std::set<std::string> DefinedDynamicSymbols(const QString& file) {
    QProcess nm;
    // -D reads the dynamic table; --defined-only drops the symbols the library imports, which
    // would otherwise be reported as unexpected exports.
    nm.start("nm", {"-D", "--defined-only", file});
    EXPECT_TRUE(nm.waitForFinished(30000));
    EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::set<std::string> names;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (!fields.isEmpty()) names.insert(fields.last().toStdString());
    }
    return names;
}

// The linker's own.
const std::set<std::string> kLinkerSymbols = {"__bss_start", "_edata", "_end", "_init", "_fini"};

TEST(PluginExports, EachPluginExportsExactlyItsEntryPoints) {
    struct Case {
        const char* file;
        std::set<std::string> exports;
    };
    const Case cases[] = {
        {QEV_SYSTEM_DIR "/FileSystem_Vault.so",
         {"VirtualFileSystemTypeFunc", "VirtualFileSystemFactory", "VFSIsValidConnectionStringFunc",
          "VirtualFileSystemMappingFormFactory", "VirtualFileSystemCreationFormFactory",
          "CreateVirtualFileSystemFunc"}},
        {QEV_SYSTEM_DIR "/FileSystem_Host.so",
         {"VirtualFileSystemTypeFunc", "VirtualFileSystemFactory", "VFSIsValidConnectionStringFunc",
          "VirtualFileSystemMappingFormFactory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::set<std::string> actual = DefinedDynamicSymbols(c.file);
        // The sets are compared in both directions, to name each missing and each surplus symbol.
        // The linker's names count only in the second loop: they are tolerated, not required.
        for (const std::string& name : c.exports)
            EXPECT_TRUE(actual.count(name)) << "missing " << name;
        for (const std::string& name : actual)
            EXPECT_TRUE(c.exports.count(name) || kLinkerSymbols.count(name))
                << "exported but not an entry point: " << name;
    }
}

}  // namespace
