// Realistic design text (net lists with parts, pins and nets) for tests and benchmarks of file
// contents: compresses like real documents, reproducible from its seed.
#pragma once

#include <cstddef>
#include <string>

namespace qevtest {

inline std::string SampleDesignText(std::size_t size, unsigned seed) {
    static const char* parts[] = {"R", "C", "U", "L", "Q", "D", "J"};
    static const char* nets[] = {"VCC", "GND", "CLK",  "DATA", "RESET",
                                 "SDA", "SCL", "MISO", "MOSI", "EN"};
    std::string text;
    unsigned x = seed * 2654435761u + 1;
    while (text.size() < size) {
        x = x * 1103515245u + 12345u;
        const unsigned r = x >> 8;
        text += std::string(parts[r % 7]) + std::to_string(r % 400 + 1) + "\tpin " +
                std::to_string(r % 16 + 1) + "\tnet " + nets[(r >> 4) % 10] + "_" +
                std::to_string((r >> 8) % 64) + "\t" + std::to_string((r >> 3) % 10000) +
                " mil\r\n";
    }
    text.resize(size);
    return text;
}

}  // namespace qevtest
