// Writes files to a design database without end, numbering them from a start index, and logs
// each index once its write has returned success. Each file is read back too, and the read's
// Accessed stamp written at once, as the program's idle time would write it. Killed from outside
// by the reliability test.
//   vault_writer <database file> <log file> <first index>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VaultTestSupport.h"

using namespace qev;
using namespace vaulttest;

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    ComPtr<TDDBFileSystem> fs(new TDDBFileSystem(std::string("DDBFS>") + argv[1]));
    if (!fs->IsConnected()) return 3;
    const int log = open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log < 0) return 4;
    for (long i = std::atol(argv[3]);; ++i) {
        const std::string path = "W:\\Work\\f" + std::to_string(i);
        if (!MakeItem(*fs.get(), path, "Text")) return 5;
        // Sizes on both sides of the compression threshold.
        const std::string text = SampleText(i % 3 == 0 ? 700 : 6000, static_cast<unsigned>(i));
        if (!WriteText(*fs.get(), path, text)) return 6;
        if (ReadText(*fs.get(), path) != text) return 8;
        fs->WriteAccessedStamps();
        const std::string line = std::to_string(i) + "\n";
        if (write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 7;
    }
}
