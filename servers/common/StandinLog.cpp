/*
 * Builds one JSON object as text and appends it to a file. The constructor reads the environment
 * once and opens the object, Text, Number and Null each add a comma and a member, and Write closes
 * the brace and does the file work. With logging off the same chain runs without building any
 * text.
 */
#include "StandinLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qev::standin {

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

LogLine::LogLine(std::string_view server, std::string_view event)
    : enabled_(EnvSet("QEV_STANDIN_LOG")) {
    if (!enabled_) return;
    json_ = "{\"server\":" + JsonQuote(server) + ",\"event\":" + JsonQuote(event) +
            ",\"pid\":" + std::to_string(::getpid());
}

LogLine& LogLine::Text(std::string_view key, std::string_view value) {
    if (!enabled_) return *this;
    json_ += "," + JsonQuote(key) + ":" + JsonQuote(value);
    return *this;
}

LogLine& LogLine::Number(std::string_view key, std::int64_t value) {
    if (!enabled_) return *this;
    json_ += "," + JsonQuote(key) + ":" + std::to_string(value);
    return *this;
}

LogLine& LogLine::Null(std::string_view key) {
    if (!enabled_) return *this;
    json_ += "," + JsonQuote(key) + ":null";
    return *this;
}

void LogLine::Write() {
    if (!enabled_) return;
    const std::string path = Env("QEV_STANDIN_LOG");
    if (path.empty()) return;
    const std::string line = json_ + "}\n";
    // A failed open or write drops the line without a word, so a bad log path does not disturb the
    // call being logged.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace qev::standin
