/*
 * Turns a reported exception into one error box with an OK button.
 */
#include "FallbackServices.h"

#include "rtl/Prompt.h"

namespace qev {

void MessageBoxExceptionReporter::ShowException(const std::string& exceptionMessage, const std::string& hostText) {
    MessageBoxEx(exceptionMessage + "\r\r" + hostText, "Error", mtError, mbOK);
}

}  // namespace qev
