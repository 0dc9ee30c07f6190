/*
 * Restacks a form under the modal dialogs when it is activated while blocked, and gives parentless
 * dialogs a form to belong to. Forms record themselves as the last one shown or activated, and an
 * application-wide event filter, shared by the forms and counted by reference, reads that record
 * when such a dialog is shown. Activation of a blocked form, or focus arriving at its window,
 * queues a repair, so the current event finishes first. The repair raises the form, then the modal
 * chain, and queues the taskbar refresh.
 */
#include "gui/widgets/taskbar/TaskBarForm.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/taskbar/TaskBarList.h"
#include "platform/windowsystem/WindowSystem.h"

namespace qev {

namespace {

int gRepairDepth = 0;
// A QPointer turns null when its form is destroyed, so the filter cannot pick a dead form as
// owner.
QPointer<TTaskBarForm> gLastActivated;

// A widget shown as a dialog or modal window of its own.
bool IsOwnerlessDialog(QWidget* w) {
    if (!w->isWindow() || w->parentWidget() || qobject_cast<TTaskBarForm*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Sheet ||
           (w->windowModality() != Qt::NonModal && type == Qt::Window);
}

}  // namespace

// What every window of this kind shares, from the first one made to the last one gone.
class TaskBarHook final : public QObject {
public:
    static void Acquire() {
        // With two forms the count goes 0, 1, 2: the first makes the hook, and only the release
        // from 1 to 0 deletes it.
        if (count_++ == 0) instance_ = new TaskBarHook;
    }
    static void Release() {
        if (--count_ == 0) {
            delete instance_;
            instance_ = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Without a native window there is nothing to link, and a transient parent that was
            // already set is kept.
            if (IsOwnerlessDialog(w) && w->windowHandle() &&
                !w->windowHandle()->transientParent()) {
                TTaskBarForm* owner = TTaskBarForm::LastActivated();
                if (owner && owner->isVisible() && owner->windowHandle())
                    w->windowHandle()->setTransientParent(owner->windowHandle());
            }
        }
        return false;
    }

private:
    TaskBarHook()
        : focus_([](QWindow* window) {
              for (QWidget* w : QApplication::topLevelWidgets())
                  if (auto* form = qobject_cast<TTaskBarForm*>(w);
                      form && form->windowHandle() == window && form->IsModalBlocked())
                      form->PostRepair();
          }) {
        qApp->installEventFilter(this);
    }
    ~TaskBarHook() override {
        // The last form may outlive the application object, and then there is no filter to remove.
        if (qApp) qApp->removeEventFilter(this);
    }

    FocusArrivalWatch focus_;
    static inline int count_ = 0;
    static inline TaskBarHook* instance_ = nullptr;
};

int ZOrderRepairDepth() { return gRepairDepth; }

TTaskBarForm* TTaskBarForm::LastActivated() { return gLastActivated.data(); }

TTaskBarForm::TTaskBarForm(TaskBarList* taskBar)
    : QWidget(nullptr), taskBar_(taskBar ? taskBar : &ProgramTaskBarList()) {
    // No owner: a taskbar entry of its own.
    setWindowFlag(Qt::Window, true);
    TaskBarHook::Acquire();
}

TTaskBarForm::~TTaskBarForm() { TaskBarHook::Release(); }

bool TTaskBarForm::IsModalBlocked() const {
    // Tested first because the dialog is still up during a repair; otherwise activations arriving
    // meanwhile would post another one.
    if (gRepairDepth > 0) return false;
    return QApplication::activeModalWidget() != nullptr || !isEnabled();
}

void TTaskBarForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange also comes when the window loses activation; only the gain counts here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    gLastActivated = this;
    if (attention_) {
        attention_ = false;
        taskBar_->ClearAttention(windowHandle());
    }
    if (IsModalBlocked()) PostRepair();
}

void TTaskBarForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    gLastActivated = this;
}

void TTaskBarForm::PostRepair() {
    // Several triggers before the queued call runs, such as activation and focus arrival together,
    // collapse into one repair.
    if (repairPosted_) return;
    repairPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repairPosted_ = false;
            RepairZOrder();
        },
        Qt::QueuedConnection);
}

void TTaskBarForm::RepairZOrder() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !isVisible()) return;
    ++gRepairDepth;
    struct Leave {
        ~Leave() { --gRepairDepth; }
    } leave;
    // This window first, then the modal windows from the outermost to the one on top.
    raise();
    std::vector<QPointer<QWidget>> chain;
    // Walks from the innermost dialog outwards, inserting at the front: for B owned by A owned by
    // this form the chain becomes B, then A, B, so A is raised before B. The QPointers cover a
    // dialog that is destroyed while another is raised.
    for (QWidget* w = modal->window(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == this) break;
        chain.insert(chain.begin(), w);
    }
    for (const QPointer<QWidget>& w : chain)
        if (w && w->isVisible()) w->raise();
    if (QWidget* top = modal->window(); top && top->isVisible())
        GiveWindowFocus(top->windowHandle());
    QMetaObject::invokeMethod(
        this, [this] { RefreshTaskBar(); }, Qt::QueuedConnection);
}

void TTaskBarForm::RefreshTaskBar() {
    taskBar_->AddTab(windowHandle());
    taskBar_->ActivateTab(windowHandle());
    // Remembers that the window was still inactive after ActivateTab, so that its next activation
    // calls ClearAttention.
    attention_ = windowHandle() && !windowHandle()->isActive();
}

}  // namespace qev
