// Any object the client owns from start-up to shut-down, as the client's service: the virtual
// file system's managers know nothing of the client, and the client nothing of them.
#pragma once

#include <memory>
#include <utility>

#include "host/core/ClientSetup.h"

namespace qev {

template <class T>
class OwnedService final : public ClientOwnedService {
public:
    template <class... Args>
    explicit OwnedService(Args&&... args) : object_(std::forward<Args>(args)...) {}

private:
    T object_;
};

template <class T, class... Args>
std::unique_ptr<ClientOwnedService> MakeOwnedService(Args&&... args) {
    return std::make_unique<OwnedService<T>>(std::forward<Args>(args)...);
}

}  // namespace qev
