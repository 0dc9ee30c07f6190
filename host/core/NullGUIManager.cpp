#include "NullGUIManager.h"

namespace qev {

HResult NullGUIManager::QueryInterface(const Guid& iid, void** obj) noexcept {
    if (!obj) return E_NOINTERFACE_;
    if (iid == IID_IInterface || iid == IID_IGUIManager) {
        *obj = static_cast<IGUIManager*>(this);
    } else if (iid == IID_IClientGUIManager) {
        *obj = static_cast<IClientGUIManager*>(this);
    } else {
        *obj = nullptr;
        return E_NOINTERFACE_;
    }
    return S_OK_;
}

// Without a window the rectangle is left as the caller filled it.
void NullGUIManager::GetPanelRect(const char*, Rect32*) {}

}  // namespace qev
