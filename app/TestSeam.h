// The one place the program learns that the test suite runs it: the suite preloads a small
// library (LD_PRELOAD) that defines QevTestSeamHeadless. Nothing else changes the program's
// behaviour for tests, and a user's program never has the library.
#pragma once

#include <string>
#include <vector>

namespace qev {

// True when the preloaded test library asks for a headless run: message boxes keep their
// scripted answers, and the host's dialogs write what they show to stderr and answer at once.
[[nodiscard]] bool TestSeamHeadless();

// In a headless run, the files the test library picks in the host's file-open prompt (it may
// pick none). Empty without the library.
[[nodiscard]] std::vector<std::string> TestSeamOpenFiles(const std::string& filter);

// In a headless run, the script of the next use of the dialog of that object name (see
// HeadlessDialogs.h); empty without the library or without a script.
[[nodiscard]] std::string TestSeamDialogScript(const std::string& dialogName);

}  // namespace qev
