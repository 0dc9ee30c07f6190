// Test server "TestServer". Every call is logged (servers/common/StandinLog.h).
//
// Environment:
//   QEV_TESTSERVER_REFUSE=1        ServerFactory refuses (gives no module)
//   QEV_TESTSERVER_RAISE=<process> that process raises std::runtime_error("TestServer failed in <process>")
//   QEV_TESTSERVER_ANSWER=<text>   every process overwrites its buffer with the text (within the size)
//   QEV_TESTSERVER_RESULT=<n>      result of every process (default 1)
//   QEV_TESTSERVER_START_SELF=1    ServerFactory asks the host to start "TestServer" and logs the result
//   QEV_TESTSERVER_LIST=<text>     a process called with "_GetList_=<address>" stores a malloc'd copy
//                                  of the text through the address (the host frees it)
// Processes with their own meaning: "Hold" keeps one extra reference to the module (a holder other
// than the host), "Unhold" drops it; "Send" sends the process id in its parameter "Process" to the
// host with the other parameters in a buffer of 1024 bytes, logs "send" with the process and the
// answer the host left in that buffer, and answers "Result=<result>". "SetState" changes what the server answers when the host
// asks for the state of the process named in its parameter "Process": "Enabled", "Checked" and
// "Visible" take True or False, "Caption" a text; names not given keep their answer. "SetPref"
// calls the host's export "ClientAPI_SetPref<Name>" with its parameter "Value" and answers
// "Result=<what ClientAPI_GetPref<Name> gives afterwards>". "Modal" shows an application-modal
// dialog "TestServer modal" for the milliseconds of its parameter "Ms" (default 3000) and logs
// "modal.shown" and "modal.closed".
// "Cursor" answers "Result=<shape>" with the shape of the program's override cursor (-1 when
// there is none); the factory logs the same as "cursor".
// "Status" logs "status" with the four status-bar texts of the active window ("panel1" to
// "panel4") and what the status bars of the active window show in its boxes ("box1" to "box4",
// and the progress bar's position, -1 while hidden, as "progress"); its parameters "Set<code>=<text>" (code 1 to 4, -1, -3, -4 and so on) first set
// those status codes' texts, in the order given. The factory logs the same texts as "factory.status".
// "Bars" logs "bar" for each bar window shown by the program: its "name", "dock" (the dock site's
// name, or "Floating" for a window of its own) and its screen rectangle ("x", "y", "w", "h"); and
// "dock" for each dock site with its "name" and rectangle; then "bars.done".
// Every document the server opens is also logged as "memory" with the peak resident memory of
// the program so far ("peakKiB"), and gets one editor view (StandinEditorView.h).
// "Widget" logs "widget" for each object name in its parameter "Names" (separated by commas): a
// widget of the program with that name (a visible one when there is one), whether there is one
// ("found"), whether it is visible and enabled, its text (labels), the screen point of its centre
// ("x", "y") and its size ("w", "h").
// "Invoke" calls a method of an object of the program by name (see Invoke below).
// "WaitFor" keeps the program's events going until the file named by its parameter "File"
// exists (at most 60 seconds), then logs "waited" with whether it appeared ("found"): the
// processes after it on the command line run once a test has done what it does meanwhile.
// "Tabs" logs every tab of the program's visible tab strips as "tab" with its "text", whether it
// shows an icon ("icon" 1 or 0), its strip ("strip", numbered top to bottom, then left to right),
// whether it is its strip's current tab ("current") and the strip's top-left screen point ("x",
// "y"); then "tabs" with the number of strips ("strips").
// Panel views: one named "TestPanel" for every document kind, or those named in
//   QEV_TESTSERVER_PANELS=<name>[:<kind>],... (empty: none), registered with the host when the
// module is made (StandinPanel.h logs what the host does with them). "Panels" logs each as
// "panel.state": "shown" (visible to the user), "floating" (its window is a floating tool
// window), "focus" (the keyboard focus is inside it), the screen rectangle of the panel
// ("x", "y", "width", "height"), the rectangle of its window ("wx", "wy", "wwidth", "wheight")
// and "chain", the object names of the widgets holding it.
// "Panel" asks the host's window manager about the panel named in its parameter "Name": with
// "Show=True|False" it shows or hides it, with "Bounds=<left>,<top>,<right>,<bottom>" sets its
// bounds, with "Focus=True" focuses it; then it logs "panel.answer" with "visible", "floating"
// and the panel rectangle the host gives ("left", "top", "right", "bottom").
// "StatusBars" logs "statusbar" for each shown window with a client status bar: its X window
// ("window"), whether it is the active window ("active"), the captions of its panel buttons from
// left to right ("buttons", separated by commas) and the screen centres of its "Panels" button
// ("px", "py"), its "Help" button ("hx", "hy") and its second text panel ("sx", "sy"); and
// "statusbutton" for each panel button with its "window", "text" and centre ("x", "y"); then
// "statusbars.done". "Panels" gives each panel's X window as "window" (0 when it has none).
// "WatchMenu" waits (up to ten seconds, while events run) for the next pop-up menu to open and
// logs "menu" with its entries ("entries": the texts separated by ";", a checked one preceded by
// "[x] ", a disabled one by "[-] ", a separator as "-").
// "Vfs..." processes work on the program's virtual file system (VfsProcesses.h); every document
// on a mapped drive that the server opens is read through it first and logged as
// "document.content".
// Built without ServerFactory when QEV_TESTSERVER_WITHOUT_FACTORY is defined.
#include <dlfcn.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QVariant>
#include <QWidget>
#include <QTimer>

#include <algorithm>
#include <vector>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/TextRules.h"
#include "servers/common/StandinLog.h"
#include "servers/common/StandinModule.h"
#include "servers/common/views/StandinEditorView.h"
#include "servers/common/views/StandinPanel.h"
#include "VfsProcesses.h"

namespace qev::standin {
namespace {

constexpr const char* kName = "TestServer";

// The host and its servers share one Qt in one process.
// The host's status texts as the window manager hands them to servers.
IGUIManager* GuiOf(IClient* client) {
    IGUIManager* gui = nullptr;
    if (client) client->GetGUIManager(&gui);
    return gui;
}

void LogStatus(IClient* client, const char* event) {
    LogLine line(kName, event);
    if (IGUIManager* gui = GuiOf(client)) {
        for (int i = 1; i <= 4; ++i) line.Text("panel" + std::to_string(i), gui->GetStatusText(i));
        gui->Release();
    }
    // What the status bars of the active window show: the texts of panels 1 to 4 ("box1" to
    // "box4") and the progress bar's position, -1 while it is hidden ("progress").
    if (QWidget* active = QApplication::activeWindow()) {
        for (int i = 1; i <= 4; ++i)
            if (auto* box = active->findChild<QLabel*>("BottomStatusPanel" + QString::number(i)))
                line.Text("box" + std::to_string(i), box->text().toStdString());
        if (auto* bar = active->findChild<QProgressBar*>("ProgressBar"))
            line.Number("progress", bar->isVisible() ? bar->value() : -1);
    }
    line.Write();
}

int OverrideCursorShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? static_cast<int>(cursor->shape()) : -1;
}

std::int64_t PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return -1;
}

class TestServerModule final : public StandinModule {
public:
    explicit TestServerModule(IClient* client) : StandinModule(kName, client, true) {
        const std::string list = Env("QEV_TESTSERVER_PANELS", "TestPanel");
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find(',', at);
            if (end == std::string::npos) end = list.size();
            const std::string entry = list.substr(at, end - at);
            at = end + 1;
            if (entry.empty()) continue;
            const std::size_t colon = entry.find(':');
            auto* panel =
                new StandinPanel(kName, entry.substr(0, colon),
                                 colon == std::string::npos ? "" : entry.substr(colon + 1));
            panel->AddRef();
            panels_.push_back(panel);
            if (client) client->AddServerView(panel);
        }
    }
    ~TestServerModule() override {
        for (StandinPanel* p : panels_) p->Release();
    }

    void GetCommandState(const char* name, char* parameters, IInterface* view, Bool32* enabled,
                         Bool32* checked, Bool32* visible, char* caption, char* image) override {
        StandinModule::GetCommandState(name, parameters, view, enabled, checked, visible, caption,
                                       image);
        for (const auto& [process, state] : states_) {
            if (!name || !SameTextNoCase(process, name)) continue;
            if (enabled && state.enabled >= 0) *enabled = state.enabled ? kTrue32 : kFalse32;
            if (checked && state.checked >= 0) *checked = state.checked ? kTrue32 : kFalse32;
            if (visible && state.visible >= 0) *visible = state.visible ? kTrue32 : kFalse32;
            // The host's caption buffers hold 1024 bytes.
            if (caption && state.hasCaption) WriteAnswer(caption, 1024, state.caption);
        }
    }

    void OpenDocument(IServerDocument** out, const char* kind, const char* fileName) override {
        // What an editor loads from a mapped drive, read through the program's virtual file
        // system (operating-system files are left unread).
        if (fileName && IsOnMappedDrive(fileName)) {
            std::string content;
            const bool read = ReadVfsContent(fileName, content);
            LogLine(kName, "document.content")
                .Text("file", fileName)
                .Number("read", read)
                .Text("content", content)
                .Write();
        }
        LogLine(kName, "memory").Number("peakKiB", PeakMemoryKiB()).Write();
        StandinModule::OpenDocument(out, kind, fileName);
    }

protected:
    std::int32_t Run(std::string_view process, char* parameters, std::int32_t size,
                     IInterface*) override {
        if (SameTextNoCase(process, Env("QEV_TESTSERVER_RAISE")))
            throw std::runtime_error("TestServer failed in " + std::string(process));
        if (SameTextNoCase(process, "Hold")) {
            AddRef();
            ++held_;
            return 1;
        }
        if (SameTextNoCase(process, "Unhold")) {
            if (held_ > 0) {
                --held_;
                Release();
            }
            return 1;
        }
        if (SameTextNoCase(process, "Send")) return Send(parameters, size);
        if (std::int32_t vfs = 0; RunVfsProcess(process, parameters, Client(), vfs)) return vfs;
        if (SameTextNoCase(process, "SetState")) return SetState(parameters);
        if (SameTextNoCase(process, "SetPref")) return SetPref(parameters, size);
        if (SameTextNoCase(process, "Modal")) return Modal(parameters);
        if (SameTextNoCase(process, "Status")) return Status(parameters);
        if (SameTextNoCase(process, "Tabs")) return LogTabs();
        if (SameTextNoCase(process, "Bars")) return LogBars();
        if (SameTextNoCase(process, "Invoke")) return Invoke(parameters);
        if (SameTextNoCase(process, "WaitFor")) return WaitFor(parameters);
        if (SameTextNoCase(process, "Panels")) return LogPanels();
        if (SameTextNoCase(process, "Panel")) return AskPanel(parameters);
        if (SameTextNoCase(process, "Widget")) return LogWidgets(parameters);
        if (SameTextNoCase(process, "StatusBars")) return LogStatusBars();
        if (SameTextNoCase(process, "WatchMenu")) return WatchMenu();
        if (SameTextNoCase(process, "Cursor")) {
            WriteAnswer(parameters, size, "Result=" + std::to_string(OverrideCursorShape()));
            return 1;
        }
        StoreList(parameters);
        if (EnvSet("QEV_TESTSERVER_ANSWER"))
            WriteAnswer(parameters, size, Env("QEV_TESTSERVER_ANSWER"));
        return static_cast<std::int32_t>(
            std::strtol(Env("QEV_TESTSERVER_RESULT", "1").c_str(), nullptr, 10));
    }

    StandinView* MakeView(StandinDocument* document) override {
        return new StandinEditorView(kName, document);
    }

private:
    // The bar windows are the host's own widgets; the server sees them as any widget of the
    // one Qt the process shares.
    static std::int32_t LogBars() {
        for (QWidget* w : QApplication::allWidgets()) {
            if (std::strcmp(w->metaObject()->className(), "qev::bars::DockControl") == 0) {
                const QPoint at = w->mapToGlobal(QPoint(0, 0));
                LogLine(kName, "dock")
                    .Text("name", w->objectName().toStdString())
                    .Number("x", at.x())
                    .Number("y", at.y())
                    .Number("w", w->width())
                    .Number("h", w->height())
                    .Write();
                continue;
            }
            if (std::strcmp(w->metaObject()->className(), "qev::bars::BarControl") != 0 ||
                !w->isVisible() || w->objectName().isEmpty())
                continue;
            const QPoint at = w->mapToGlobal(QPoint(0, 0));
            const QWidget* parent = w->parentWidget();
            LogLine(kName, "bar")
                .Text("name", w->objectName().toStdString())
                .Text("dock",
                      w->isWindow() || !parent ? "Floating" : parent->objectName().toStdString())
                .Number("x", at.x())
                .Number("y", at.y())
                .Number("w", w->width())
                .Number("h", w->height())
                .Write();
        }
        LogLine(kName, "bars.done").Write();
        return 1;
    }

    std::int32_t Status(const char* parameters) {
        // "Set<code>=<text>" entries, applied in the order given.
        if (IGUIManager* gui = parameters ? GuiOf(Client()) : nullptr) {
            const std::string text = parameters;
            for (std::size_t at = 0; at <= text.size();) {
                std::size_t end = text.find('|', at);
                if (end == std::string::npos) end = text.size();
                const std::string entry = text.substr(at, end - at);
                const std::size_t equals = entry.find('=');
                if (entry.rfind("Set", 0) == 0 && equals != std::string::npos)
                    gui->SetStatusText(
                        static_cast<std::int32_t>(std::strtol(entry.c_str() + 3, nullptr, 10)),
                        entry.substr(equals + 1).c_str());
                at = end + 1;
            }
            gui->Release();
        }
        LogStatus(Client(), "status");
        return 1;
    }

    // Tab bars of Qt's own kind and the host's tab controls, which show their tabs as the
    // properties "tabTexts" and "tabIcons". Strips are numbered by their place on the screen.
    static std::int32_t LogTabs() {
        struct Strip {
            QPoint at;
            QStringList texts;
            std::vector<bool> icons;
            int current = -1;
        };
        std::vector<Strip> strips;
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible()) continue;
            Strip strip;
            strip.at = w->mapToGlobal(QPoint(0, 0));
            if (auto* bar = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < bar->count(); ++i) {
                    strip.texts << bar->tabText(i);
                    strip.icons.push_back(!bar->tabIcon(i).isNull());
                }
                strip.current = bar->currentIndex();
            } else if (const QVariant texts = w->property("tabTexts"); texts.isValid()) {
                strip.texts = texts.toStringList();
                for (const QVariant& icon : w->property("tabIcons").toList())
                    strip.icons.push_back(icon.toBool());
                strip.current = w->property("currentTab").toInt();
            } else {
                continue;
            }
            strips.push_back(std::move(strip));
        }
        std::sort(strips.begin(), strips.end(), [](const Strip& a, const Strip& b) {
            return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        for (std::size_t s = 0; s < strips.size(); ++s)
            for (int i = 0; i < strips[s].texts.size(); ++i)
                LogLine(kName, "tab")
                    .Text("text", strips[s].texts[i].toStdString())
                    .Number("icon", i < static_cast<int>(strips[s].icons.size()) &&
                                        strips[s].icons[static_cast<std::size_t>(i)])
                    .Number("strip", static_cast<std::int64_t>(s))
                    .Number("current", i == strips[s].current)
                    .Number("x", strips[s].at.x())
                    .Number("y", strips[s].at.y())
                    .Write();
        LogLine(kName, "tabs").Number("strips", static_cast<std::int64_t>(strips.size())).Write();
        return 1;
    }

    static std::int32_t LogWidgets(const char* parameters) {
        std::string names;
        if (!parameters || !FindParameter(parameters, "Names", names)) return 0;
        for (const QString& name : QString::fromStdString(names).split(',')) {
            QWidget* found = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == name && (!found || (w->isVisible() && !found->isVisible())))
                    found = w;
            LogLine line(kName, "widget");
            line.Text("name", name.toStdString()).Number("found", found != nullptr);
            if (found) {
                const QPoint centre = found->mapToGlobal(found->rect().center());
                const QVariant text = found->property("text");
                line.Number("visible", found->isVisible())
                    .Number("enabled", found->isEnabled())
                    .Text("text", text.isValid() ? text.toString().toStdString() : std::string())
                    .Number("x", centre.x())
                    .Number("y", centre.y())
                    .Number("w", found->width())
                    .Number("h", found->height());
            }
            line.Write();
        }
        return 1;
    }

    static std::int32_t LogStatusBars() {
        const auto centre = [](const QWidget* w) {
            return w ? w->mapToGlobal(w->rect().center()) : QPoint(-1, -1);
        };
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QWidget* buttons = window->findChild<QWidget*>("Panel_Buttons");
            if (!window->isVisible() || !buttons) continue;
            std::vector<QWidget*> shown;
            for (QWidget* b : buttons->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (b->isVisibleTo(buttons)) shown.push_back(b);
            std::sort(shown.begin(), shown.end(),
                      [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
            const auto id = static_cast<std::int64_t>(window->internalWinId());
            std::string captions;
            for (const QWidget* b : shown)
                captions += (captions.empty() ? "" : ",") + b->accessibleName().toStdString();
            const QPoint panels = centre(window->findChild<QWidget*>("ShowPanelsButton"));
            const QPoint help = centre(window->findChild<QWidget*>("ShowHelpPanelButton"));
            const QPoint text = centre(window->findChild<QWidget*>("BottomStatusPanel2"));
            LogLine(kName, "statusbar")
                .Number("window", id)
                .Number("active", window == QApplication::activeWindow())
                .Text("buttons", captions)
                .Number("px", panels.x())
                .Number("py", panels.y())
                .Number("hx", help.x())
                .Number("hy", help.y())
                .Number("sx", text.x())
                .Number("sy", text.y())
                .Write();
            for (const QWidget* b : shown) {
                const QPoint at = centre(b);
                LogLine(kName, "statusbutton")
                    .Number("window", id)
                    .Text("text", b->accessibleName().toStdString())
                    .Number("x", at.x())
                    .Number("y", at.y())
                    .Write();
            }
        }
        LogLine(kName, "statusbars.done").Write();
        return 1;
    }

    static std::int32_t WatchMenu() {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(50);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                if (++*ticks < 200) return;
                LogLine(kName, "menu").Null("entries").Write();
                timer->deleteLater();
                return;
            }
            std::string entries;
            for (const QAction* a : menu->actions()) {
                if (!a->isVisible()) continue;
                if (!entries.empty()) entries += ';';
                if (a->isSeparator()) {
                    entries += '-';
                    continue;
                }
                if (a->isChecked()) entries += "[x] ";
                if (!a->isEnabled()) entries += "[-] ";
                entries += a->text().toStdString();
            }
            LogLine(kName, "menu").Text("entries", entries).Write();
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
        return 1;
    }

    // Calls the method "Method" of the program's object named "Object" (a window, or an object
    // inside one) with the texts "Arg1" to "Arg3" given, and logs "invoke" with what it answered
    // ("result"), or "missing" when there is no such object or method.
    static std::int32_t Invoke(const char* parameters) {
        std::string object, method;
        if (!parameters || !FindParameter(parameters, "Object", object) ||
            !FindParameter(parameters, "Method", method))
            return 0;
        std::vector<QString> args;
        for (const char* name : {"Arg1", "Arg2", "Arg3"}) {
            std::string value;
            if (!FindParameter(parameters, name, value)) break;
            args.push_back(QString::fromStdString(value));
        }
        QObject* target = nullptr;
        const QString wanted = QString::fromStdString(object);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == wanted) target = w;
            if (!target) target = w->findChild<QObject*>(wanted);
            if (target) break;
        }
        QString result;
        bool called = false;
        if (target) {
            const char* m = method.c_str();
            const auto ret = Q_RETURN_ARG(QString, result);
            switch (args.size()) {
                case 0: called = QMetaObject::invokeMethod(target, m, ret); break;
                case 1:
                    called = QMetaObject::invokeMethod(target, m, ret, Q_ARG(QString, args[0]));
                    break;
                case 2:
                    called = QMetaObject::invokeMethod(target, m, ret, Q_ARG(QString, args[0]),
                                                       Q_ARG(QString, args[1]));
                    break;
                default:
                    called =
                        QMetaObject::invokeMethod(target, m, ret, Q_ARG(QString, args[0]),
                                                  Q_ARG(QString, args[1]), Q_ARG(QString, args[2]));
                    break;
            }
        }
        // A method that answers nothing is called as such.
        if (target && !called) {
            const char* m = method.c_str();
            switch (args.size()) {
                case 0: called = QMetaObject::invokeMethod(target, m); break;
                case 1:
                    called = QMetaObject::invokeMethod(target, m, Q_ARG(QString, args[0]));
                    break;
                default:
                    called = QMetaObject::invokeMethod(target, m, Q_ARG(QString, args[0]),
                                                       Q_ARG(QString, args[1]));
                    break;
            }
        }
        LogLine(kName, "invoke")
            .Text("object", object)
            .Text("method", method)
            .Text("result", called ? result.toStdString() : std::string("missing"))
            .Write();
        return 1;
    }

    std::int32_t LogPanels() {
        for (StandinPanel* panel : panels_) {
            QWidget* w = panel->Widget();
            std::string chain;
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                if (!chain.empty()) chain += '/';
                chain += p->objectName().toStdString();
            }
            const QWidget* focus = QApplication::focusWidget();
            const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
            const QRect window = w->window()->geometry();
            LogLine(kName, "panel.state")
                .Text("name", panel->Name())
                .Number("shown", w->isVisible())
                .Number("floating", w->isVisible() && w->window()->windowType() == Qt::Tool)
                .Number("focus", focus && (focus == w || w->isAncestorOf(focus)))
                .Number("x", r.x())
                .Number("y", r.y())
                .Number("width", r.width())
                .Number("height", r.height())
                .Number("wx", window.x())
                .Number("wy", window.y())
                .Number("wwidth", window.width())
                .Number("wheight", window.height())
                .Text("chain", chain)
                .Number("window", static_cast<std::int64_t>(w->window()->internalWinId()))
                .Write();
        }
        return 1;
    }

    std::int32_t AskPanel(const char* parameters) {
        std::string name, value;
        if (!parameters || !FindParameter(parameters, "Name", name)) return 0;
        IGUIManager* gui = GuiOf(Client());
        if (!gui) return 0;
        if (FindParameter(parameters, "Show", value))
            gui->ShowPanel(name.c_str(), SameTextNoCase(value, "True") ? kTrue32 : kFalse32);
        if (FindParameter(parameters, "Bounds", value)) {
            std::int32_t b[4] = {0, 0, 0, 0};
            const char* at = value.c_str();
            for (std::int32_t& v : b) {
                char* end = nullptr;
                v = static_cast<std::int32_t>(std::strtol(at, &end, 10));
                at = *end == ',' ? end + 1 : end;
            }
            LogLine(kName, "panel.bounds.result")
                .Number("result", gui->SetPanelBounds(name.c_str(), b[0], b[1], b[2], b[3]))
                .Write();
        }
        if (FindParameter(parameters, "Focus", value) && SameTextNoCase(value, "True"))
            gui->FocusPanel(name.c_str());
        Rect32 rect{0, 0, 0, 0};
        gui->GetPanelRect(name.c_str(), &rect);
        LogLine(kName, "panel.answer")
            .Text("name", name)
            .Number("visible", gui->IsPanelVisible(name.c_str()) != 0)
            .Number("floating", gui->IsPanelFloating(name.c_str()) != 0)
            .Number("left", rect.left)
            .Number("top", rect.top)
            .Number("right", rect.right)
            .Number("bottom", rect.bottom)
            .Write();
        gui->Release();
        return 1;
    }

    static std::int32_t WaitFor(const char* parameters) {
        std::string file;
        if (!parameters || !FindParameter(parameters, "File", file)) return 0;
        QEventLoop loop;
        QTimer poll;
        int waited = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            waited += 20;
            if (QFileInfo::exists(QString::fromStdString(file)) || waited >= 60000) loop.quit();
        });
        poll.start(20);
        loop.exec();
        LogLine(kName, "waited")
            .Text("file", file)
            .Number("found", QFileInfo::exists(QString::fromStdString(file)))
            .Write();
        return 1;
    }

    std::int32_t Modal(const char* parameters) {
        std::string ms = "3000";
        if (parameters) FindParameter(parameters, "Ms", ms);
        QDialog dialog;
        dialog.setWindowTitle("TestServer modal");
        dialog.setModal(true);
        dialog.resize(240, 120);
        QTimer::singleShot(std::atoi(ms.c_str()), &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [] { LogLine(kName, "modal.shown").Write(); });
        dialog.exec();
        LogLine(kName, "modal.closed").Write();
        return 1;
    }

    std::int32_t Send(char* parameters, std::int32_t size) {
        std::string target;
        if (!parameters || !FindParameter(parameters, "Process", target) || !Client()) return 0;
        void* p = nullptr;
        if (Client()->QueryInterface(IID_IClientMessaging, &p) != S_OK_ || !p) return 0;
        auto* messaging = static_cast<IClientMessaging*>(p);
        std::string forwarded;
        std::string_view rest(parameters);
        while (!rest.empty()) {
            const std::size_t bar = std::min(rest.find('|'), rest.size());
            const std::string_view pair = rest.substr(0, bar);
            rest.remove_prefix(std::min(bar + 1, rest.size()));
            std::string ignored;
            if (FindParameter(pair, "Process", ignored)) continue;
            if (!forwarded.empty()) forwarded += '|';
            forwarded += pair;
        }
        char buffer[1024] = {0};
        WriteAnswer(buffer, sizeof buffer, forwarded);
        const std::int32_t r =
            messaging->SendMessage(target.c_str(), buffer, sizeof buffer, nullptr);
        messaging->Release();
        LogLine(kName, "send").Text("process", target).Text("answer", buffer).Write();
        WriteAnswer(parameters, size, "Result=" + std::to_string(r));
        return r;
    }

    // Integer preferences only; the exports are found in the running program by name.
    static std::int32_t SetPref(char* parameters, std::int32_t size) {
        std::string name, value;
        if (!parameters || !FindParameter(parameters, "Name", name) ||
            !FindParameter(parameters, "Value", value))
            return 0;
        using Setter = void (*)(std::int32_t);
        using Getter = std::int32_t (*)();
        auto set =
            reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, ("ClientAPI_SetPref" + name).c_str()));
        auto get =
            reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, ("ClientAPI_GetPref" + name).c_str()));
        if (!set || !get) return 0;
        set(static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10)));
        WriteAnswer(parameters, size, "Result=" + std::to_string(get()));
        return 1;
    }

    // -1: the default answer.
    struct State {
        int enabled = -1, checked = -1, visible = -1;
        bool hasCaption = false;
        std::string caption;
    };

    std::int32_t SetState(const char* parameters) {
        std::string process, value;
        if (!parameters || !FindParameter(parameters, "Process", process)) return 0;
        State& state = states_[process];
        const auto flag = [&](const char* name, int& field) {
            if (FindParameter(parameters, name, value))
                field = SameTextNoCase(value, "True") ? 1 : 0;
        };
        flag("Enabled", state.enabled);
        flag("Checked", state.checked);
        flag("Visible", state.visible);
        if (FindParameter(parameters, "Caption", value)) {
            state.hasCaption = true;
            state.caption = value;
        }
        return 1;
    }

    // The list exchange of text combos: the value of "_GetList_" is the decimal address of the
    // host's char* variable.
    static void StoreList(const char* parameters) {
        std::string address;
        if (!parameters || !EnvSet("QEV_TESTSERVER_LIST") ||
            !FindParameter(parameters, "_GetList_", address))
            return;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(address.c_str(), &end, 10);
        if (value == 0 || !end || *end != '\0') return;
        const std::string text = Env("QEV_TESTSERVER_LIST");
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (!copy) return;
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *reinterpret_cast<char**>(static_cast<std::uintptr_t>(value)) = copy;
    }

    int held_ = 0;
    std::map<std::string, State> states_;
    std::vector<StandinPanel*> panels_;
};

}  // namespace
}  // namespace qev::standin

#ifndef QEV_TESTSERVER_WITHOUT_FACTORY
extern "C" QEV_EXPORT void ServerFactory(qev::IServerModule** out, qev::IClient* client) {
    using namespace qev::standin;
    *out = nullptr;
    if (EnvSet("QEV_TESTSERVER_START_SELF") && client) {
        const qev::Bool32 nested = client->StartServer(kName);
        LogLine(kName, "nested-start").Number("result", nested != 0).Write();
    }
    if (Env("QEV_TESTSERVER_REFUSE") == "1") {
        LogLine(kName, "factory").Number("refused", 1).Write();
        return;
    }
    LogLine(kName, "factory").Number("refused", 0).Number("cursor", OverrideCursorShape()).Write();
    LogStatus(client, "factory.status");
    *out = new TestServerModule(client);
    (*out)->AddRef();
}
#else
// A library entry that is not ServerFactory, so the library is a valid but factory-less server.
extern "C" QEV_EXPORT int TestServerWithoutFactory() { return 1; }
#endif
