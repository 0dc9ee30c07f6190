/*
 * Paints the start page's pictures with QPainter and packs a picture into icon-file bytes.
 * StartPageIconImage looks a control name up in a style table, paints a shaded tile in that colour
 * and has DrawGlyph put a white symbol on it. IconDataOf turns such an image into a byte array
 * through the two little-endian writers. DrawnWatermark stands apart and paints its grey board
 * from fixed coordinates. Nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "gui/widgets/docform/StartPageArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdint>

namespace qev {

namespace {

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine.
void PutU16(QByteArray& data, std::uint16_t v) {
    data.append(static_cast<char>(v & 0xFF));
    data.append(static_cast<char>(v >> 8));
}
void PutU32(QByteArray& data, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

enum class Glyph { Plus, Chip, Book, Info, Gear, Folder, Clock, Question, Bubble, Cap, Globe };

struct IconStyle {
    const char* name;
    QColor colour;
    Glyph glyph;
};

// The glyph coordinates are written out for a 48-pixel tile with its centre at (24, 24). Changing
// this value alone would resize the tile but leave the symbols where they are.
constexpr int kSide = 48;

// The names are compared whole and case-sensitively, so an entry must match the control's name
// character for character. A name without an entry gets the grey tile and no symbol.
const IconStyle kStyles[] = {
    {"Imagel_NewProejct_PCB", QColor(46, 125, 50), Glyph::Plus},
    {"Imagel_NewProject_FPGA", QColor(21, 101, 192), Glyph::Chip},
    {"Imagel_NewProject_LIB", QColor(142, 36, 170), Glyph::Book},
    {"Image_SystemInformation", QColor(0, 131, 143), Glyph::Info},
    {"Image_Customize", QColor(109, 76, 65), Glyph::Gear},
    {"Image_DoOpen", QColor(239, 160, 0), Glyph::Folder},
    {"Image_MostRecent", QColor(84, 110, 122), Glyph::Clock},
    {"Image_DoOnlineHelp", QColor(25, 118, 210), Glyph::Question},
    {"Image_BubbleHelp", QColor(251, 140, 0), Glyph::Bubble},
    {"Image_LearningGuides", QColor(67, 160, 71), Glyph::Cap},
    {"Image_KnowledgeBase", QColor(57, 73, 171), Glyph::Globe},
};

// Strokes white outlines without filling them, over whatever the painter already holds. The
// painter's pen and brush stay changed afterwards, so the tile must be painted first.
void DrawGlyph(QPainter& p, Glyph glyph) {
    const QPen pen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case Glyph::Plus:
            p.drawLine(24, 13, 24, 35);
            p.drawLine(13, 24, 35, 24);
            break;
        case Glyph::Chip:
            p.drawRect(16, 16, 16, 16);
            // x takes 18, 24 and 30, giving three pins on each side. The same value serves as y
            // for the left and right pins because the chip is square and centred.
            for (int x = 18; x <= 30; x += 6) {
                p.drawLine(x, 10, x, 14);
                p.drawLine(x, 34, x, 38);
                p.drawLine(10, x, 14, x);
                p.drawLine(34, x, 38, x);
            }
            break;
        case Glyph::Book:
            p.drawRect(14, 12, 20, 24);
            p.drawLine(19, 12, 19, 36);
            p.drawLine(23, 19, 30, 19);
            break;
        case Glyph::Info:
            p.drawEllipse(QPointF(24, 24), 12, 12);
            p.drawLine(24, 22, 24, 30);
            p.drawPoint(24, 17);
            break;
        case Glyph::Gear:
            p.drawEllipse(QPointF(24, 24), 7, 7);
            // Eight teeth, 45 degrees apart, each from 10 to 13 units off the centre and so clear
            // of the circle of radius 7. Save and restore keep one tooth's rotation from adding to
            // the next.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(24, 24);
                p.rotate(45.0 * i);
                p.drawLine(0, -10, 0, -13);
                p.restore();
            }
            break;
        case Glyph::Folder: {
            QPainterPath path;
            path.moveTo(11, 16);
            path.lineTo(20, 16);
            path.lineTo(23, 19);
            path.lineTo(37, 19);
            path.lineTo(37, 34);
            path.lineTo(11, 34);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case Glyph::Clock:
            p.drawEllipse(QPointF(24, 24), 12, 12);
            p.drawLine(24, 24, 24, 16);
            p.drawLine(24, 24, 30, 27);
            break;
        case Glyph::Question:
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // This one starts at the left and runs 270 degrees clockwise over the top to the
            // bottom, (24, 24), where the stem begins.
            p.drawArc(QRectF(17, 11, 14, 13), 180 * 16, -270 * 16);
            p.drawLine(24, 24, 24, 29);
            p.drawPoint(24, 35);
            break;
        case Glyph::Bubble:
            p.drawRoundedRect(QRectF(11, 13, 26, 17), 5, 5);
            p.drawLine(17, 30, 15, 37);
            p.drawLine(15, 37, 23, 30);
            break;
        case Glyph::Cap:
            p.drawPolygon(
                QPolygonF({QPointF(9, 21), QPointF(24, 14), QPointF(39, 21), QPointF(24, 28)}));
            p.drawLine(16, 25, 16, 32);
            p.drawLine(32, 25, 32, 32);
            p.drawArc(QRectF(16, 26, 16, 8), 180 * 16, 180 * 16);
            break;
        case Glyph::Globe:
            p.drawEllipse(QPointF(24, 24), 12, 12);
            p.drawEllipse(QPointF(24, 24), 5, 12);
            p.drawLine(12, 24, 36, 24);
            break;
    }
}

}  // namespace

// The layout is a 6-byte directory, one 16-byte entry, a 40-byte bitmap header, the colour rows
// and then the mask rows. The sizes are computed first because the entry states them ahead of the
// data.
QByteArray IconDataOf(const QImage& source) {
    // Icon pixels carry plain alpha, while StartPageIconImage returns premultiplied colours. The
    // conversion also guarantees the 32-bit layout that the row loop reads as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // The mask has one bit per pixel, and its rows are padded to four bytes: a width of 48 gives
    // 79 / 32 = 2 words, so 8 bytes. A 48 x 48 image then needs 40 + 9216 + 384 = 9640 bytes.
    const int maskRow = ((w + 31) / 32) * 4;
    const std::uint32_t pixels = static_cast<std::uint32_t>(w * h * 4);
    const std::uint32_t bytes = 40 + pixels + static_cast<std::uint32_t>(maskRow * h);
    QByteArray data;
    PutU16(data, 0);  // directory: reserved, type icon, one entry
    PutU16(data, 1);
    PutU16(data, 1);
    // The entry has one byte per side, and the icon format writes 256 as 0. The bitmap header
    // below carries the full size.
    data.append(static_cast<char>(w >= 256 ? 0 : w));
    data.append(static_cast<char>(h >= 256 ? 0 : h));
    data.append('\0');  // no colour table
    data.append('\0');
    PutU16(data, 1);
    PutU16(data, 32);
    PutU32(data, bytes);
    // The offset of the bitmap header from the start of the data: directory plus entry, 22 bytes.
    PutU32(data, 6 + 16);
    PutU32(data, 40);  // bitmap header; the height counts image and mask
    PutU32(data, static_cast<std::uint32_t>(w));
    PutU32(data, static_cast<std::uint32_t>(h * 2));
    PutU16(data, 1);
    PutU16(data, 32);
    PutU32(data, 0);
    PutU32(data, pixels);
    for (int i = 0; i < 4; ++i) PutU32(data, 0);
    // A positive height in the bitmap header means the bottom row comes first, so the rows are
    // written from last to first.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            data.append(static_cast<char>(qBlue(row[x])));
            data.append(static_cast<char>(qGreen(row[x])));
            data.append(static_cast<char>(qRed(row[x])));
            data.append(static_cast<char>(qAlpha(row[x])));
        }
    }
    data.append(QByteArray(maskRow * h, '\0'));  // the alpha channel decides; the mask is empty
    return data;
}

QImage StartPageIconImage(const QString& name) {
    QColor colour(120, 120, 120);
    Glyph glyph = Glyph::Plus;
    bool known = false;
    for (const IconStyle& s : kStyles)
        if (name == QLatin1String(s.name)) {
            colour = s.colour;
            glyph = s.glyph;
            known = true;
        }
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Clearing it leaves the area outside the rounded tile
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 2, 0, kSide - 2);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(fill);
    // The half-pixel offset centres the 1-pixel border on whole pixels, so its straight edges stay
    // sharp under antialiasing.
    p.drawRoundedRect(QRectF(3.5, 3.5, kSide - 7, kSide - 7), 9, 9);
    if (known) DrawGlyph(p, glyph);
    return image;
}

QImage DrawnWatermark() {
    // A board of traces and pads in lighter greys over a mid-grey ground; the top-left pixel is
    // the ground, which the tint turns into the workspace colour.
    constexpr int kW = 420, kH = 320;
    // No shape reaches the top-left pixel, so it keeps this exact grey. A trace or pad drawn there
    // would change the reference for the tint.
    const QColor ground(160, 160, 160);
    QImage image(kW, kH, QImage::Format_RGB888);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor trace(176, 176, 176), pad(188, 188, 188);
    p.setPen(QPen(trace, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPoint paths[][4] = {
        {{60, 320}, {60, 220}, {140, 140}, {260, 140}},
        {{120, 320}, {120, 250}, {170, 200}, {330, 200}},
        {{200, 320}, {200, 280}, {230, 250}, {420, 250}},
        {{420, 90}, {330, 90}, {290, 50}, {290, 0}},
        {{380, 320}, {380, 290}, {350, 260}, {350, 250}},
    };
    for (const auto& path : paths) p.drawPolyline(path, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(pad);
    // The pads come after the traces to cover their ends. The one at (290, 0) is cut in half by
    // the top edge.
    for (const QPoint at : {QPoint(260, 140), QPoint(330, 200), QPoint(290, 0), QPoint(350, 250)})
        p.drawEllipse(at, 11, 11);
    // A package with its pins.
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRect(300, 110, 90, 60), 6, 6);
    p.setBrush(pad);
    // Six pins, at x = 308 to 378, on each long side. They touch the package at y = 110 and y =
    // 170.
    for (int x = 308; x <= 378; x += 14) {
        p.drawRect(x, 100, 6, 10);
        p.drawRect(x, 170, 6, 10);
    }
    return image;
}

}  // namespace qev
