#include "TestSeam.h"

#include <dlfcn.h>

namespace qev {

bool TestSeamHeadless() {
    using Headless = int (*)();
    const auto seam = reinterpret_cast<Headless>(dlsym(RTLD_DEFAULT, "QevTestSeamHeadless"));
    return seam && seam() != 0;
}

}  // namespace qev
