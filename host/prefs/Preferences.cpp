/*
 * Keeps the user's preferences as plain fields and moves them to and from one section of a
 * registry store. Two tables tie value names to fields and drive both Load and TrySave, while the
 * dialog font is handled by hand in both. Defaults are set on construction, so Load only overrides
 * what the store holds in usable form. FindIniFolder stands apart from the store: it settles the
 * file that the INI helpers use.
 */
#include "host/prefs/Preferences.h"

#include <cstdio>
#include <optional>

#include "host/prefs/IniPath.h"
#include "host/prefs/IniUtil.h"
#include "platform/registry/RegistryStore.h"
#include "rtl/Rt_Util.h"

namespace qev {

namespace {

// The member pointer lets one loop read or write the field of any object. A row added to the table
// is loaded and saved without further code.
struct BoolPref {
    const char* name;
    bool TSystemPreferences::*field;
};

// low and high are both inclusive and bind SetInteger and so Load, but not code that assigns the
// field directly.
struct IntPref {
    const char* name;
    std::int32_t TSystemPreferences::*field;
    std::int32_t low, high;
};

// In the order they are saved.
constexpr BoolPref kBools[] = {
    {"Status Bar Visible", &TSystemPreferences::statusBarVisible},
    {"Command Status Bar Visible", &TSystemPreferences::commandStatusBarVisible},
    {"Use Client System Font", &TSystemPreferences::useClientSystemFont},
    {"Suppress Startup Screen", &TSystemPreferences::suppressStartupScreen},
    {"Auto Transparent Toolbars", &TSystemPreferences::autoTransparentToolbars},
    {"Dynamic Auto Transparency", &TSystemPreferences::dynamicAutoTransparency},
    {"Autosave Tools Layout", &TSystemPreferences::autosaveToolsLayout},
    {"Suppress Product Startup", &TSystemPreferences::suppressProductStartup},
    {"Animated Panels", &TSystemPreferences::animatedPanels},
};

constexpr IntPref kInts[] = {
    {"Highest Transparency", &TSystemPreferences::highestTransparency, 0, 100},
    {"Lowest Transparency", &TSystemPreferences::lowestTransparency, 0, 100},
    {"Transparency Force", &TSystemPreferences::transparencyForce, 0, 100},
    {"Animation Speed", &TSystemPreferences::animationSpeed, 0, 100},
    {"Popup delay", &TSystemPreferences::popupDelay, 0, 100},
    {"Hide delay", &TSystemPreferences::hideDelay, 0, 100},
};

constexpr const char* kFont = "Dialog Font";
constexpr std::int32_t kMinFontSize = 1;
constexpr std::int32_t kMaxFontSize = 1000;

std::string FontValue(const char* suffix) { return std::string(kFont) + suffix; }

}  // namespace

// Runs after the initialisers in the class, so these values replace the ones given there; the
// font's colour and styles keep theirs.
TSystemPreferences::TSystemPreferences(RegistryStore& store, bool dbcs) : store_(store) {
    useClientSystemFont = dbcs;
    dialogFont.name = dbcs ? "System" : "Helv";
    dialogFont.size = dbcs ? 10 : 8;
}

std::string TSystemPreferences::FindIniFolder() {
    std::string folder;
    if (commandLine_)
        GetIniFolder(*commandLine_, folder);
    else
        GetIniFolder(folder);
    // This changes program-wide state: from here on, the INI helpers read and write in this
    // folder.
    SetIniFileName(folder + "/" + kIniFileName);
    return folder;
}

// Finds the row by comparing member pointers. The three outputs are left as they were when no row
// matches.
bool TSystemPreferences::IntegerRange(std::int32_t TSystemPreferences::*field, const char*& name,
                                      std::int32_t& low, std::int32_t& high) {
    for (const auto& p : kInts) {
        if (p.field != field) continue;
        name = p.name;
        low = p.low;
        high = p.high;
        return true;
    }
    return false;
}

bool TSystemPreferences::SetInteger(std::int32_t TSystemPreferences::*field, std::int32_t value) {
    const char* name = nullptr;
    std::int32_t low = 0, high = 0;
    if (!IntegerRange(field, name, low, high) || value < low || value > high) return false;
    this->*field = value;
    return true;
}

void TSystemPreferences::Load() {
    for (const auto& p : kBools)
        if (const auto v = store_.ReadBool(kSection, p.name)) this->*p.field = *v;
    // The result is dropped on purpose: a stored 150 for "Popup delay" is refused and the field
    // keeps its value, 25 on a fresh object.
    for (const auto& p : kInts)
        if (const auto v = store_.ReadInteger(kSection, p.name)) (void)SetInteger(p.field, *v);

    if (const auto name = store_.ReadString(kSection, FontValue(" Name")); name && !name->empty())
        dialogFont.name = *name;
    // The colour has no range check, since system-colour references have the top bit set and are
    // negative as 32-bit integers; 0x80000008 is one.
    if (const auto color = store_.ReadInteger(kSection, FontValue(" Color")))
        dialogFont.color = *color;
    if (const auto size = store_.ReadInteger(kSection, FontValue(" Size"));
        size && *size >= kMinFontSize && *size <= kMaxFontSize)
        dialogFont.size = *size;
    // A missing value counts as false and changes nothing, so loading twice can add styles but not
    // clear them.
    const auto addStyle = [&](const char* suffix, bool& style) {
        if (store_.ReadBool(kSection, FontValue(suffix)).value_or(false)) style = true;
    };
    addStyle(" Italic", dialogFont.italic);
    addStyle(" Bold", dialogFont.bold);
    addStyle(" Underline", dialogFont.underline);
    addStyle(" StrikeOut", dialogFont.strikeOut);
}

// Writes the names that Load reads, so the two must change together. Erasing the section first
// also drops values that are not written below. Integers go out unchecked: a field assigned 150
// directly is saved as 150 and then ignored by the next Load.
bool TSystemPreferences::TrySave(std::string* error) {
    // The section is rebuilt in memory; the file is replaced only once the new one is complete.
    store_.EraseSection(kSection);
    for (const auto& p : kBools) store_.WriteBool(kSection, p.name, this->*p.field);
    for (const auto& p : kInts) store_.WriteInteger(kSection, p.name, this->*p.field);
    store_.WriteString(kSection, FontValue(" Name"), dialogFont.name);
    store_.WriteInteger(kSection, FontValue(" Color"), dialogFont.color);
    store_.WriteInteger(kSection, FontValue(" Size"), dialogFont.size);
    store_.WriteBool(kSection, FontValue(" Italic"), dialogFont.italic);
    store_.WriteBool(kSection, FontValue(" Bold"), dialogFont.bold);
    store_.WriteBool(kSection, FontValue(" Underline"), dialogFont.underline);
    store_.WriteBool(kSection, FontValue(" StrikeOut"), dialogFont.strikeOut);
    return store_.Save(error);
}

// The store may fail without giving a reason, so an empty text is replaced before the caller shows
// it.
bool TSystemPreferences::Save(std::string& error) {
    if (TrySave(&error)) return true;
    error = "The preferences were not saved: " + (error.empty() ? "unknown error" : error);
    return false;
}

TSystemPreferences& SystemPreferences() {
    // Created on first use and never deleted, so it stays usable while other static objects are
    // destroyed at exit. Nothing is saved by its going away; Save has to be called.
    static TSystemPreferences* prefs = new TSystemPreferences(UserRegistry(), IsDBCSEnabled());
    return *prefs;
}

}  // namespace qev
