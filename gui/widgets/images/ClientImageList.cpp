/*
 * Keeps command bitmaps in one growing vector and hands out positions in it. A name goes through
 * the resolver to a path, and the case-folded path is looked up in a map; only a miss reads the
 * file, prepares it and appends the result. Additions raise Changed at once unless an update
 * bracket is open.
 */
#include "gui/widgets/images/ClientImageList.h"

#include <QFileInfo>
#include <QPainter>

#include <memory>

namespace qev {
namespace {

// The system-menu glyph: a small window with its title bar.
QImage SystemMenuGlyph() {
    QImage image(TClientImageList::kImageSize, TClientImageList::kImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(2, 3, 13, 11);
    p.fillRect(3, 4, 12, 3, QColor(10, 36, 106));
    return image;
}

std::string Key(const std::string& path) {
    return QString::fromStdString(path).toCaseFolded().toStdString();
}

}  // namespace

TClientImageList::TClientImageList(std::function<std::string(const std::string&)> resolve)
    : resolve_(std::move(resolve)) {
    images_.push_back(SystemMenuGlyph());
}

QImage TClientImageList::Prepare(const QImage& bitmap) {
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    // A null source has no pixel to read; with 0 as the key the result comes out wholly
    // transparent.
    const QRgb transparent = source.isNull() ? 0 : source.pixel(0, source.height() - 1);
    QImage out(kImageSize, kImageSize, QImage::Format_ARGB32);
    // Padding starts in the key colour so that the last pass clears it too: a 16 x 16 source
    // leaves rows and columns 16 and 17 to it.
    out.fill(transparent);
    for (int y = 0; y < std::min(kImageSize, source.height()); ++y)
        for (int x = 0; x < std::min(kImageSize, source.width()); ++x)
            out.setPixel(x, y, source.pixel(x, y));
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < kImageSize; ++x)
            if (out.pixel(x, y) == transparent) out.setPixel(x, y, qRgba(0, 0, 0, 0));
    return out;
}

int TClientImageList::ImageIndexOf(const std::string& name) {
    const std::string path = resolve_ ? resolve_(name) : name;
    if (path.empty()) return -1;
    if (auto it = files_.find(Key(path)); it != files_.end()) return it->second;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return -1;
    const QImage bitmap(file);
    if (bitmap.isNull()) return -1;
    Add(Prepare(bitmap));
    const int index = Count() - 1;
    files_[Key(path)] = index;
    return index;
}

QPixmap TClientImageList::Image(int index) const {
    return index >= 0 && index < Count() ? QPixmap::fromImage(images_[static_cast<size_t>(index)])
                                         : QPixmap();
}

void TClientImageList::Add(const QImage& image) {
    images_.push_back(image);
    if (depth_ == 0) emit Changed();
}

void TClientImageList::EndUpdate() {
    if (depth_ == 0) return;
    // The outermost close raises Changed even when no image was added in between.
    if (--depth_ == 0) emit Changed();
}

}  // namespace qev
