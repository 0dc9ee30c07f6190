/*
 * Looks up optional test functions by name in the running process and falls back to plain defaults
 * when they are absent. The two text functions share one protocol: the callee fills a 64 KiB
 * buffer and returns the length.
 */
#include "TestSeam.h"

#include <dlfcn.h>

#include <algorithm>

namespace qev {

bool TestSeamHeadless() {
    using Headless = int (*)();
    const auto seam = reinterpret_cast<Headless>(dlsym(RTLD_DEFAULT, "QevTestSeamHeadless"));
    return seam && seam() != 0;
}

std::vector<std::string> TestSeamOpenFiles(const std::string& filter) {
    // Writes the chosen paths, one a line, into the buffer; gives the length needed.
    using OpenFiles = int (*)(const char* filter, char* buffer, int size);
    const auto seam = reinterpret_cast<OpenFiles>(dlsym(RTLD_DEFAULT, "QevTestSeamOpenFiles"));
    std::vector<std::string> files;
    if (!seam) return files;
    std::string text(65536, '\0');
    const int length = seam(filter.c_str(), text.data(), static_cast<int>(text.size()));
    // A length that reaches the buffer size means the text did not fit, so it is dropped and not
    // cut short.
    if (length <= 0 || length >= static_cast<int>(text.size())) return files;
    text.resize(static_cast<std::size_t>(length));
    std::size_t start = 0;
    while (start < text.size()) {
        // min turns "no newline found" into the end of the text, so "a\n\nb" gives "a" and "b",
        // with the empty line skipped.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) files.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

std::string TestSeamDialogScript(const std::string& dialogName) {
    using Script = int (*)(const char* dialog, char* buffer, int size);
    const auto seam = reinterpret_cast<Script>(dlsym(RTLD_DEFAULT, "QevTestSeamDialogScript"));
    if (!seam) return {};
    std::string text(65536, '\0');
    const int length = seam(dialogName.c_str(), text.data(), static_cast<int>(text.size()));
    if (length <= 0 || length >= static_cast<int>(text.size())) return {};
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace qev
