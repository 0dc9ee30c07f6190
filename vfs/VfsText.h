// ASCII case folding for drive names, connection strings and item names (never for whole
// operating-system paths, whose case matters on this system).
#pragma once

#include <string>
#include <string_view>

namespace qev {

bool VfsSameText(std::string_view a, std::string_view b);
// Strict weak order ignoring ASCII case; for maps keyed by drive name.
bool VfsLessText(std::string_view a, std::string_view b);

struct VfsLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return VfsLessText(a, b); }
};

}  // namespace qev
