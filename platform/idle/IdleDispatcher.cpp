#include "IdleDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <exception>

namespace qev {

namespace {

QEvent::Type IdlePassEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

IdleDispatcher::IdleDispatcher(PassFunc pass, MoreWorkFunc moreWork, QObject* parent)
    : QObject(parent), pass_(std::move(pass)), moreWork_(std::move(moreWork)) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &IdleDispatcher::AboutToBlock);
}

IdleDispatcher::~IdleDispatcher() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool IdleDispatcher::eventFilter(QObject* watched, QEvent* event) {
    // Any event but our own makes the next about-to-wait moment an idle moment. Only flags.
    if (event->type() != IdlePassEventType()) armed_ = true;
    return QObject::eventFilter(watched, event);
}

void IdleDispatcher::AboutToBlock() {
    if (!armed_ || posted_ || inPass_) return;
    armed_ = false;
    posted_ = true;
    // Posting wakes the loop again; the pass runs as an ordinary event, so it also runs inside
    // nested loops.
    QCoreApplication::postEvent(this, new QEvent(IdlePassEventType()), Qt::LowEventPriority);
}

bool IdleDispatcher::event(QEvent* event) {
    if (event->type() != IdlePassEventType()) return QObject::event(event);
    posted_ = false;
    RunPass();
    return true;
}

void IdleDispatcher::RunPass() {
    // A pass that opens a modal loop must not start further passes inside itself.
    if (inPass_) return;
    inPass_ = true;
    ++passes_;
    try {
        if (pass_) pass_();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qev: idle pass failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "qev: idle pass failed\n");
    }
    inPass_ = false;
    // Work left over (a second queued call) gets its own pass after one more loop turn instead of
    // waiting for an unrelated event.
    if (moreWork_ && moreWork_()) armed_ = true;
}

}  // namespace qev
