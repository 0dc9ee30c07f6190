/*
 * Owns the server records and keeps indexes of plain pointers into them, by server name, install
 * file and window kind. AddServer fills all the indexes at once, and the look-ups fold their
 * argument with the same Key function, so both sides must go on using it.
 */
#include "host/registry/InstalledServers.h"

#include "host/registry/SystemFiles.h"
#include "host/resources/ResourceStore.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {

namespace {

// Folds only a to z ('a' 97 becomes 'A' 65), whatever the locale. Other bytes stay as they are, so
// accented letters still differ by case.
std::string Key(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

}  // namespace

TInstalledServers::TInstalledServers(ResourceStore* resources, PromptService* prompts,
                                     IconRegistrar* icons)
    : icons_(icons), resources_(resources ? resources : &ProgramResources()), prompts_(prompts) {}

TInstalledServers::~TInstalledServers() = default;

TServerRecord* TInstalledServers::AddServer(std::unique_ptr<TServerRecord> record) {
    TServerRecord* r = record.get();
    r->SetServers(this);
    servers_.push_back(std::move(record));
    // emplace keeps the first entry for a key: a later record of the same name is reached by index
    // but not by name. The pointers stay valid as servers_ grows, since only the owning pointers
    // move.
    byName_.emplace(Key(r->Name), r);
    byInstallFile_.emplace(Key(TrimText(NamePartAtEitherSlash(TrimText(r->InstallFileName)))), r);
    if (r->Name == "Client") r->LibraryHandle = GetHostModuleHandle();
    // Kinds are indexed at this moment only; one added to the record later would not be found
    // here.
    for (int i = 0; i < r->WindowKindCount(); ++i) {
        TServerWindowKind* kind = r->WindowKind(i);
        kinds_.push_back(kind);
        kindsByName_.emplace(Key(kind->Name), kind);
    }
    r->RegisterIcons();
    return r;
}

TServerRecord* TInstalledServers::FindServer(std::string_view name) const {
    const auto it = byName_.find(Key(name));
    return it == byName_.end() ? nullptr : it->second;
}

TServerRecord* TInstalledServers::FindByInstallFileName(std::string_view fileName) const {
    const auto it = byInstallFile_.find(Key(TrimText(NamePartAtEitherSlash(TrimText(fileName)))));
    return it == byInstallFile_.end() ? nullptr : it->second;
}

// "A:B:C" gives server "A" and process "B:C", while plain "Quit" is looked up in "Client". An
// unknown server gives nullptr.
TServerProcess* TInstalledServers::FindProcess(std::string_view processId) const {
    std::string_view server = "Client", process = processId;
    if (const std::size_t colon = processId.find(':'); colon != std::string_view::npos) {
        server = processId.substr(0, colon);
        process = processId.substr(colon + 1);
    }
    const TServerRecord* record = FindServer(server);
    return record ? record->FindProcess(process) : nullptr;
}

TServerWindowKind* TInstalledServers::FindWindowKind(std::string_view name) const {
    const auto it = kindsByName_.find(Key(name));
    return it == kindsByName_.end() ? nullptr : it->second;
}

TServerRecord* TInstalledServers::GetServer(int index) const {
    return index >= 0 && index < ServerCount() ? servers_[index].get() : nullptr;
}

TServerWindowKind* TInstalledServers::GetWindowKind(int index) const {
    return index >= 0 && index < WindowKindCount() ? kinds_[index] : nullptr;
}

void TInstalledServers::LoadAllResources() {
    for (const auto& r : servers_) r->LoadResources();
    resources_->RunUpdatePasses();
}

}  // namespace qev
