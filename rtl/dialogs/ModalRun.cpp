/*
 * Holds the runner in a function-local static, built on first use, and tests it for empty at each
 * call.
 */
#include "rtl/dialogs/ModalRun.h"

#include <QDialog>

namespace qev {

namespace {

ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

}  // namespace

int RunModalDialog(QDialog& dialog) {
    if (const ModalRunner& run = Runner()) return run(dialog);
    return dialog.exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

}  // namespace qev
