/*
 * Saves a picture of the screen after the first window shows, then closes the program. An event
 * filter on the application or a fallback timer arms the trigger, a second timer takes the picture
 * after the delay, and a third ends the program if closing hangs.
 */
#include "Screenshot.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "host/core/InternalClient.h"
#include "host/core/Termination.h"

namespace qev {

namespace {

constexpr int kCloseGraceMs = 5000;
// Taken even when no window ever shows, so a run without windows still ends.
constexpr int kNoWindowFallbackMs = 20000;

class ScreenshotTrigger final : public QObject {
public:
    ScreenshotTrigger(QString file, int delayMs) : file_(std::move(file)), delayMs_(delayMs) {
        qApp->installEventFilter(this);
        QTimer::singleShot(kNoWindowFallbackMs, this, [this] { Arm(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            Arm();
        return QObject::eventFilter(watched, event);
    }

private:
    void Arm() {
        // The first window and the fallback timer can both get here; the flag keeps it to one
        // picture.
        if (armed_) return;
        armed_ = true;
        qApp->removeEventFilter(this);
        QTimer::singleShot(delayMs_, this, [this] { Shoot(); });
    }

    void Shoot() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const bool saved = screen && screen->grabWindow(0).save(file_, "PNG");
        if (!saved)
            std::fprintf(stderr, "qev: could not save the screenshot to %s\n", qPrintable(file_));
        // Started before the close request, so the limit already runs if closing waits for an
        // answer.
        QTimer::singleShot(kCloseGraceMs, this, [] { RequestTermination(); });
        if (IInternalClient* client = GetInternalClient())
            client->CloseApplication();
        else
            RequestTermination();
    }

    QString file_;
    int delayMs_;
    bool armed_ = false;
};

}  // namespace

void ArmScreenshotFromEnvironment() {
    const char* file = std::getenv("QEV_SCREENSHOT");
    if (!file || !*file) return;
    const char* delay = std::getenv("QEV_SCREENSHOT_DELAY_MS");
    const int delayMs = delay && *delay ? std::atoi(delay) : 2000;
    // It has no parent and outlives this call, as its filter and timers need. A negative delay
    // becomes 0.
    new ScreenshotTrigger(QString::fromLocal8Bit(file), delayMs < 0 ? 0 : delayMs);
}

}  // namespace qev
