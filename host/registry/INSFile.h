// Install files (".INS"): what a server declares about itself, read into a server record.
//
//   'Veltrana Install File'
//   'Client'
//   EditorName 'Client'
//   EditorWindowKind 'DefaultEditor' 'Document' 'TXT' 'Default editor window' 'MAINICON'
//   EditorBar 'DefaultEditor' 'MNDefaultMenu' Menu
//   EditorCommand 'QuitFromZelvin'
//       LongSummary 'Closes all documents and ends the program.'
//   End
#pragma once

#include <memory>
#include <string>

#include "host/tokenizer/FileTokenizer.h"

namespace qev {

class TClientRegistry;
class TServerProcess;
class TServerRecord;
class TServerWindowKind;

enum : int {
    kwLongSummary = 6,
    kwHelpFileName,
    kwSimpleParameter,
    kwMultiChoiceParameter,
    kwSimpleArrayParameter,
    kwMultiChoiceArrayParameter,
    kwEndChoices,
    kwEditorCommand,
    kwEditorName,
    kwVersion,
    kwDate,
    kwHelpAboutInfo,
    kwCopyright,
    kwEditorExePath,
    kwEditorDescription,
    kwStartupMode,
    kwStartupBitmap,
    kwEditorWindowKind,
    kwEditorBar,
    kwEditorFileLoadKind,
    kwEditorFileSaveKind,
    kwSupportsDDB,
    kwMenu,
    kwToolbar,
    kwHotkeyTable,
    kwUpdates,
    kwResourceDependency,
    kwSystemExtension,  // 33, the last
};

class TINSFileTokenizer final : public TFileTokenizer {
public:
    // registry: where Updates entries install the servers they name and where window kinds of
    // servers installed earlier are found. Both must outlive the tokenizer.
    TINSFileTokenizer(const TokenizerInput& input, TClientRegistry& registry,
                      PromptService* prompts = nullptr);

    // Reads the whole file into record. Raises EUserCancelled when the user cancels at an error.
    void ReadInstallFile(TServerRecord& record);
    std::unique_ptr<TServerProcess> ReadProcess();
    std::unique_ptr<TServerWindowKind> ReadWindowKind();

protected:
    std::string GetKeywordText(int code) const override;
    int GetLastKeyword() const override { return kwSystemExtension; }

private:
    TServerWindowKind* FindKind(TServerRecord& record, const std::string& name) const;
    TClientRegistry& registry_;
};

// Reads the install file at path into a new record. Nothing when the file is being read
// higher up (a cycle of Updates entries), is installed already, names a server that is
// installed already, names a library that does not exist (except for "Client"), or the user
// cancelled reading it. The record is not added to the registry.
std::unique_ptr<TServerRecord> LoadInstallFile(TClientRegistry& registry, const std::string& path);

}  // namespace qev
