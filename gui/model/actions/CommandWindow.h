// What the commands of a document window need from the window: the object that owns its
// actions, its bar manager, the view commands run with, and whether it is customising.
#pragma once

#include <functional>
#include <string>

#include "rtl/abi/AbiTypes.h"

class QObject;

namespace qev {

namespace bars {
class BarManager;
}

// Bitmap name -> index in the program's command image list; -1 when there is no image.
using ImageIndexer = std::function<int(const std::string& name)>;

class CommandWindow {
public:
    virtual ~CommandWindow() = default;
    // Owns the window's actions (they are its children). Never nullptr.
    [[nodiscard]] virtual QObject* ActionOwner() = 0;
    [[nodiscard]] virtual bars::BarManager& BarManagerOfWindow() = 0;
    // The view of the window's active binder page, borrowed; nullptr when there is none.
    [[nodiscard]] virtual IInterface* ActiveView() = 0;
    // True while the window's customisation dialog is open.
    [[nodiscard]] virtual bool IsCustomizing() const = 0;
    // Resolves command bitmaps; empty for a window without images.
    [[nodiscard]] virtual ImageIndexer Images() const { return {}; }
};

}  // namespace qev
