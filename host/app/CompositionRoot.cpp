/*
 * Builds the service objects once and hands them out as a set. The set holds plain pointers into
 * Parts, so the root must outlive whoever uses it; the arguments are copied into each set.
 */
#include "CompositionRoot.h"

#include <QWidget>

#include "FallbackServices.h"
#include "PlaceholderWindowManager.h"
#include "host/core/Termination.h"
#include "platform/loader/DlLibraryLoader.h"

namespace qev {

// Holds a QWidget, so the QApplication must exist before the root is constructed.
struct CompositionRoot::Parts {
    explicit Parts(std::string systemFolder) : servers(std::move(systemFolder)) {}

    DlLibraryLoader loader;
    FallbackServerDirectory servers;
    DefaultPreferences preferences;
    OsFileServices files;
    NoStartupWindows startupWindows;
    MessageBoxExceptionReporter exceptions;
    // Owner of dialogs until a document window takes that role; never shown.
    QWidget applicationWindow;
};

CompositionRoot::CompositionRoot(std::string systemFolder, std::vector<std::string> arguments)
    : parts_(std::make_unique<Parts>(std::move(systemFolder))), arguments_(std::move(arguments)) {}

// Defined here because unique_ptr needs the complete Parts type to delete it.
CompositionRoot::~CompositionRoot() = default;

ClientServiceSet CompositionRoot::Services() {
    ClientServiceSet s;
    s.loader = &parts_->loader;
    s.servers = &parts_->servers;
    s.preferences = &parts_->preferences;
    s.files = &parts_->files;
    s.startupWindows = &parts_->startupWindows;
    s.exceptions = &parts_->exceptions;
    // Each call makes a new manager, which belongs to the caller.
    s.createWindowManager = [] { return std::make_unique<PlaceholderWindowManager>(); };
    s.arguments = arguments_;
    QWidget* app = &parts_->applicationWindow;
    // Captures the widget's address alone, which stays valid as long as Parts does.
    s.applicationHandle = [app] { return reinterpret_cast<WinHandle>(app); };
    s.terminate = [] { RequestTermination(); };
    return s;
}

}  // namespace qev
