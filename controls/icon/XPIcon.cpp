/*
 * Turns the stored bytes of an icon into a premultiplied QImage and paints it at the widget's
 * origin. ReadData checks lengths, depth and sizes in turn and touches the image, the kept bytes
 * and the widget's size only after they have all passed, so a throw leaves the previous state
 * whole. Painting and click detection then rely on the widget being exactly as large as the image.
 */
#include "controls/icon/XPIcon.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdint>
#include <string>

namespace qev {

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kHeaderSize = 40;

// Reads byte by byte, so neither alignment nor the host's byte order matters. Nothing is
// bounds-checked here; ReadData checks the length first. The top byte is widened to unsigned
// because 128 or more shifted by 24 would overflow an int.
std::uint32_t U32(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

TXPIcon::TXPIcon(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(16, 16);
}

void TXPIcon::ReadData(const QByteArray& data) {
    if (data.isEmpty()) return;
    const qsizetype head = kDirectorySize + kEntrySize;
    if (data.size() < head) throw EIconDataError("The icon data ends inside its directory.");
    // The image is taken to start right after the entry; the offset stored in the entry is not
    // read.
    const std::uint32_t count = U32(data, kDirectorySize + 8);
    // Added in 64 bits, so a huge count cannot wrap around and pass.
    if (count < static_cast<std::uint32_t>(kHeaderSize) ||
        static_cast<quint64>(data.size()) < static_cast<quint64>(head) + count)
        throw EIconDataError("The icon data is shorter than its image.");
    const auto width = static_cast<std::int32_t>(U32(data, head + 4));
    const auto storedHeight = static_cast<std::int32_t>(U32(data, head + 8));
    const std::uint16_t bits = U16(data, head + 14);
    if (bits != 32)
        throw EIconDataError("The icon image has " + std::to_string(bits) +
                             " bits per pixel; only 32 can be shown.");
    // The stored height counts image and mask, so it is even; a negative one (rows from the top)
    // is not an icon image either.
    if (storedHeight <= 0 || storedHeight % 2 != 0)
        throw EIconDataError("The icon image's stored height " + std::to_string(storedHeight) +
                             " is not a positive even number.");
    const int height = storedHeight / 2;
    if (width <= 0 || width > kMaxSide || height > kMaxSide)
        throw EIconDataError("The icon image's size " + std::to_string(width) + " x " +
                             std::to_string(height) + " is out of range.");
    // For 16 x 16 this is 1024, so count must be at least 1064. The mask is neither required nor
    // read.
    const quint64 pixelBytes = static_cast<quint64>(width) * static_cast<quint64>(height) * 4;
    if (count < kHeaderSize + pixelBytes) throw EIconDataError("The icon image lacks pixels.");

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw EIconDataError("Out of system resources");
    const auto* pixels =
        reinterpret_cast<const unsigned char*>(data.constData()) + head + kHeaderSize;
    for (int row = 0; row < height; ++row) {
        // Bottom-up: the first stored row is the image's last.
        const unsigned char* from = pixels + static_cast<qsizetype>(row) * width * 4;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - row));
        for (int x = 0; x < width; ++x, from += 4) {
            // Division rounds down, so no colour exceeds its alpha: alpha 128 and red 200 give
            // 25600 / 255 = 100.
            const int a = from[3];
            to[x] = qRgba(a * from[2] / 255, a * from[1] / 255, a * from[0] / 255, a);
        }
    }
    image_ = std::move(image);
    // Bytes after the image are dropped.
    stored_ = data.left(head + count);
    setFixedSize(image_.size());
    update();
}

void TXPIcon::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, image_);
}

void TXPIcon::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A release after dragging off the icon is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace qev
