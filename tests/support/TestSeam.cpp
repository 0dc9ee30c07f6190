#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// Preloaded into the program by the end-to-end tests (LD_PRELOAD): the program then runs
// headless, so that no run waits for a click.
extern "C" __attribute__((visibility("default"))) int QevTestSeamHeadless() { return 1; }

// The host's file-open prompt picks the paths a test names in QEV_TEST_OPEN_FILES (one a line);
// none when it names none.
extern "C" __attribute__((visibility("default"))) int QevTestSeamOpenFiles(const char*,
                                                                           char* buffer, int size) {
    const char* files = std::getenv("QEV_TEST_OPEN_FILES");
    if (!files) return 0;
    const int length = static_cast<int>(std::strlen(files));
    if (length < size) std::memcpy(buffer, files, static_cast<std::size_t>(length) + 1);
    return length;
}

// The script of the next use of the host's dialog of that object name: the next line of
// QEV_TEST_DIALOG_<name> (one line per use of the dialog; none when the lines are used up).
extern "C" __attribute__((visibility("default"))) int QevTestSeamDialogScript(const char* dialog,
                                                                              char* buffer,
                                                                              int size) {
    static std::map<std::string, int> uses;
    const char* lines = std::getenv((std::string("QEV_TEST_DIALOG_") + dialog).c_str());
    if (!lines) return 0;
    const std::string all = lines;
    int use = uses[dialog]++;
    std::size_t start = 0;
    while (use-- > 0) {
        start = all.find('\n', start);
        if (start == std::string::npos) return 0;
        ++start;
    }
    const std::string line = all.substr(start, all.find('\n', start) - start);
    const int length = static_cast<int>(line.size());
    if (length < size) std::memcpy(buffer, line.c_str(), line.size() + 1);
    return length;
}
