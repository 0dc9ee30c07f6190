// Tools-layout files (.TLT): the installation's layouts in the System folder and the user's
// "UserTools.TLT" in the user folder. Plain text, one item per line, CR LF, two blanks of
// indentation per level, blocks closed by "End".
#pragma once

#include <memory>
#include <string>

#include "gui/model/layout/ToolsLayout.h"

namespace qev {

class PromptService;

// The text of the file for a layout.
[[nodiscard]] std::string ToolsLayoutText(const TToolsLayout& layout);

// Writes the layout to a temporary file and renames it over path, so a failed or interrupted
// write leaves the old file whole. false on failure (error says why); callers may ignore it.
bool WriteToolsLayoutFile(const TToolsLayout& layout, const std::string& path,
                          std::string* error = nullptr);

// nullptr when the file does not exist. Otherwise a new layout with what the file holds. A
// damaged file is reported (the tokenizer's question, answered by prompts, nullptr: the
// program's prompt service); cancelling, or the file ending early, gives the blocks completed
// before and the placement values read so far. Reading never sets the placement flag. whole
// (when given) says whether the file read to its end without an error; a missing file counts as
// whole, one that cannot be read (an exception) as not.
[[nodiscard]] std::unique_ptr<TToolsLayout> ReadToolsLayoutFile(const std::string& path,
                                                                PromptService* prompts = nullptr,
                                                                bool* whole = nullptr);
// The same over text in memory; fileName is used in messages.
[[nodiscard]] std::unique_ptr<TToolsLayout> ReadToolsLayoutText(const std::string& fileName,
                                                                const std::string& text,
                                                                PromptService* prompts = nullptr);

// Reads the file and merges what it gave into layout; a missing file changes nothing. whole as
// for ReadToolsLayoutFile.
void MergeToolsLayoutFile(const std::string& path, TToolsLayout& layout,
                          PromptService* prompts = nullptr, bool* whole = nullptr);

}  // namespace qev
