/*
 * Checks whether the main document window can take a file from another start of the program, and
 * hands that file over; window and client are looked up afresh in each call.
 */
#include "gui/widgets/wm/InstanceReceiver.h"

#include <QApplication>

#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/wm/GUIManager.h"
#include "host/core/InternalClient.h"
#include "host/core/Termination.h"
#include "platform/modal/ModalTracker.h"

namespace qev {

bool IsFreeInstance() {
    TDocumentForm* main = MainDocumentForm();
    IInternalClient* client = GetInternalClient();
    if (!main || !client || client->IsClosing() || TerminationRequested()) return false;
    return main->isVisible() && !main->IsModalBlocked() && !QApplication::activePopupWidget() &&
           !ModalTracker::Active();
}

void OpenHandedOverFile(const std::string& text) {
    if (TDocumentForm* main = MainDocumentForm()) {
        // Clears the minimised bit alone, so a window that was maximised before comes back
        // maximised.
        if (main->isMinimized()) main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->raise();
        main->activateWindow();
    }
    // Needs no window: the file goes to the client even when no main form exists.
    if (IInternalClient* client = GetInternalClient()) client->OpenFile(text);
}

}  // namespace qev
