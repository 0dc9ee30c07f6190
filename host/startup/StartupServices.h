// The real services behind the client's seams for start-up windows, and the file prompt of the
// built-in processes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/builtins/BuiltInProcesses.h"
#include "host/core/ClientServices.h"
#include "host/startup/ProductStartup.h"

namespace qev {

class QtStartupWindows final : public StartupWindows {
public:
    QtStartupWindows(std::string systemFolder,
                     std::function<std::optional<StartupAnchor>()> anchor);
    void ShowStartUpWindow(const std::string& bitmapName) override;
    void CloseStartUpWindow() override;
    void ShowProductStartup(const std::string& bitmapName) override;
    void HideProductStartup() override;

private:
    std::string systemFolder_;
    std::function<std::optional<StartupAnchor>()> anchor_;
    // Made on first use, when the application object exists.
    std::unique_ptr<ProductStartup> product_;
};

// "Description|Patterns|..." as install files write it, as Qt name filters. Patterns are
// matched ignoring case ("*.DDB" also finds "x.ddb"); "*.*" means every file.
[[nodiscard]] QString QtNameFilters(const std::string& filter);

// The multiple-selection file-open dialog of the platform.
[[nodiscard]] FileOpenPrompt QtFileOpenPrompt();

// The common open and save dialogs, Qt's own so that they open on the monitor of the window
// that was active. A save to a read-only file is refused with a message and asked again.
[[nodiscard]] FileDialogRunner QtFileDialogRunner();

}  // namespace qev
