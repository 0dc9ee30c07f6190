// A process launcher: a process id and its parameters, with everything a menu item, toolbar
// button, edit or combo item or shortcut shows for it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/resources/ServerResource.h"
#include "rtl/abi/AbiTypes.h"

namespace qev {

class TProcessLauncher;

// Size of the parameter buffer a launcher sends; the text is cut to 1023 bytes.
constexpr int kLauncherBufferSize = 1024;

// One bar action bound to a launcher. FreeAction destroys the action; it is called when the
// launcher dies (after the reference has been taken off the list).
struct TActionReference {
    void* Action = nullptr;
    void* Component = nullptr;
    std::function<void(TProcessLauncher&)> Callback;
    std::function<void()> FreeAction;
};

// What GetState answers.
struct TLauncherState {
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    std::string Caption;
    std::string Image;
};

// The entry handed to a server with "_UpdateHandler_" (object;entry): the server calls
// entry(object) to have the launcher refresh its items. A launcher that has been freed is
// recognised and ignored, so a late call from a server is harmless.
using TLauncherUpdateEntry = void (*)(void* object);
void LauncherUpdateEntry(void* object);

class TProcessLauncher : public TServerResource {
public:
    static constexpr const char* kKindName = "PL";
    TProcessLauncher(ResourceRegistry& registry, std::string id, bool system)
        : TServerResource(registry, std::move(id), system) {}

    std::string GetKindName() const override { return kKindName; }
    void GetFieldNames(std::vector<std::string>& list) const override;
    void GetFieldDefaults(std::vector<std::string>& list) const override;
    void GetFieldValues(std::vector<std::string>& list) const override;
    // Params from outside never carry the parameters only the host adds ("_Value_" and the like).
    bool SetField(std::string_view name, std::string_view value) override;

    // "Server:Process" when both parts are set, else empty.
    [[nodiscard]] std::string GetCommand() const;
    void SetCommand(std::string_view text);
    [[nodiscard]] const std::string& ServerName() const { return serverName_; }
    [[nodiscard]] const std::string& ProcessName() const { return processName_; }
    // Description, else the process's long summary, else Caption.
    [[nodiscard]] std::string GetDescription() const;
    void SetShortcut1(std::string_view text);
    void SetShortcut2(std::string_view text);

    [[nodiscard]] const std::string& Params() const { return params_; }
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    [[nodiscard]] const std::string& Image() const { return image_; }
    [[nodiscard]] const std::string& Description() const { return description_; }
    [[nodiscard]] const std::string& Shortcut1() const { return shortcut1_; }
    [[nodiscard]] const std::string& Shortcut2() const { return shortcut2_; }
    // Key and shift of each shortcut: 0 before a text is set, -1 for a text naming no key.
    [[nodiscard]] int Key1() const { return key1_; }
    [[nodiscard]] int Shift1() const { return shift1_; }
    [[nodiscard]] int Key2() const { return key2_; }
    [[nodiscard]] int Shift2() const { return shift2_; }
    [[nodiscard]] const std::string& EditorKind() const { return editorKind_; }
    [[nodiscard]] int EditorWidth() const { return editorWidth_; }
    [[nodiscard]] bool DefaultEnabled() const { return defaultEnabled_; }
    [[nodiscard]] bool DefaultVisible() const { return defaultVisible_; }
    [[nodiscard]] bool DefaultChecked() const { return defaultChecked_; }
    // Current text of the launcher's edit and combo items.
    [[nodiscard]] const std::string& Value() const { return value_; }

    // Edits by the customisation dialogs: a user launcher changes directly; a system launcher
    // gets one user change record with the values that differ (none when nothing differs).
    void SetProperties(std::string_view command, std::string_view caption, std::string_view params,
                       std::string_view image, std::string_view description,
                       std::string_view shortcut1, std::string_view shortcut2,
                       std::string_view editorKind, int editorWidth);
    void SetFieldValue(std::string_view name, std::string_view value);
    // A new user launcher with the same command and texts, no shortcuts, default states.
    TProcessLauncher* Clone() const;
    // A bar item's width changed; userSet tells whether the user set it.
    void BarItemWidthChanged(int width, bool userSet);

    // Sends the process with Params, "_Value_" (when Value is set) and extras, joined by "|",
    // in a buffer of kLauncherBufferSize bytes. The answer is not used.
    void Execute(IInterface* view, const std::vector<std::string>& extras = {});
    void ExecuteEdit(IInterface* view);
    void ExecuteWithParameter(IInterface* view, std::string_view parameter);
    // Stores Value and runs the process with the current view when it changed.
    void SetValue(std::string_view value);
    // Hands the server "_UpdateHandler_" so it can call DoUpdate later.
    void RegisterUpdateHandler();
    void DoUpdate();

    // From the running server, or the defaults while it is not running; never starts it.
    [[nodiscard]] TLauncherState GetState(IInterface* view);

    void AddActionReference(void* action, void* component,
                            std::function<void(TProcessLauncher&)> callback,
                            std::function<void()> freeAction = {});
    void RemoveActionReference(void* action);
    [[nodiscard]] void* FindActionReference(void* component) const;
    [[nodiscard]] const std::vector<TActionReference>& ActionReferences() const {
        return references_;
    }
    // Calls every reference's callback, in order.
    void NotifyChanged();

    std::function<void(TProcessLauncher&)> updateHook;
    std::function<void(TProcessLauncher&)> destroyHook;

protected:
    void BeforeFree() override;

private:
    std::string serverName_, processName_;
    std::string params_, caption_, image_, description_;
    std::string shortcut1_, shortcut2_;
    int key1_ = 0, shift1_ = 0, key2_ = 0, shift2_ = 0;
    std::string editorKind_;
    bool defaultEnabled_ = true, defaultVisible_ = true, defaultChecked_ = false;
    int editorWidth_ = 0;
    std::string value_;
    std::vector<TActionReference> references_;
};

}  // namespace qev
