// Until the window manager is wired in: one plain, empty document window. Closing it runs the
// close-application path; everything else does nothing.
#pragma once

#include <QPointer>
#include <QWidget>

#include "host/core/NullGUIManager.h"

namespace qev {

class PlaceholderWindowManager final : public NullGUIManager {
public:
    ~PlaceholderWindowManager() override;
    void OpenMainWindow() override;
    void ShutDown() override;

private:
    QPointer<QWidget> window_;
};

}  // namespace qev
