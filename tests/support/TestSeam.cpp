#include <cstdlib>
#include <cstring>

// Preloaded into the program by the end-to-end tests (LD_PRELOAD): the program then runs
// headless, so that no run waits for a click.
extern "C" __attribute__((visibility("default"))) int QevTestSeamHeadless() { return 1; }

// The host's file-open prompt picks the paths a test names in QEV_TEST_OPEN_FILES (one a line);
// none when it names none.
extern "C" __attribute__((visibility("default"))) int QevTestSeamOpenFiles(const char*,
                                                                            char* buffer,
                                                                            int size) {
    const char* files = std::getenv("QEV_TEST_OPEN_FILES");
    if (!files) return 0;
    const int length = static_cast<int>(std::strlen(files));
    if (length < size) std::memcpy(buffer, files, static_cast<std::size_t>(length) + 1);
    return length;
}
