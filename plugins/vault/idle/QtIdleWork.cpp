/*
 * Delays a piece of work on the application's event loop: a request starts a timer, and the work
 * runs at its timeout or when the application quits.
 */
#include "QtIdleWork.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace qev {
namespace {

class QtIdleWork final : public TIdleWork {
public:
    explicit QtIdleWork(std::function<void()> work) : work_(std::move(work)) {
        QCoreApplication* app = QCoreApplication::instance();
        // A child of the application, so that it goes with it; deleting it ends both connections.
        timer_ = new QTimer(app);
        timer_->setSingleShot(true);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { work_(); });
        // This runs the work even when no request is waiting, so the work must cope with having
        // nothing to do.
        QObject::connect(app, &QCoreApplication::aboutToQuit, timer_, [this] {
            timer_->stop();
            work_();
        });
    }
    ~QtIdleWork() override { delete timer_.data(); }

    void Request(std::chrono::milliseconds delay) override {
        // A request made while the timer runs changes nothing, so repeated requests can't postpone
        // the work.
        if (timer_ && !timer_->isActive()) timer_->start(delay);
    }

private:
    std::function<void()> work_;
    QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<TIdleWork> MakeQtIdleWork(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    return std::make_unique<QtIdleWork>(std::move(work));
}

}  // namespace qev
