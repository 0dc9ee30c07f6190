// The user's preferences: one program-wide object with built-in defaults, loaded from the
// registry section "Client Preferences" at start-up and saved there at shut-down. Servers read
// and change the values in memory in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/ClientServices.h"

namespace qev {

class RegistryStore;

// The dialog font as stored: seven values "Dialog Font Name", " Color", " Size", " Italic",
// " Bold", " Underline", " StrikeOut". Color is a colour value of the class library (RGB in the
// low three bytes, or a system-colour reference with the top bit set).
struct FontPref {
    static constexpr std::int32_t kWindowText = static_cast<std::int32_t>(0x80000008u);
    std::string name;
    std::int32_t color = kWindowText;
    std::int32_t size = 8;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontPref&) const = default;
};

class TSystemPreferences final : public ClientPreferences {
public:
    static constexpr const char* kSection = "Client Preferences";

    // The store must outlive the object. dbcs chooses the system-dependent defaults.
    explicit TSystemPreferences(RegistryStore& store, bool dbcs = false);

    // The command line FindIniFolder reads; arguments[0] is the program. Until set, the program's
    // own arguments.
    void SetCommandLine(std::vector<std::string> arguments) { commandLine_ = std::move(arguments); }
    // Finds QEV.INI ("INIPATH=<folder>" on the command line, else the user folder), makes it the
    // file of the INI helpers (SetIniFileName) and gives its folder without a trailing separator.
    std::string FindIniFolder() override;

    // Reads every value from the store; a missing value, one of the wrong type or one out of its
    // range keeps the current value. The font is read last; its styles only add (a style that
    // reads false does not remove one already set).
    void Load() override;
    // Replaces the section with every value and saves the store atomically. Reports a failure on
    // stderr; TrySave says why.
    bool Save(std::string& error) override;
    [[nodiscard]] bool TrySave(std::string* error = nullptr);

    // Stores value in one of the integer preferences below when it lies in the range that
    // loading accepts; otherwise the preference keeps its value and the result is false.
    bool SetInteger(std::int32_t TSystemPreferences::*field, std::int32_t value);
    // The name and range of an integer preference; false for a field that is none.
    static bool IntegerRange(std::int32_t TSystemPreferences::*field, const char*& name,
                             std::int32_t& low, std::int32_t& high);

    bool SuppressStartupScreen() override { return suppressStartupScreen; }
    bool SuppressProductStartup() override { return suppressProductStartup; }

    // The values, with their value names and defaults.
    bool statusBarVisible = true;           // "Status Bar Visible"
    bool commandStatusBarVisible = false;   // "Command Status Bar Visible"
    bool useClientSystemFont = false;       // "Use Client System Font": true under DBCS
    bool suppressStartupScreen = false;     // "Suppress Startup Screen"
    bool autoTransparentToolbars = true;    // "Auto Transparent Toolbars"
    bool dynamicAutoTransparency = true;    // "Dynamic Auto Transparency"
    bool autosaveToolsLayout = true;        // "Autosave Tools Layout"
    bool suppressProductStartup = false;    // "Suppress Product Startup"
    bool animatedPanels = true;             // "Animated Panels"
    std::int32_t highestTransparency = 90;  // "Highest Transparency", percent 0-100
    std::int32_t lowestTransparency = 10;   // "Lowest Transparency", percent 0-100
    std::int32_t transparencyForce = 25;    // "Transparency Force", 0-100
    std::int32_t animationSpeed = 25;       // "Animation Speed", 0-100
    std::int32_t popupDelay = 25;           // "Popup delay", 0-100
    std::int32_t hideDelay = 25;            // "Hide delay", 0-100
    FontPref dialogFont;                    // "Dialog Font": "Helv" 8, or "System" 10 under DBCS

private:
    RegistryStore& store_;
    std::optional<std::vector<std::string>> commandLine_;
};

// The program's preferences over UserRegistry(), with the defaults of this system.
TSystemPreferences& SystemPreferences();

}  // namespace qev
