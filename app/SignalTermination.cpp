/*
 * Turns SIGTERM and SIGINT into a termination request on the event loop: the handler writes a byte
 * to a pipe and a notifier reads it.
 */
#include "SignalTermination.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <csignal>

#include "host/core/Termination.h"

namespace qev {

namespace {

int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gSignalled = 0;

void OnSignal(int) {
    gSignalled = 1;
    const char byte = 1;
    if (gPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    }
}

}  // namespace

void InstallTerminationSignals() {
    if (gPipe[0] >= 0) return;
    // Non-blocking, so a full pipe cannot stall the handler and the draining loop ends when the
    // pipe is empty.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void WatchTerminationSignals() {
    // A byte written before this call waits in the pipe and still fires the notifier.
    if (gPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(gPipe[0], buffer, sizeof buffer) > 0) {}
        RequestTermination();
    });
}

bool TerminationSignalled() { return gSignalled != 0; }

}  // namespace qev
