// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace qevtest {

// Path of a file under tests/fixtures.
inline std::string Fixture(const std::string& rel) { return std::string(QEV_FIXTURES_DIR) + "/" + rel; }

}  // namespace qevtest
