// The program users start. A start with one file to hand over gives it to the instance already
// running and ends, having loaded nothing of the window system; every other start becomes the
// program beside this file (QEV_PROGRAM_NAME) with the same arguments, the same process and the
// same name, so the program's own folder and its window class are what they always were.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/instance/InstanceControl.h"

namespace {

// The folder this file lies in, links resolved; empty when the system does not say.
std::string OwnFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    const auto slash = buffer.rfind('/');
    return slash == std::string::npos ? std::string() : buffer.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    {
        qev::InstanceControl instance(qev::UserRuntimeFolder());
        if (instance.HandOverToRunningInstance(std::vector<std::string>(argv + 1, argv + argc)))
            return 0;
        // The lock, if this start took it, goes with the instance control: the program takes
        // it again.
    }
    const std::string folder = OwnFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "qev: cannot find the program's folder: %s\n", std::strerror(errno));
        return 127;
    }
    const std::string program = folder + QEV_PROGRAM_NAME;
    ::setenv(qev::kHandOverTriedVariable, "1", 1);
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "qev: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
