/*
 * Turns one install file into a server record. LoadInstallFile turns away files that are installed
 * already or still being read, then lets the tokenizer fill a fresh record entry by entry, with
 * ReadProcess and ReadWindowKind taking over for the nested parts. An "Updates" entry goes back
 * through the registry to read another install file while this one is still open, so the
 * registry's list of files being read is shared by all the nested readings and is what stops a
 * cycle. The finished record is handed to the caller, which has to add it.
 */
#include "host/registry/INSFile.h"

#include <algorithm>
#include <cstdio>

#include "host/registry/ClientReg.h"
#include "host/registry/InstalledServers.h"
#include "host/registry/SystemFiles.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

// Install files read one inside the other through "Updates", at most.
constexpr std::size_t kMaxUpdatesDepth = 64;

// Indexed by keyword code minus kwLongSummary, so the order must be that of the enum in the
// header: kwVersion is 15, 15 - 6 = 9, and entry 9 is "Version".
constexpr const char* kKeywords[] = {
    "LongSummary",
    "HelpFileName",
    "SimpleParameter",
    "MultiChoiceParameter",
    "SimpleArrayParameter",
    "MultiChoiceArrayParameter",
    "EndChoices",
    "EditorCommand",
    "EditorName",
    "Version",
    "Date",
    "HelpAboutInfo",
    "Copyright",
    "EditorExePath",
    "EditorDescription",
    "StartupMode",
    "StartupBitmap",
    "EditorWindowKind",
    "EditorBar",
    "EditorFileLoadKind",
    "EditorFileSaveKind",
    "SupportsDDB",
    "Menu",
    "Toolbar",
    "HotkeyTable",
    "Updates",
    "ResourceDependency",
    "SystemExtension",
};
// Checks the count only (33 - 6 + 1 = 28). Two entries that changed places would still compile and
// give both keywords the wrong text.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == kwSystemExtension - kwLongSummary + 1);

// Token sets asked for on every entry, built once.
const TokenKindSet kStringOnly = TokenKinds({tkString});

// Keeps the name in the loading list while its file is read, whatever leaves the reading.
class LoadingGuard {
public:
    LoadingGuard(TClientRegistry& registry, std::string name)
        : registry_(registry), name_(std::move(name)) {
        registry_.BeginLoading(name_);
    }
    // Runs on the early returns and on EUserCancelled as well. A name left behind would make the
    // file look as if it were still being read and block it from then on.
    ~LoadingGuard() { registry_.EndLoading(name_); }
    // A copy would end the loading of the same name twice.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    TClientRegistry& registry_;
    std::string name_;
};

}  // namespace

TINSFileTokenizer::TINSFileTokenizer(const TokenizerInput& input, TClientRegistry& registry,
                                     PromptService* prompts)
    : TFileTokenizer(input, prompts), registry_(registry) {}

std::string TINSFileTokenizer::GetKeywordText(int code) const {
    if (code >= kwLongSummary && code <= kwSystemExtension) return kKeywords[code - kwLongSummary];
    return TFileTokenizer::GetKeywordText(code);
}

// The record being read is not in the registry yet, so its own kinds can be found only through the
// record. The fallback lets an install file extend a window kind of a server installed earlier.
// The result may be null; callers then drop the entry.
TServerWindowKind* TINSFileTokenizer::FindKind(TServerRecord& record,
                                               const std::string& name) const {
    if (TServerWindowKind* own = record.FindOwnKindExactly(name)) return own;
    return registry_.Servers().FindWindowKind(name);
}

void TINSFileTokenizer::ReadInstallFile(TServerRecord& record) {
    // The two title strings must be there, but their text is not compared with anything.
    Expect(kStringOnly);
    Expect(kStringOnly);
    static const TokenKindSet top = TokenKinds(
        {tkEndOfFile, kwEditorCommand, kwEditorName, kwVersion, kwDate, kwHelpAboutInfo,
         kwCopyright, kwEditorExePath, kwEditorDescription, kwStartupMode, kwStartupBitmap,
         kwEditorWindowKind, kwEditorBar, kwEditorFileLoadKind, kwEditorFileSaveKind, kwSupportsDDB,
         kwUpdates, kwResourceDependency, kwSystemExtension});
    for (;;) {
        const int kind = Expect(top);
        if (kind == tkEndOfFile) return;
        switch (kind) {
            case kwEditorCommand: (void)record.AddProcess(ReadProcess()); break;
            case kwEditorName: ReadString(record.Name); break;
            case kwVersion: ReadString(record.Version); break;
            case kwDate: ReadString(record.Date); break;
            case kwHelpAboutInfo: ReadString(record.HelpAboutInfo); break;
            case kwCopyright: ReadString(record.Copyright); break;
            case kwEditorDescription: ReadString(record.Description); break;
            case kwStartupBitmap: {
                std::string name;
                ReadString(name);
                // Only a file of the System folder.
                record.StartupBitmap = IsPlainFileName(name) ? name : std::string();
                break;
            }
            case kwEditorExePath: {
                Expect(kStringOnly);
                std::string why;
                // A relative path starts at the install file's folder, which is why
                // InstallFileName has to be set before reading begins. When the library is refused
                // the path stays empty, and an error is raised only if a reason was given.
                record.ExePath =
                    ResolveLibraryPath(FolderPartAtEitherSlash(record.InstallFileName), TokenText(),
                                       registry_.GetProgramFolder(), &why);
                if (record.ExePath.empty() && !why.empty()) Error(why);
                break;
            }
            case kwStartupMode:
                Expect(kStringOnly);
                // Any text other than "AUTOMATIC", in whatever case, gives 1.
                record.StartupMode = SameTextNoCase(TokenText(), "AUTOMATIC") ? 0 : 1;
                break;
            case kwSupportsDDB:
                Expect(kStringOnly);
                record.SupportsDDB = record.SupportsDDB2 = SameTextNoCase(TokenText(), "TRUE");
                break;
            case kwSystemExtension:
                Expect(kStringOnly);
                record.SystemExtension = SameTextNoCase(TokenText(), "TRUE");
                break;
            case kwEditorWindowKind: record.AddWindowKind(ReadWindowKind()); break;
            case kwEditorBar: {
                std::string kindName;
                ReadString(kindName);
                Expect(kStringOnly);
                // Copied because the next Expect moves on to another token.
                const std::string barId = TokenText();
                const int barKind = Expect({kwMenu, kwToolbar, kwHotkeyTable});
                // Looked up only after the whole entry has been read, so that an unknown kind
                // leaves the tokenizer at the start of the next entry. The bar is made available
                // before its type is set.
                if (TServerWindowKind* k = FindKind(record, kindName)) {
                    k->SetBarAvailable(barId, true);
                    k->SetBarType(barId, barKind == kwMenu      ? btMenu
                                         : barKind == kwToolbar ? btToolbar
                                                                : btHotkeyTable);
                }
                break;
            }
            case kwEditorFileLoadKind:
            case kwEditorFileSaveKind: {
                std::string kindName;
                ReadString(kindName);
                Expect(kStringOnly);
                if (TServerWindowKind* k = FindKind(record, kindName))
                    (kind == kwEditorFileLoadKind ? k->LoadKinds : k->SaveKinds)
                        .push_back(TokenText());
                break;
            }
            case kwUpdates: {
                Expect(kStringOnly);
                const std::string target = TokenText();
                // Each file read through "Updates" is read inside this one: a long chain of them
                // would use up the stack. Past the limit the chain is not followed; the files
                // further down are still installed, as every install file of the folder is.
                if (registry_.LoadingDepth() >= kMaxUpdatesDepth) {
                    std::fprintf(stderr,
                                 "qev: %s: \"Updates %s\" not followed: install files update "
                                 "each other more than %zu deep\n",
                                 FileName().c_str(), target.c_str(), kMaxUpdatesDepth);
                } else if (TServerRecord* installed = registry_.InstallServer(target)) {
                    // The name is the one read so far, so EditorName has to stand before Updates
                    // in the file. No check for duplicates is needed, as the record has only just
                    // been installed.
                    installed->UpdatedBy.push_back(record.Name);
                } else if (TServerRecord* earlier = registry_.Servers().FindByInstallFileName(
                               TClientRegistry::WithInstallExtension(target))) {
                    // Installed before this file: keep the relation all the same, so that it
                    // does not depend on the order in which the files were read.
                    const bool known = std::any_of(
                        earlier->UpdatedBy.begin(), earlier->UpdatedBy.end(),
                        [&](const std::string& n) { return SameTextNoCase(n, record.Name); });
                    // Repeated Updates entries for one target add the name once, and a record is
                    // never listed as its own updater.
                    if (!known && earlier != &record) earlier->UpdatedBy.push_back(record.Name);
                }
                break;
            }
            case kwResourceDependency:
                Expect(kStringOnly);
                record.Dependencies.push_back(TokenText());
                break;
            default: break;  // already reported
        }
    }
}

// Called once EditorCommand has been taken, so the next token is the command's name. The block
// runs to "End"; if the file ends first, what was read so far is still returned as a process.
std::unique_ptr<TServerProcess> TINSFileTokenizer::ReadProcess() {
    auto process = std::make_unique<TServerProcess>();
    Expect(kStringOnly);
    process->SetName(std::string(TrimText(TokenText())));
    static const TokenKindSet inProcess =
        TokenKinds({tkEnd, kwLongSummary, kwHelpFileName, kwSimpleParameter, kwSimpleArrayParameter,
                    kwMultiChoiceParameter, kwMultiChoiceArrayParameter});
    static const TokenKindSet choiceOrEnd = TokenKinds({tkString, kwEndChoices});
    for (;;) {
        const int kind = Expect(inProcess);
        switch (kind) {
            case tkEnd:
            case tkEndOfFile: return process;
            case kwLongSummary: ReadString(process->LongSummary); break;
            case kwHelpFileName: ReadString(process->HelpFileName); break;
            case kwSimpleParameter:
            case kwSimpleArrayParameter:
                Expect(kStringOnly);
                process->AddParameter(TokenText(), false, kind == kwSimpleArrayParameter);
                break;
            case kwMultiChoiceParameter:
            case kwMultiChoiceArrayParameter: {
                Expect(kStringOnly);
                // The index ties the choices that follow to this parameter. They are plain strings
                // up to EndChoices: 'Size' 'Small' 'Large' EndChoices makes one parameter, Size,
                // with two choices.
                const int index =
                    process->AddParameter(TokenText(), true, kind == kwMultiChoiceArrayParameter);
                for (;;) {
                    const int choice = Expect(choiceOrEnd);
                    if (choice == kwEndChoices || choice == tkEndOfFile) break;
                    if (choice == tkString) process->AddChoice(index, TokenText());
                }
                // The inner loop stops for two reasons: after EndChoices the process goes on with
                // its next entry, while the end of the file ends the process too.
                if (TokenKind() == tkEndOfFile) return process;
                break;
            }
            default: break;  // already reported
        }
    }
}

// The five strings have no keywords and are told apart by position alone: in 'DefaultEditor'
// 'Document' 'TXT' 'Default editor window' 'MAINICON' the third, TXT, becomes the default
// extension.
std::unique_ptr<TServerWindowKind> TINSFileTokenizer::ReadWindowKind() {
    auto kind = std::make_unique<TServerWindowKind>();
    ReadString(kind->Name);
    ReadString(kind->NewDocumentName);
    ReadString(kind->DefaultExtension);
    ReadString(kind->Description);
    ReadString(kind->IconName);
    return kind;
}

std::unique_ptr<TServerRecord> LoadInstallFile(TClientRegistry& registry, const std::string& path) {
    const std::string name(NamePartAtEitherSlash(path));
    // Must come before the guard, which puts this very name on the list; the other way round every
    // file would look like a cycle.
    if (registry.IsLoading(name)) return nullptr;
    LoadingGuard loading(registry, name);
    if (registry.Servers().FindByInstallFileName(name)) return nullptr;

    auto record = std::make_unique<TServerRecord>();
    record->InstallFileName = path;
    try {
        TINSFileTokenizer tokenizer(TokenizerInput::FromFile(path), registry, registry.Prompts());
        tokenizer.ReadInstallFile(*record);
    } catch (const EUserCancelled&) {
        // The half-read record is dropped, but servers that its Updates entries had already
        // installed stay in the registry.
        return nullptr;
    }
    // The server's name is known only after reading, and a file read through Updates may have
    // installed a server of that name in the meantime, so this check cannot move up.
    if (registry.Servers().FindServer(record->Name) || !record->Available()) return nullptr;
    return record;
}

}  // namespace qev
