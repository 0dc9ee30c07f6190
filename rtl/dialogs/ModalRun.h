// How the program runs its modal dialogs. Every dialog of the host that waits for the user goes
// through RunModalDialog, so that one place decides how it runs: exec() in the program, a
// scripted run when the program runs headless (the composition root sets that runner).
#pragma once

#include <functional>

class QDialog;

namespace qev {

// Runs the dialog until it closes; gives its result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog& dialog)>;

// Runs the dialog with the program's runner: exec() unless one was set.
int RunModalDialog(QDialog& dialog);
// runner: empty gives exec() again.
void SetModalRunner(ModalRunner runner);

}  // namespace qev
