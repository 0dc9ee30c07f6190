// Shows one 32-bit icon image with per-pixel alpha over whatever lies beneath it. The image comes
// from its stored form, the head of an icon file with one image (directory, one entry, then a
// bitmap header of 40 bytes followed by bottom-up blue-green-red-alpha rows and the mask), and is
// written back byte for byte as it was read. The control is always the size of its image (16 x 16
// before one is read).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <stdexcept>

namespace qev {

// A stored image that cannot be shown: too short, not 32 bits, or sizes out of range.
class EIconDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TXPIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSide = 256;
    explicit TXPIcon(QWidget* parent = nullptr);

    // An empty data leaves the control as it is. Bad data throws EIconDataError and keeps the
    // image shown before.
    void ReadData(const QByteArray& data);
    // The bytes last read, unchanged; empty when nothing was read.
    [[nodiscard]] const QByteArray& WriteData() const { return stored_; }
    // Premultiplied by alpha.
    [[nodiscard]] const QImage& Image() const { return image_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QByteArray stored_;
};

}  // namespace qev
