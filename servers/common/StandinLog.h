// The call log of the stand-in servers: one JSON object per line, appended to the file named by
// the environment variable QEV_STANDIN_LOG (nothing is logged when it is unset). Each line is
// written with one write() on a file opened for appending, so several servers (and several
// running programs) can share a file; "pid" tells the programs apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qev::standin {

class LogLine {
public:
    LogLine(std::string_view server, std::string_view event);
    LogLine& Text(std::string_view key, std::string_view value);
    LogLine& Number(std::string_view key, std::int64_t value);
    LogLine& Null(std::string_view key);
    // Appends the line to the log.
    void Write();

private:
    bool enabled_;
    std::string json_;
};

std::string JsonQuote(std::string_view text);
// Environment value, or fallback when unset.
std::string Env(const char* name, const char* fallback = "");
bool EnvSet(const char* name);

}  // namespace qev::standin
