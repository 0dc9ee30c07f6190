#include "platform/windowsystem/WindowSystem.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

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
    if (!setup) return true;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem || !screens.data) return true;
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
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
    const bool set = xcb_get_property_value_length(property) > 0;
    std::free(property);
    return set;
}
#endif

}  // namespace

bool WindowSystemMaximizesWindows() {
#ifdef QEV_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 && x11->connection()) return X11WindowManagerRuns(x11->connection());
    }
#endif
    return true;
}

}  // namespace qev
