// Where the registry sends the icons of the window kinds it learns: the window framework's icon
// library. Borrowed by the registry; it outlives the registry.
#pragma once

#include <string>
#include <string_view>

namespace qev {

class IconRegistrar {
public:
    // Registers kindName's icon iconName from moduleFile (with its shortcut and faded
    // variants); false when nothing was registered (no such module, or the kind is known).
    virtual bool AddIcon(std::string_view kindName, std::string_view iconName, bool withVariants,
                         const std::string& moduleFile) = 0;
    // The program's own file, the module of the server "Client".
    [[nodiscard]] virtual std::string ProgramFile() const = 0;

protected:
    ~IconRegistrar() = default;
};

}  // namespace qev
