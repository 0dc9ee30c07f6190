// Icon files made in the test: one 32-bit image with its alpha, bottom-up rows and an empty mask,
// the form both icon files and the icon control's stored data take.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace qevtest {

inline void PutU16(QByteArray& b, std::uint16_t v) {
    b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
}
inline void PutU32(QByteArray& b, std::uint32_t v) {
    PutU16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(b, static_cast<std::uint16_t>(v >> 16));
}

// pixel(x, y) gives (r, g, b, a) of the image's row y from the top.
inline QByteArray IconFileBytes(int w, int h, const std::function<QRgb(int x, int y)>& pixel,
                                int storedHeight = 0, int bits = 32) {
    const int maskRow = ((w + 31) / 32) * 4;
    const std::uint32_t image = 40 + static_cast<std::uint32_t>(w * h * 4 + maskRow * h);
    QByteArray b;
    PutU16(b, 0);
    PutU16(b, 1);
    PutU16(b, 1);
    b.append(static_cast<char>(w & 0xFF)).append(static_cast<char>(h & 0xFF));
    b.append('\0').append('\0');
    PutU16(b, 1);
    PutU16(b, static_cast<std::uint16_t>(bits));
    PutU32(b, image);
    PutU32(b, 22);
    PutU32(b, 40);
    PutU32(b, static_cast<std::uint32_t>(w));
    PutU32(b, static_cast<std::uint32_t>(storedHeight ? storedHeight : 2 * h));
    PutU16(b, 1);
    PutU16(b, static_cast<std::uint16_t>(bits));
    for (int i = 0; i < 6; ++i) PutU32(b, 0);
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixel(x, row);
            b.append(static_cast<char>(qBlue(c))).append(static_cast<char>(qGreen(c)));
            b.append(static_cast<char>(qRed(c))).append(static_cast<char>(qAlpha(c)));
        }
    b.append(QByteArray(maskRow * h, '\0'));
    return b;
}

inline QByteArray SolidIcon(int size, QRgb colour) {
    return IconFileBytes(size, size, [colour](int, int) { return colour; });
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace qevtest
