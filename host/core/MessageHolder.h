// One process call queued for idle time, with private copies of its texts.
#pragma once

#include <string>

#include "rtl/abi/ComPtr.h"

namespace qev {

struct TMessageHolder {
    ComPtr<IInterface> view;  // the holder's own reference; may be empty
    std::string process;
    std::string parameters;
};

}  // namespace qev
