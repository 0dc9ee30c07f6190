// The program's composition root: owns the services the client singleton is built from and
// hands them over. Each service is one member here (the preferences are the program-wide
// object of host/prefs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/ClientSetup.h"

namespace qev {

class CompositionRoot {
public:
    // systemFolder: the System folder beside the program. headless: the host's dialogs write
    // what they show and answer at once (the test suite's run).
    CompositionRoot(std::string systemFolder, std::vector<std::string> arguments,
                    bool headless = false);
    ~CompositionRoot();

    // Borrowed services; valid while this object lives.
    [[nodiscard]] ClientServiceSet Services();
    // What the saving at shut-down could not write; read after the client is gone.
    [[nodiscard]] const ShutdownSaveLog& SaveFailures() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::vector<std::string> arguments_;
};

}  // namespace qev
