// How the host's dialogs run when the test library asks for a headless run: each dialog is
// shown offscreen and follows the script the test library gives for it, then closes. A dialog
// without a script says that it opened and closes as cancelled.
//
// A script is a list of steps separated by ";", acting on the dialog's widgets by object name:
//   show NAME         writes "qev: NAME=<what it shows>" to stderr (the rows of a list, one a
//                     line, with columns separated by tabs; the text of a label, edit or box;
//                     the state of a check or radio button; the colour of a swatch)
//   show NAME.P       writes "qev: NAME.P=<the value of its property P>" to stderr
//   click NAME        clicks a button, triggers an action or clicks a tab of a tab widget
//   set NAME=TEXT     types into an edit or an editable box, or picks the entry of a list box
//   set NAME.P=VALUE  sets the property P of the widget
//   pick NAME=A,B     selects the rows of a list whose first column reads A, B, ...
//   double NAME=A     double-clicks the row of a list whose first column reads A
// A script that leaves the dialog open cancels it.
#pragma once

#include <functional>
#include <string>

class QDialog;

namespace qev {

// script: the script of the next use of the dialog of that object name ("" for none).
int RunHeadlessDialog(QDialog& dialog,
                      const std::function<std::string(const std::string& dialogName)>& script);

}  // namespace qev
