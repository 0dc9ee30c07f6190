// The program's dynamic symbol table holds its flat exports and nothing else of its own, and the
// program binds its own ClientAPI_ exports by name.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <set>
#include <string>

#include "rtl/RT_API.h"

namespace {

// Compares the names in the built program's dynamic symbol table with lists written out by hand.
// DefinedDynamicSymbols runs nm on the program and returns the names as a set, which both tests
// query. The first test works in both directions: each listed name must be present, and a name
// outside the lists must be among the optional or linker symbols. The second holds the client
// binding's own name table against the same program. Adding or dropping an export therefore means
// changing the matching list here too.
const char* const kClientApiExports[] = {
    "ClientAPI_GetClientInterface",
    "ClientAPI_ShowProductStartup",
    "ClientAPI_HideProductStartup",
    "ClientAPI_GetPrefSaveToolsLayout",
    "ClientAPI_SetPrefSaveToolsLayout",
    "ClientAPI_GetPrefAutoTransparency",
    "ClientAPI_SetPrefAutoTransparency",
    "ClientAPI_GetPrefDynamicAutoTransparency",
    "ClientAPI_SetPrefDynamicAutoTransparency",
    "ClientAPI_GetPrefSuppressStartupScreen",
    "ClientAPI_SetPrefSuppressStartupScreen",
    "ClientAPI_GetPrefSuppressProductStartup",
    "ClientAPI_SetPrefSuppressProductStartup",
    "ClientAPI_GetPrefAnimatedPanels",
    "ClientAPI_SetPrefAnimatedPanels",
    "ClientAPI_GetPrefTransparencyHighest",
    "ClientAPI_SetPrefTransparencyHighest",
    "ClientAPI_GetPrefTransparencyLowest",
    "ClientAPI_SetPrefTransparencyLowest",
    "ClientAPI_GetPrefTransparencyForce",
    "ClientAPI_SetPrefTransparencyForce",
    "ClientAPI_GetPrefAnimationSpeed",
    "ClientAPI_SetPrefAnimationSpeed",
    "ClientAPI_GetPrefPopupDelay",
    "ClientAPI_SetPrefPopupDelay",
    "ClientAPI_GetPrefHideDelay",
    "ClientAPI_SetPrefHideDelay",
    "ClientAPI_EraseFile",
    "ClientAPI_GetPCharFromFile",
    "ClientAPI_SetFileFromPChar",
    "ClientAPI_SameFileName",
    "ClientAPI_GetFileSize",
    "ClientAPI_IsFileReadOnly",
    "ClientAPI_ExistSpecific",
    "ClientAPI_ConvertFileNameToWildCard",
    "ClientAPI_ExtractFileDirFromPath",
    "ClientAPI_ExtractFileExtFromPath",
    "ClientAPI_ExtractFileNameFromPath",
    "ClientAPI_ExtractWholeFileNameFromPath",
    "ClientAPI_FilePathInShort",
    "ClientAPI_ForceFileNameExtension",
    "ClientAPI_ConvertFileNameToExeFileName",
    "ClientAPI_MakeNewBackUp",
    "ClientAPI_RemoveModuleFromMemory",
};

// Names are compared character by character and their prefixes are not uniform: compare
// VFSAPI_VFS_Reset, VFSAPI_VFSAssignFile and VFSAPI_CopyFileToVFSFile. Order and grouping have no
// effect, since the test puts the names into a set.
const char* const kVfsApiExports[] = {
    // drives and storage
    "VFSAPI_VFS_MapVirtualDrive",
    "VFSAPI_VFS_UnMapVirtualDrive",
    "VFSAPI_VFS_RenameVirtualDrive",
    "VFSAPI_VFS_GetMappedDriveCount",
    "VFSAPI_VFS_GetMappedDriveName",
    "VFSAPI_VFS_GetExternalPathForDrive",
    "VFSAPI_VFS_CreateStorageDevice",
    "VFSAPI_VFS_IOResult",
    // path text
    "VFSAPI_VFS_ProcessPath",
    "VFSAPI_VFS_MakePath",
    "VFSAPI_VFS_ChangeFileName",
    "VFSAPI_VFS_PreviousFolder",
    "VFSAPI_VFS_ExtractFileDrive",
    "VFSAPI_VFS_ExtractFileDir",
    "VFSAPI_VFS_ExtractFilePath",
    "VFSAPI_VFS_ExtractFileName",
    "VFSAPI_VFS_ExtractFileExt",
    "VFSAPI_VFS_ExpandRelativePath",
    "VFSAPI_VFS_ExtractRelativePath",
    "VFSAPI_VFS_GetFullPathForFile",
    "VFSAPI_VFS_GetFullPathDisplay",
    "VFSAPI_VFS_GetExternalPathForFile",
    "VFSAPI_VFS_IsNullAddress",
    "VFSAPI_VFS_IsVFSFileName",
    // items
    "VFSAPI_VFSCreateFile",
    "VFSAPI_VFS_CreateDir",
    "VFSAPI_VFS_FileExists",
    "VFSAPI_VFS_DirectoryExists",
    "VFSAPI_VFS_IsValidPath",
    "VFSAPI_VFS_DeleteFile",
    "VFSAPI_VFS_DeleteDir",
    "VFSAPI_VFS_RenameFile",
    "VFSAPI_VFS_FileSizeByName",
    "VFSAPI_VFS_GetFileAttributesByName",
    "VFSAPI_VFS_SetFileAttributesByName",
    "VFSAPI_VFS_FindFirst",
    "VFSAPI_VFS_FindNext",
    "VFSAPI_VFS_FindClose",
    "VFSAPI_VFS_RestoreFromRecycleBin",
    "VFSAPI_VFS_GetShortcutInfo",
    "VFSAPI_VFS_ResolveShortCut",
    "VFSAPI_VFS_MakeShortCut",
    "VFSAPI_VFS_UpdateShortCut",
    // file variables, text files and streams
    "VFSAPI_VFSAssignFile",
    "VFSAPI_VFS_Reset",
    "VFSAPI_VFS_Rewrite",
    "VFSAPI_VFSBlockRead",
    "VFSAPI_VFSBlockWrite",
    "VFSAPI_VFS_Seek",
    "VFSAPI_VFS_Truncate",
    "VFSAPI_VFS_FilePos",
    "VFSAPI_VFS_FileSize",
    "VFSAPI_VFS_EOF",
    "VFSAPI_VFSCloseFile",
    "VFSAPI_VFSAssign",
    "VFSAPI_VFS_StreamCreate",
    "VFSAPI_VFS_StreamDestroy",
    "VFSAPI_VFS_StreamRead",
    "VFSAPI_VFS_StreamWrite",
    "VFSAPI_VFS_StreamSeek",
    "VFSAPI_VFS_StreamSetSize",
    "VFSAPI_VFS_StreamLoadFromFile",
    "VFSAPI_VFS_StreamSaveToFile",
    "VFSAPI_CopyFileToVFSFile",
    "VFSAPI_CopyVFSFileToFile",
    // copy jobs
    "VFSAPI_VFS_CopyFile",
    "VFSAPI_VFS_CopyLink",
    "VFSAPI_VFS_MoveFile",
    "VFSAPI_VFS_ExportToFile",
    "VFSAPI_VFS_ImportFile",
    "VFSAPI_VFS_CopyFileEx",
    "VFSAPI_VFS_CopyLinkEx",
    "VFSAPI_VFS_MoveFileEx",
    "VFSAPI_VFS_ExportToFileEx",
    "VFSAPI_VFS_ImportFileEx",
    // the file-extension table
    "VFSAPI_VFS_GetFileEditorName",
    "VFSAPI_VFS_SetFileEditorName",
};

// The program that carries the exports; "qev" beside it is the launcher.
const QString kProgram = QStringLiteral(QEV_BIN_DIR "/" QEV_PROGRAM_NAME);

// Exported as well when the parts that define them are built.
const std::set<std::string> kOptionalExports = {"GetGlobalBuffer"};
// The linker's own.
const std::set<std::string> kLinkerSymbols = {"_IO_stdin_used", "__bss_start",  "_edata",
                                              "_end",           "__data_start", "data_start",
                                              "_start",         "_init",        "_fini"};

// Needs nm on the search path. The checks are EXPECTs because ASSERT cannot be used in a function
// that returns a value; after a failure the set may be empty or partial, and the callers then
// report missing names as well.
std::set<std::string> DefinedDynamicSymbols(const QString& file) {
    QProcess nm;
    // The -D option reads the dynamic table rather than the ordinary one, and --defined-only
    // leaves out symbols the program merely imports from other libraries.
    nm.start("nm", {"-D", "--defined-only", file});
    // start does not report whether the process came up, so a missing nm shows here as false, as
    // does a run longer than 30 seconds.
    EXPECT_TRUE(nm.waitForFinished(30000));
    EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::set<std::string> names;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // The name is the last field: "0000000000001234 T ClientAPI_EraseFile" splits into
        // address, type and name. Taking the last field also works when a line has no address.
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // A line holding only spaces would give no fields, and last() must not be called on an
        // empty list.
        if (!fields.isEmpty()) names.insert(fields.last().toStdString());
    }
    return names;
}

TEST(ProgramExports, TheDynamicSymbolsAreExactlyTheFlatExports) {
    std::set<std::string> expected(std::begin(kClientApiExports), std::end(kClientApiExports));
    expected.insert(std::begin(kVfsApiExports), std::end(kVfsApiExports));
    // A set drops repeats, so the sizes agree only if no name occurs twice within a list or across
    // both. Listing ClientAPI_EraseFile a second time would leave the set one short of the sum.
    ASSERT_EQ(expected.size(),
              std::size(kClientApiExports) + std::size(kVfsApiExports));  // no name twice

    const std::set<std::string> actual = DefinedDynamicSymbols(kProgram);
    // Checks name by name instead of comparing whole sets, so one run reports each missing export.
    for (const std::string& name : expected) EXPECT_TRUE(actual.count(name)) << "missing " << name;
    // The opposite direction catches a symbol that became visible by accident. Optional and linker
    // names are tolerated here but not required by the loop above.
    for (const std::string& name : actual)
        EXPECT_TRUE(expected.count(name) || kOptionalExports.count(name) ||
                    kLinkerSymbols.count(name))
            << "exported but not one of the program's exports: " << name;
    // The loop above already rejects this name while it is unlisted; this line still refuses it if
    // someone adds it to a list.
    EXPECT_FALSE(actual.count("VFSAPI_VFS_ExtractFileOffset"));
}

// The binding's list against the exports: its group of names this host never exports stays out
// of the program, and every other name is one of the program's exports.
TEST(ProgramExports, TheClientBindingListMatchesTheProgram) {
    const std::set<std::string> actual = DefinedDynamicSymbols(kProgram);
    // Relies on the order of kClientApiNames: the names that are not exported come first, and
    // kUnexportedClientApiNames is their count.
    for (std::size_t i = 0; i < qev::kClientApiNames.size(); ++i) {
        const bool exported = actual.count(qev::kClientApiNames[i]) != 0;
        // One comparison covers both groups. If the count were 2, entries 0 and 1 would have to be
        // absent and entries from 2 onwards present; a name moved across that boundary fails
        // either way.
        EXPECT_EQ(exported, i >= qev::kUnexportedClientApiNames) << qev::kClientApiNames[i];
    }
}

}  // namespace
