// Helpers every part of the system needs: wildcards, the standard message boxes, text and
// number helpers, a token reader for text files, file names, the special folders, the keyboard
// state, colour arithmetic and the wait cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "rtl/Prompt.h"
#include "rtl/Rt_Color.h"
#include "rtl/TWildCard.h"
#include "rtl/TextRules.h"

namespace qev {

// Standard messages, through the prompt seam.
void ShowErrorMessage(const std::string& msg);        // "Veltrana Error", OK
void ShowInformationMessage(const std::string& msg);  // "Veltrana Information", OK
bool ConfirmYesNo(const std::string& msg);            // "Confirm", Yes/No: true on Yes
bool ConfirmOkCancel(const std::string& msg);         // "Confirm", OK/Cancel: true on OK
// "Feature Not Implemented in this version", a blank line, feature, a line break and details.
void ShowNotImplemented(const std::string& feature, const std::string& details);

// Text and numbers.
// Identical, else equal after trimming, ignoring ASCII case.
bool SameTrimmedText(std::string_view a, std::string_view b);
// A whole 32-bit number in decimal (or hexadecimal after "$" or "0x"), leading blanks and a sign
// allowed; an empty text counts as "0". false with value = the 1-based position of the first bad
// character (one past the end when digits are missing).
bool StrToIntChecked(std::string_view s, std::int32_t& value);
std::string IntToString(std::int64_t n);
inline int IntMax(int a, int b) { return a > b ? a : b; }
inline int IntMin(int a, int b) { return a < b ? a : b; }

// Token reader. Separators are NUL, TAB, LF, CR, blank, apostrophe, "(", ")" and ",". A token
// that starts right after an apostrophe runs to the next apostrophe and may hold separators
// other than the apostrophe; two apostrophes in a row give an empty token. The end of input
// ends a token (and gives an empty one when nothing is left).
std::string ReadTextToken(std::istream& in);
// The next token as a whole number, -1 when it is not one.
std::int32_t ReadTextInteger(std::istream& in);
// The line counter of the two readers: every line end they read (CR, LF or CR LF) counts once.
// Never reset here; readers reset it before a file.
int TextLineCount();
void SetTextLineCount(int count);

// Files and names.
// Scans from the end: the last "." gives its 1-based position and true; a ":", "\" or "/" met
// first gives false.
bool FindExtensionDot(std::string_view fileName, std::size_t& pos);
// false when the file does not exist; else true when it cannot be written.
bool IsFileReadOnly(const std::string& fileName);
// The absolute form of path (relative to the current folder), with empty, "." and ".." parts
// folded as text. Links are never followed: a link keeps its own name. Empty stays empty.
std::string GetLongFileName(const std::string& path);
// The text form under which two spellings of one document path compare equal: an operating-
// system path (one starting with "/", or holding neither ":" nor "\") as GetLongFileName gives
// it; a path of the virtual file system with its "." and ".." parts folded under its drive.
// Letter case is kept.
std::string DocumentPathKey(std::string_view path);
// The running program's own module (also when called inside a plug-in); dlsym searches it.
void* GetHostModuleHandle();

// Folders. Folder texts have no trailing "/" unless said.
constexpr int kFolderAppData = 26;
constexpr int kFolderCommonAppData = 35;
constexpr int kFolderDocuments = 5;
// The folders for kFolderAppData, kFolderCommonAppData and kFolderDocuments; empty otherwise.
std::string GetSpecialFolder(int csidl);
std::string GetAppDataFolder();        // UserConfigFolder()
std::string GetCommonAppDataFolder();  // $XDG_DATA_HOME, else ~/.local/share
std::string GetDocumentsFolder();      // the user's documents folder
// The folder of the running program with a trailing "/", letter case kept.
std::string GetProgramFolder();
std::string GetExamplesFolder();  // GetProgramFolder() + "Examples/"
// UserDataFolder(), created when missing: the user folder of the system. Empty (and nothing
// created) when the user's folders are unknown.
std::string GetUserMakerDataFolder();
// GetCommonAppDataFolder() + "/Korbant", created when missing.
std::string GetCommonMakerDataFolder();

// Keyboard and system. The window layer installs the hooks; without them keys read as up.
enum class ModifierKey { Shift, Ctrl, Alt };
using KeyStateHook = std::function<bool(ModifierKey)>;
void SetKeyStateHook(KeyStateHook hook);  // empty restores the default
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();
// Bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
unsigned MakeShiftState(bool shift, bool ctrl, bool alt);
constexpr unsigned kShiftStateShift = 1u << 0;
constexpr unsigned kShiftStateAlt = 1u << 1;
constexpr unsigned kShiftStateCtrl = 1u << 2;
inline bool IsDBCSEnabled() { return false; }
inline bool IsWindowsXPOrLater() { return true; }

// Wait cursor: one program-wide nesting counter. The hook is called with true when the counter
// goes from 0 to 1 (show the busy cursor) and with false when it returns to 0 (the arrow).
using WaitCursorHook = std::function<void(bool busy)>;
void SetWaitCursorHook(WaitCursorHook hook);  // empty: no cursor changes
void BeginWaitCursor();
void EndWaitCursor();  // never below 0
int WaitCursorDepth();

}  // namespace qev
