/*
 * Sets the flag before looking for an event loop, so the request is kept even when the calling
 * thread has none to leave.
 */
#include "Termination.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace qev {

namespace {
std::atomic<bool> gTerminate{false};
}

void RequestTermination() {
    gTerminate = true;
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool TerminationRequested() { return gTerminate; }

void ResetTerminationRequest() { gTerminate = false; }

}  // namespace qev
