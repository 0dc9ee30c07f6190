#include "PlaceholderWindowManager.h"

#include <QCloseEvent>

#include "host/core/InternalClient.h"

namespace qev {

namespace {

class PlaceholderWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        // The only document window: closing it means closing the application, which the
        // workspace server must confirm.
        event->ignore();
        if (IInternalClient* client = GetInternalClient()) client->CloseApplication();
    }
};

}  // namespace

PlaceholderWindowManager::~PlaceholderWindowManager() { delete window_.data(); }

void PlaceholderWindowManager::OpenMainWindow() {
    if (window_) return;
    window_ = new PlaceholderWindow;
    window_->setWindowTitle("QEV");
    window_->resize(1024, 700);
    window_->show();
}

void PlaceholderWindowManager::ShutDown() {
    if (window_) window_->hide();
}

}  // namespace qev
