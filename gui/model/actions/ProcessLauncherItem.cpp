/*
 * Makes the bar items that edit a launcher's value and keeps each tied to its launcher.
 * MakeLauncherItem picks the item by EditorKind and binds it through SetProcessLauncher, which
 * enters it in one table for all windows. User changes then flow from the combo's handlers to the
 * launcher; values come back through SetState, and new lists through the table's update hook. The
 * kind must be set before binding, since binding fetches the list only for a text combo.
 */
#include "gui/model/actions/ProcessLauncherItem.h"

#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/ItemKindRegistry.h"
#include "host/resources/LauncherServices.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ResourceRegistry.h"
#include "rtl/ColorText.h"
#include "rtl/Rt_Param.h"
#include "rtl/TextRules.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace qev {

// A launcher has one destroy notification and one update event, but its edit items may sit on
// several bars of several windows. The table keeps every bound item per launcher and hooks
// the launcher once, so each item hears of it; none is left pointing at a freed launcher.
struct LauncherItemBindings {
    static std::map<TProcessLauncher*, std::vector<TLauncherComboItem*>>& Table() {
        static std::map<TProcessLauncher*, std::vector<TLauncherComboItem*>> table;
        return table;
    }

    static void Bind(TProcessLauncher& launcher, TLauncherComboItem& item) {
        auto& items = Table()[&launcher];
        // The first item of a launcher installs both hooks; later ones only join the list.
        if (items.empty()) {
            launcher.destroyHook = [](TProcessLauncher& dying) {
                auto it = Table().find(&dying);
                if (it == Table().end()) return;
                // The list is moved out and its entry erased before the items are told.
                // LauncherGone only clears the item's pointer, so no item calls Unbind on the
                // dying launcher.
                const std::vector<TLauncherComboItem*> gone = std::move(it->second);
                Table().erase(it);
                for (TLauncherComboItem* i : gone) i->LauncherGone();
            };
            launcher.updateHook = [](TProcessLauncher& l) {
                auto it = Table().find(&l);
                if (it == Table().end()) return;
                const std::vector<TLauncherComboItem*> items = it->second;  // a refresh may unbind
                for (TLauncherComboItem* i : items)
                    if (i->ProcessLauncher() == &l && i->IsTextCombo()) i->RefreshList();
            };
        }
        items.push_back(&item);
    }

    static void Unbind(TProcessLauncher& launcher, TLauncherComboItem& item) {
        auto it = Table().find(&launcher);
        if (it == Table().end()) return;
        // When the last item leaves, the entry and both hooks go together; Bind takes an empty
        // list to mean that no hooks are set.
        std::erase(it->second, &item);
        if (it->second.empty()) {
            Table().erase(it);
            launcher.destroyHook = {};
            launcher.updateHook = {};
        }
    }
};

namespace {

IInterface* CurrentViewOf(TProcessLauncher& launcher) {
    return launcher.Registry().Services().CurrentView();
}

const QStringList& FontSizes() {
    static const QStringList sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26", "28", "36", "48", "72"};
    return sizes;
}

const QStringList& BasicColors() {
    // The names come from ColorToString, which SetState uses too, so a shown colour matches its
    // list entry letter for letter.
    static const QStringList colors = [] {
        QStringList names;
        for (TColor c : {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
                         RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
                         RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
                         RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)})
            names << QString::fromStdString(ColorToString(c));
        return names;
    }();
    return colors;
}

}  // namespace

TLauncherComboItem::TLauncherComboItem(bars::BarManager& manager, bars::ItemId id)
    : bars::ComboItem(manager, id) {
    // The handlers read launcher_ when they run, so an unbound item needs no change to them. A
    // text that StringToColor cannot read is not sent.
    onChange = [this](bars::ComboItem& item) {
        if (!launcher_) return;
        if (!IsColorCombo()) {
            launcher_->SetValue(item.Text().toStdString());
            return;
        }
        // Whatever form the colour was chosen in, the server receives its one text.
        if (const std::optional<TColor> color = StringToColor(item.Text().toStdString()))
            launcher_->SetValue(ColorToString(*color));
    };
    onClick = [this](bars::BarItem&) {
        if (launcher_ && kindName_ != kColorComboKind)
            launcher_->ExecuteEdit(CurrentViewOf(*launcher_));
    };
    onCustomColor = [this](bars::ComboItem&) { ChooseCustomColor(); };
    onEnter = [this](bars::ComboItem&) {
        if (launcher_ && IsTextCombo()) launcher_->Execute(CurrentViewOf(*launcher_));
    };
}

// Takes the item out of the table, whose hooks would otherwise still point at it.
TLauncherComboItem::~TLauncherComboItem() { SetProcessLauncher(nullptr); }

bool TLauncherComboItem::IsTextCombo() const { return kindName_ == kComboKind; }

bool TLauncherComboItem::IsColorCombo() const { return kindName_ == kColorComboKind; }

// A name other than the three special kinds gets the text style, but only the exact name "Combo"
// makes IsTextCombo true and so fetches a list from the server.
void TLauncherComboItem::SetKindName(const std::string& kind) {
    kindName_ = kind;
    if (kind == kColorComboKind) {
        SetStyle(bars::ComboKind::Color);
        SetShowCustomColorButton(true);
        SetItems(BasicColors());
    } else if (kind == kFontNameComboKind) {
        SetStyle(bars::ComboKind::FontName);
    } else if (kind == kFontSizeComboKind) {
        SetStyle(bars::ComboKind::FontSize);
        SetItems(FontSizes());
    } else {
        SetStyle(bars::ComboKind::Text);
    }
}

HResult TLauncherComboItem::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    if (iid == IID_IProcessLauncherItem || iid == IID_IInterface) {
        *obj = static_cast<IProcessLauncherItem*>(this);
        return S_OK_;
    }
    *obj = nullptr;
    return E_NOINTERFACE_;
}

// Binding to the same launcher again does nothing, so no item stands twice in a launcher's list.
// The old launcher is left before the new one is joined, and a text combo runs its new launcher at
// once to fetch the list.
void TLauncherComboItem::SetProcessLauncher(TProcessLauncher* launcher) {
    if (launcher == launcher_) return;
    if (launcher_) LauncherItemBindings::Unbind(*launcher_, *this);
    launcher_ = launcher;
    if (!launcher_) return;
    LauncherItemBindings::Bind(*launcher_, *this);
    if (IsTextCombo()) {
        launcher_->RegisterUpdateHandler();
        RefreshList();
    }
}

void TLauncherComboItem::SetState(const std::string& text) {
    if (!IsColorCombo()) {
        SetText(QString::fromStdString(text));
        return;
    }
    if (text.empty()) {
        SetText(QString());
        return;
    }
    // A server's text that names no colour must not take the combo down with it: it is ignored.
    if (const std::optional<TColor> color = StringToColor(text))
        SetText(QString::fromStdString(ColorToString(*color)));
}

void TLauncherComboItem::ChooseColor(TColor color) {
    UserChanged(QString::fromStdString(ColorToString(color)));
}

void TLauncherComboItem::ChooseCustomColor() {
    if (!IsColorCombo()) return;
    LauncherServices& services =
        launcher_ ? launcher_->Registry().Services() : DefaultLauncherServices();
    // When the combo shows no readable colour the dialog starts from black, and the request reads
    // "Dialog=Color|Color=0".
    const TColor shown = ColorToRGB(SelectedColor().value_or(RGB(0, 0, 0)));
    const std::string request = "Dialog=Color|Color=" + std::to_string(shown);
    // The dialog answers in the same buffer.
    std::vector<char> buffer(1024, '\0');
    std::copy(request.begin(), request.end(), buffer.begin());
    services.SendMessage("Client:RunCommonDialog", buffer.data(),
                         static_cast<std::int32_t>(buffer.size()), nullptr);
    // The answer may fill the whole buffer; a zero in the last byte keeps GetParameter from
    // reading past it.
    buffer.back() = '\0';
    std::string result, value;
    if (!GetParameter(buffer.data(), "Result", result) || !SameTextNoCase(result, "True") ||
        !GetParameter(buffer.data(), "Color", value))
        return;
    char* end = nullptr;
    // Only a complete decimal number of at most 32 bits is taken: "255" passes, "12x" stops at the
    // x and is dropped, and one too large for strtoull comes back as its maximum and fails the
    // limit. An empty text has its own test because it would read as 0.
    const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
    if (value.empty() || !end || *end != '\0' || number > 0xFFFFFFFFull) return;
    ChooseColor(static_cast<TColor>(number));
}

std::optional<TColor> TLauncherComboItem::SelectedColor() const {
    if (!IsColorCombo()) return std::nullopt;
    return StringToColor(Text().toStdString());
}

void TLauncherComboItem::RefreshList() {
    if (!launcher_) return;
    char* list = nullptr;
    // Released whatever the call did, also when it stored a text and then failed.
    struct Release {
        // A reference, not a copy: the destructor must free what list holds at the end, not the
        // nullptr it held at the start.
        char*& text;
        ~Release() { std::free(text); }
    } release{list};
    const auto address = reinterpret_cast<std::uintptr_t>(&list);
    launcher_->ExecuteWithParameter(CurrentViewOf(*launcher_),
                                    "_GetList_=" + std::to_string(address));
    if (!list) return;
    // fromUtf8 copies the text, so the lines outlive its release. "A\r\nB\n" splits into "A\r",
    // "B" and "", which end as A and B; an empty text gives no lines and so clears the items.
    QStringList lines = QString::fromUtf8(list).split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    SetItems(lines);
}

void RegisterLauncherItemKinds() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* kind : {kColorComboKind, kFontNameComboKind, kFontSizeComboKind, kComboKind}) {
        const std::string name = kind;
        bars::RegisterItemKind(QString::fromLatin1(kind),
                               [name](bars::BarManager& manager) -> bars::BarItem& {
                                   auto& item = manager.CreateItem<TLauncherComboItem>();
                                   item.SetKindName(name);
                                   return item;
                               });
    }
}

bars::BarItem& MakeLauncherItem(TProcessLauncher& launcher, bars::BarManager& manager) {
    RegisterLauncherItemKinds();
    if (!launcher.EditorKind().empty())
        if (bars::BarItem* item =
                bars::CreateItemOfKind(manager, QString::fromStdString(launcher.EditorKind()))) {
            // An item of a registered kind that lacks this interface is returned unbound.
            if (auto* bound = dynamic_cast<IProcessLauncherItem*>(item))
                bound->SetProcessLauncher(&launcher);
            return *item;
        }
    // An empty kind or one that is not registered ends here. The check style lets the button show
    // the Checked state that TServerAction::Update sets.
    auto& button = manager.CreateItem<bars::ButtonItem>();
    button.SetCheckStyle(true);
    return button;
}

}  // namespace qev
