/*
 * Asks the X server directly for things the toolkit does not report or do, and falls back to plain
 * answers on other platforms. X11Connection is the gate: a null connection means no X11 work is
 * done. Window states and focus then depend on X11WindowManagerRuns, since a request to a manager
 * has no effect when none is there to act on it. FocusArrivalWatch works separately, looking at
 * native events before the toolkit handles them and passing them on.
 */
#include "platform/windowsystem/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef QEV_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace qev {
namespace {

#ifdef QEV_HAVE_XCB
// A window manager that follows the common desktop conventions names its check window in this
// property of the root window.
bool X11WindowManagerRuns(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // A query that fails counts as a manager running, so callers keep to the ordinary route; only
    // a clear absence gives false.
    if (!setup) return true;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem || !screens.data) return true;
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // The argument 1 looks the name up without creating it, so a missing atom proves that the
    // property was never set. Replies are allocated by xcb and must be freed here.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr);
    if (!atom) return true;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE) return false;  // nobody ever set it
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screens.data->root, name, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!property) return true;
    // The length is zero when the property is missing or is not of type WINDOW.
    const bool set = xcb_get_property_value_length(property) > 0;
    std::free(property);
    return set;
}

// Unlike the lookup above, this creates the atom when it is missing, so XCB_ATOM_NONE means the
// request failed.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Desktops set a left-handed mouse up in the server's pointer map: the first physical button
// sends the third logical one.
bool X11ButtonsSwapped(xcb_connection_t* connection) {
    xcb_get_pointer_mapping_reply_t* reply =
        xcb_get_pointer_mapping_reply(connection, xcb_get_pointer_mapping(connection), nullptr);
    if (!reply) return false;
    const std::uint8_t* map = xcb_get_pointer_mapping_map(reply);
    // The map lists the logical button of each physical one: 3, 2, 1 is swapped and 1, 2, 3 is
    // not. The length test comes first because map[2] is read.
    const bool swapped =
        xcb_get_pointer_mapping_map_length(reply) >= 3 && map[0] == 3 && map[2] == 1;
    std::free(reply);
    return swapped;
}

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

}  // namespace

bool SetX11WindowState(QWindow* window, const char* flag, bool on) {
#ifdef QEV_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    // The handle is tested before winId is called, because winId would create the native window.
    if (!connection || !window || !window->handle()) return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t atom = Atom(connection, flag);
    if (state == XCB_ATOM_NONE || atom == XCB_ATOM_NONE) return false;
    // Once a window is shown the manager owns this property, so the change is requested by
    // message; a hidden or unmanaged window has it written directly below.
    if (window->isVisible() && X11WindowManagerRuns(connection)) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        if (!screens.rem || !screens.data) return false;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = on ? 1 : 0;  // add or remove
        event.data.data32[1] = atom;
        event.data.data32[3] = 1;  // asked by an application
        // Sent to the root window with the substructure masks because that is where a window
        // manager listens. True means the request was sent, not that the manager honoured it.
        xcb_send_event(connection, 0, screens.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
        return true;
    }
    // The property is replaced as a whole, so the flags already there are read first and kept. The
    // atom is filtered out and then added once if on: from A, B, setting B writes A, B again and
    // clearing it writes A.
    std::vector<xcb_atom_t> flags;
    if (xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64),
            nullptr)) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
        // The length is in bytes and each atom takes four, so 8 bytes are two flags.
        const int count = xcb_get_property_value_length(property) / 4;
        for (int i = 0; i < count; ++i)
            if (values[i] != atom) flags.push_back(values[i]);
        std::free(property);
    }
    if (on) flags.push_back(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(flags.size()), flags.data());
    xcb_flush(connection);
    return true;
#else
    (void)window;
    (void)flag;
    (void)on;
    return false;
#endif
}

std::int32_t GetPrimaryMouseButton() {
#ifdef QEV_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection())
        return X11ButtonsSwapped(connection) ? 2 : 1;
#endif
    return 1;
}

void GiveWindowFocus(QWindow* window) {
    if (!window) return;
#ifdef QEV_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    // The X server refuses focus to a window that is not viewable, hence the visibility test; such
    // a window takes the toolkit's route below.
    if (connection && window->handle() && window->isVisible() &&
        !X11WindowManagerRuns(connection)) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
        return;
    }
#endif
    window->requestActivate();
}

bool WindowSystemMaximizesWindows() {
#ifdef QEV_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        // Without a connection the answer stays true, as for a failed query.
        if (x11 && x11->connection()) return X11WindowManagerRuns(x11->connection());
    }
#endif
    return true;
}

class FocusArrivalWatch::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(std::function<void(QWindow*)> arrived) : arrived_(std::move(arrived)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#ifdef QEV_HAVE_XCB
        if (type != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client, so it is masked off before comparing
        // the type.
        if ((event->response_type & 0x7F) != XCB_FOCUS_IN) return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Skips focus that only follows the pointer or comes back from a child window, and the
        // changes around a keyboard grab, since none of these is a new arrival at the window.
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
            focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->mode == XCB_NOTIFY_MODE_GRAB ||
            focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        // Windows without a handle are passed over, so winId creates none here. A focus event for
        // a window that is not top-level matches nothing and is not reported.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle() && static_cast<xcb_window_t>(window->winId()) == focus->event) {
                arrived_(window);
                break;
            }
#else
        (void)type;
        (void)message;
#endif
        return false;  // the toolkit handles the event as always
    }

private:
    std::function<void(QWindow*)> arrived_;
};

FocusArrivalWatch::FocusArrivalWatch(std::function<void(QWindow*)> arrived)
    : filter_(std::make_unique<Filter>(std::move(arrived))) {
    // Without an application object nothing is installed, so a watch made before it exists stays
    // silent.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(filter_.get());
}

// The filter is unregistered before filter_ is freed, as the application holds only a raw pointer
// to it; the application may already be gone.
FocusArrivalWatch::~FocusArrivalWatch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(filter_.get());
}

}  // namespace qev
