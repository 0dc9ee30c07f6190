/*
 * Holds one launchable command with its look, shortcuts and user value, and turns it into messages
 * to a server. Edits go straight into the members of a user launcher, but become change records
 * applied by the registry for a system one. Running joins the parameters, value and extras into
 * one "|"-separated text; asking for the state sends the parameters the same way and may bring
 * back a new value. Attached actions hear of changes through callbacks, and BeforeFree must run
 * before the object goes away, as it cuts off server updates and frees those actions.
 */
#include "host/resources/ProcessLauncher.h"

#include <cstring>
#include <unordered_set>

#include "host/resources/LauncherServices.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceUpdate.h"
#include "host/shortcuts/HotkeyStrings.h"
#include "rtl/Rt_Param.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

// Launchers that handed an update entry to a server and still live.
std::unordered_set<const void*>& LiveUpdateTargets() {
    // The addresses are keys: RegisterUpdateHandler adds one and BeforeFree removes it. An address
    // must not be used as an object until it has been found here.
    static std::unordered_set<const void*> set;
    return set;
}

// Reads a whole decimal number with an optional sign, ignoring outer blanks. Anything else gives
// 0, not the part read so far: "-12" gives -12, "12px" gives 0, and so does 2147483648, one above
// the largest accepted size.
int ParseWidth(std::string_view text) {
    text = TrimText(text);
    if (text.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return 0;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v can't overflow however long the text is.
        if (v > 2147483647LL) return 0;
    }
    return static_cast<int>(negative ? -v : v);
}

// A key of -1 marks text that is no shortcut. The callers keep the text itself either way, so it
// is still saved as entered.
void ParseInto(std::string_view text, int& key, int& shift) {
    int k = -1, s = 0;
    if (!ParseShortcut(text, k, s)) k = -1;
    key = k;
    shift = s;
}

}  // namespace

// Called by servers with the address they were given at registration. The set is searched before
// the cast, so a call that arrives after BeforeFree does nothing.
void LauncherUpdateEntry(void* object) {
    if (object && LiveUpdateTargets().count(object))
        static_cast<TProcessLauncher*>(object)->DoUpdate();
}

// Names, defaults and values are matched by position across three lists. A new field needs the
// same place in each of them, and a branch in SetField.
void TProcessLauncher::GetFieldNames(std::vector<std::string>& list) const {
    list = {"Command",        "Params",         "Caption",        "Image",
            "Description",    "Shortcut1",      "Shortcut2",      "EditorKind",
            "DefaultEnabled", "DefaultVisible", "DefaultChecked", "EditorWidth"};
}

void TProcessLauncher::GetFieldDefaults(std::vector<std::string>& list) const {
    list = {"", "", "", "", "", "", "", "", "True", "True", "False", "0"};
}

void TProcessLauncher::GetFieldValues(std::vector<std::string>& list) const {
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    list = {GetCommand(),       params_,
            caption_,           Registry().Services().StripButtonsFolder(image_),
            description_,       shortcut1_,
            shortcut2_,         editorKind_,
            b(defaultEnabled_), b(defaultVisible_),
            b(defaultChecked_), std::to_string(editorWidth_)};
}

// An unknown name gives false and no notification; a known one notifies even when the value stays
// the same. For the Default fields, text other than "True" in any case means false.
bool TProcessLauncher::SetField(std::string_view name, std::string_view value) {
    auto is = [&](const char* n) { return SameTextNoCase(name, n); };
    if (is("Command"))
        SetCommand(value);
    else if (is("Params"))
        params_ = StripReservedParameters(value);
    else if (is("Caption"))
        caption_ = value;
    else if (is("Image"))
        image_ = value;
    else if (is("Description"))
        description_ = value;
    else if (is("Shortcut1"))
        SetShortcut1(value);
    else if (is("Shortcut2"))
        SetShortcut2(value);
    else if (is("EditorKind"))
        editorKind_ = value;
    else if (is("EditorWidth"))
        editorWidth_ = ParseWidth(value);
    else if (is("DefaultEnabled"))
        defaultEnabled_ = SameTextNoCase(value, "True");
    else if (is("DefaultVisible"))
        defaultVisible_ = SameTextNoCase(value, "True");
    else if (is("DefaultChecked"))
        defaultChecked_ = SameTextNoCase(value, "True");
    else
        return false;
    NotifyChanged();
    return true;
}

std::string TProcessLauncher::GetCommand() const {
    if (serverName_.empty() || processName_.empty()) return {};
    return serverName_ + ":" + processName_;
}

void TProcessLauncher::SetCommand(std::string_view text) {
    if (text == GetCommand()) return;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        serverName_.clear();
        processName_.clear();
        return;
    }
    // Only the first colon separates: "Srv:Open:2" gives server "Srv" and process "Open:2".
    serverName_ = text.substr(0, colon);
    processName_ = text.substr(colon + 1);
}

std::string TProcessLauncher::GetDescription() const {
    if (!description_.empty()) return description_;
    std::string summary = Registry().Services().ProcessSummary(GetCommand());
    return summary.empty() ? caption_ : summary;
}

void TProcessLauncher::SetShortcut1(std::string_view text) {
    shortcut1_ = text;
    ParseInto(text, key1_, shift1_);
}

void TProcessLauncher::SetShortcut2(std::string_view text) {
    shortcut2_ = text;
    ParseInto(text, key2_, shift2_);
}

void TProcessLauncher::SetProperties(std::string_view command, std::string_view caption,
                                     std::string_view params, std::string_view image,
                                     std::string_view description, std::string_view shortcut1,
                                     std::string_view shortcut2, std::string_view editorKind,
                                     int editorWidth) {
    // The members are set directly because going through SetField would notify once per field
    // instead of once in all.
    if (!System()) {
        SetCommand(command);
        caption_ = caption;
        params_ = StripReservedParameters(params);
        image_ = image;
        description_ = description;
        SetShortcut1(shortcut1);
        SetShortcut2(shortcut2);
        editorKind_ = editorKind;
        editorWidth_ = editorWidth;
        NotifyChanged();
        return;
    }
    const std::string width = std::to_string(editorWidth);
    const std::pair<const char*, std::pair<std::string, std::string_view>> fields[] = {
        {"Command", {GetCommand(), command}},
        {"Caption", {caption_, caption}},
        {"Params", {params_, params}},
        {"Image", {image_, image}},
        {"Description", {description_, description}},
        {"Shortcut1", {shortcut1_, shortcut1}},
        {"Shortcut2", {shortcut2_, shortcut2}},
        {"EditorKind", {editorKind_, editorKind}},
    };
    // Made at the first difference, so a call that changes nothing creates no record, and several
    // differences share one. If only the caption and width differ, it holds Caption and
    // EditorWidth.
    TResourceChange* record = nullptr;
    auto add = [&](const char* name, std::string_view value) {
        if (!record) {
            record = Registry().CreateUser<TResourceChange>();
            record->SetTargetID(ID());
        }
        record->AddChange(name, value);
    };
    for (const auto& [name, values] : fields)
        if (values.first != values.second) add(name, values.second);
    if (editorWidth != editorWidth_) add("EditorWidth", width);
    if (record) Registry().Apply(*record);
}

void TProcessLauncher::SetFieldValue(std::string_view name, std::string_view value) {
    if (!System()) {
        SetField(name, value);  // notifies
        return;
    }
    auto* record = Registry().CreateUser<TResourceChange>();
    record->SetTargetID(ID());
    record->AddChange(name, value);
    Registry().Apply(*record);
}

// Copies the command, look, parameters and editor settings. Shortcuts, default states, the current
// value, hooks and action references are not carried over.
TProcessLauncher* TProcessLauncher::Clone() const {
    auto* clone = Registry().CreateUser<TProcessLauncher>();
    clone->serverName_ = serverName_;
    clone->processName_ = processName_;
    clone->caption_ = caption_;
    clone->params_ = params_;
    clone->description_ = description_;
    clone->image_ = image_;
    clone->editorKind_ = editorKind_;
    clone->editorWidth_ = editorWidth_;
    return clone;
}

void TProcessLauncher::BarItemWidthChanged(int width, bool userSet) {
    if (!userSet || width == editorWidth_) return;
    SetProperties(GetCommand(), caption_, params_, image_, description_, shortcut1_, shortcut2_,
                  editorKind_, width);
    // For a system launcher the call above only applies a record. Setting the member here makes a
    // repeated report of the same width return early.
    editorWidth_ = width;
}

// Joins the stored parameters, the value and the extras in that order. Params "Size=3", value "10"
// and the extra "_Edit_=True" give "Size=3|_Value_=10|_Edit_=True".
void TProcessLauncher::Execute(IInterface* view, const std::vector<std::string>& extras) {
    std::string text = params_;
    auto append = [&](std::string_view item) {
        if (!text.empty()) text += '|';
        text += item;
    };
    if (!value_.empty()) {
        // The value is the user's text: a "|" in it starts further pairs, which must not carry
        // the parameters only the host adds.
        const std::size_t bar = value_.find('|');
        std::string item = "_Value_=" + value_.substr(0, bar);
        if (bar != std::string::npos)
            item += "|" + StripReservedParameters(std::string_view(value_).substr(bar + 1));
        append(item);
    }
    for (const std::string& e : extras) append(e);
    // A local copy, since the server may write its answer into the buffer; params_ stays as it was
    // and the answer is dropped on return.
    char buffer[kLauncherBufferSize];
    CopyToBuffer(buffer, kLauncherBufferSize, text);
    const std::string command = GetCommand();
    Registry().Services().SendMessage(command.c_str(), buffer, kLauncherBufferSize, view);
}

void TProcessLauncher::ExecuteEdit(IInterface* view) { Execute(view, {"_Edit_=True"}); }

void TProcessLauncher::ExecuteWithParameter(IInterface* view, std::string_view parameter) {
    Execute(view, {std::string(parameter)});
}

// Sends the command only when the value differs, so setting the same value twice runs it once.
void TProcessLauncher::SetValue(std::string_view value) {
    if (value == value_) return;
    value_ = value;
    Execute(Registry().Services().CurrentView());
}

void TProcessLauncher::RegisterUpdateHandler() {
    // Done before the message goes out, so that an update the server sends while still handling it
    // finds this launcher in the set.
    LiveUpdateTargets().insert(this);
    const TLauncherUpdateEntry entry = &LauncherUpdateEntry;
    ExecuteWithParameter(
        Registry().Services().CurrentView(),
        "_UpdateHandler_=" + MethodToParamString(this, reinterpret_cast<const void*>(entry)));
}

void TProcessLauncher::DoUpdate() {
    if (updateHook) updateHook(*this);
}

// Asks the server only if it is already running, so drawing a bar doesn't start servers.
// Otherwise, or when the query can't be made, the stored defaults, caption and image are the
// answer.
TLauncherState TProcessLauncher::GetState(IInterface* view) {
    LauncherServices& services = Registry().Services();
    const bool running =
        SameTextNoCase(serverName_, "Client") || services.IsServerRunning(serverName_);
    if (running) {
        char params[kLauncherBufferSize];
        char caption[kLauncherBufferSize] = {};
        char image[kLauncherBufferSize] = {};
        CopyToBuffer(params, kLauncherBufferSize, params_);
        Bool32 enabled = 0, checked = 0, visible = 0;
        const std::string command = GetCommand();
        if (services.GetProcessState(command.c_str(), params, view, &enabled, &checked, &visible,
                                     caption, image)) {
            // The server has written to these buffers, so the last byte of each is set to NUL
            // before they are read as strings.
            params[kLauncherBufferSize - 1] = caption[kLauncherBufferSize - 1] =
                image[kLauncherBufferSize - 1] = '\0';
            std::string answered;
            // The answered value is stored directly, not through SetValue, which would send it
            // back as a new command. It is stored before notifying, so a callback that asks again
            // and gets the same answer causes no further round.
            if (enabled && GetParameterValue(params, "_Value_", answered) && answered != value_) {
                value_ = answered;
                NotifyChanged();
            }
            return TLauncherState{enabled != 0, checked != 0, visible != 0, caption, image};
        }
    }
    return TLauncherState{defaultEnabled_, defaultChecked_, defaultVisible_, caption_, image_};
}

void TProcessLauncher::AddActionReference(void* action, void* component,
                                          std::function<void(TProcessLauncher&)> callback,
                                          std::function<void()> freeAction) {
    references_.push_back(
        TActionReference{action, component, std::move(callback), std::move(freeAction)});
}

void TProcessLauncher::RemoveActionReference(void* action) {
    for (auto it = references_.begin(); it != references_.end(); ++it)
        if (it->Action == action) {
            // Erasing invalidates the iterator, so the loop must end here; one call removes one
            // reference.
            references_.erase(it);
            return;
        }
}

void* TProcessLauncher::FindActionReference(void* component) const {
    for (const TActionReference& r : references_)
        if (r.Component == component) return r.Action;
    return nullptr;
}

void TProcessLauncher::NotifyChanged() {
    // A callback may add or drop references: call over a copy.
    std::vector<std::function<void(TProcessLauncher&)>> callbacks;
    for (const TActionReference& r : references_)
        if (r.Callback) callbacks.push_back(r.Callback);
    // A reference dropped by an earlier callback is still called in this round, because its
    // callback was copied.
    for (auto& cb : callbacks) cb(*this);
}

void TProcessLauncher::BeforeFree() {
    // Comes first, so updates are already ignored while the hook and the actions below run. The
    // hook still sees the full list of references.
    LiveUpdateTargets().erase(this);
    if (destroyHook) destroyHook(*this);
    while (!references_.empty()) {
        // Taken out of the list before its action is freed, because FreeAction may call
        // RemoveActionReference on this launcher. Starting from the front each time holds no
        // iterator across that call.
        TActionReference first = std::move(references_.front());
        references_.erase(references_.begin());
        if (first.FreeAction) first.FreeAction();
    }
}

}  // namespace qev
