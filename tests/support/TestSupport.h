// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QString>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace qevtest {

// Path of a file under tests/fixtures.
inline std::string Fixture(const std::string& rel) {
    return std::string(QEV_FIXTURES_DIR) + "/" + rel;
}

// The lines of a text file (a stand-in server's log) that hold every one of the fragments.
inline std::vector<std::string> LinesHoldingAll(const std::string& path,
                                                std::initializer_list<std::string> fragments) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const auto& f : fragments) all = all && line.find(f) != std::string::npos;
        if (all) out.push_back(line);
    }
    return out;
}

}  // namespace qevtest
