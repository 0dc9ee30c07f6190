// Offscreen: activation reaches even a window blocked by a modal dialog, so the repair it posts
// runs here as it does when the user clicks such a window.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/widgets/taskbar/TaskBarForm.h"
#include "platform/taskbar/TaskBarList.h"

namespace {

using namespace qev;

bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void Activate(QWidget& w) {
    w.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return w.isActiveWindow(); })) << w.windowTitle().toStdString();
}

std::vector<std::string> Operations(const TaskBarList& list, const QWidget& w) {
    std::vector<std::string> out;
    for (const TaskBarCall& call : list.Calls())
        if (call.window == w.windowHandle()) out.push_back(call.operation);
    return out;
}

struct Windows {
    Windows() {
        for (auto* w : {&a, &b}) {
            w->resize(300, 200);
            w->show();
        }
        a.setWindowTitle("A");
        b.setWindowTitle("B");
    }
    TaskBarList list{false};
    TTaskBarForm a{&list}, b{&list};
};

TEST(TaskBarForm, AWindowIsModalBlockedWhileAModalDialogIsUpOrItIsDisabled) {
    Windows w;
    EXPECT_FALSE(w.a.IsModalBlocked());
    w.a.setEnabled(false);
    EXPECT_TRUE(w.a.IsModalBlocked());
    EXPECT_FALSE(w.b.IsModalBlocked());
    w.a.setEnabled(true);

    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    EXPECT_TRUE(w.a.IsModalBlocked());
    EXPECT_TRUE(w.b.IsModalBlocked());
    dialog.hide();
    EXPECT_FALSE(w.a.IsModalBlocked());
}

TEST(TaskBarForm, ActivatingABlockedWindowPutsTheDialogBackOnTopAndRefreshesItsEntry) {
    Windows w;
    Activate(w.a);
    QDialog dialog;
    dialog.setWindowTitle("modal");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    Activate(dialog);
    w.list.ClearCalls();

    // The user activates the other window, as a click on it or on its taskbar entry does.
    w.b.activateWindow();
    // Posted, not run inside the activation: nothing yet.
    EXPECT_TRUE(w.list.Calls().empty());
    ASSERT_TRUE(WaitUntil([&] { return Operations(w.list, w.b).size() >= 2; }));
    EXPECT_EQ(Operations(w.list, w.b), (std::vector<std::string>{"AddTab", "ActivateTab"}));
    EXPECT_TRUE(Operations(w.list, w.a).empty());
    // The dialog is the active window again.
    EXPECT_TRUE(WaitUntil([&] { return dialog.isActiveWindow(); }));
    EXPECT_EQ(ZOrderRepairDepth(), 0);

    // Without a modal dialog an activation repairs nothing.
    dialog.hide();
    w.list.ClearCalls();
    Activate(w.a);
    Activate(w.b);
    QApplication::processEvents();
    EXPECT_TRUE(w.list.Calls().empty());
}

TEST(TaskBarForm, DialogsWithoutParentBecomeTransientForTheWindowLastActivated) {
    auto w = std::make_unique<Windows>();
    Activate(w->b);
    Activate(w->a);
    Activate(w->b);
    QDialog dialog;
    dialog.show();
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), w->b.windowHandle());
    dialog.hide();

    // A window of its own, or a dialog with a parent, is left as it is.
    QWidget plain;
    plain.show();
    EXPECT_EQ(plain.windowHandle()->transientParent(), nullptr);
    {
        QDialog owned(&w->a);
        owned.show();
        EXPECT_EQ(owned.windowHandle()->transientParent(), w->a.windowHandle());
    }

    // Once the last window is gone, nothing is changed any more.
    w.reset();
    QDialog later;
    later.show();
    EXPECT_EQ(later.windowHandle()->transientParent(), nullptr);
}

}  // namespace
