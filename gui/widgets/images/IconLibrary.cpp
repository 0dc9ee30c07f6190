/*
 * Builds and serves two parallel lists, small and large, in which one index means the same
 * picture. The constructor puts the arrow first and then adds the built-in kinds. AddIcon loads an
 * icon, appends its images to both lists in the same order and records the indexes under the
 * upper-cased kind name. ImageIndexOf turns a kind and its flags into such an index, and GetIcon
 * turns the index into a pixmap.
 */
#include "gui/widgets/images/IconLibrary.h"

#include <QAbstractItemView>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTabBar>

#include <filesystem>

#include "rtl/draw/Rt_Draw.h"

namespace qev {

namespace {

// Changes only a to z, so the bytes of multi-byte characters pass through and the locale plays no
// part.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

QString Artwork(std::string_view name) {
    // Resource paths are case-sensitive, hence the upper-casing: "Folder" reads
    // :/qev/icons/FOLDER.png.
    return QStringLiteral(":/qev/icons/%1.png").arg(QString::fromStdString(Upper(name)));
}

// The entry of folder named name, ignoring case; empty when there is none.
QString FindIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!dir.exists()) return {};
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, so two spellings of one path match; with the error code a
    // missing file gives false instead of an exception.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// An image of exactly size x size: scaled smoothly, centred when it is not square.
QImage Fit(const QImage& icon, int size) {
    if (icon.isNull()) return {};
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage scaled =
        icon.size() == QSize(size, size)
            ? icon
            : icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    // A 32 x 16 icon fitted to 16 is scaled to 16 x 8 and drawn at y = 4, with transparent rows
    // above and below.
    p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return out;
}

// The arrow's greys take the system colours, as the program's other bitmaps do.
QImage MappedArrow(const QString& file) {
    QImage arrow(file);
    MapBitmapToSystemColors(arrow);
    return arrow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage ReadIconImage(const QString& file, int size) {
    QImageReader reader(file);
    QImage best;
    do {
        const QImage frame = reader.read();
        // A null image counts as 0 x 0, so the first readable frame is taken; after that only a
        // larger area replaces it, and on a tie the earlier frame stays.
        if (!frame.isNull() && frame.width() * frame.height() > best.width() * best.height())
            best = frame;
    } while (reader.jumpToNextImage());
    if (best.isNull()) return {};
    // Size 0 keeps the frame's own size; LoadIcon relies on this so that AddIcon can scale one
    // source to both sizes.
    return size > 0 ? Fit(best, size) : best.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TIconLibrary::TIconLibrary(std::string systemFolder, std::string programFile)
    : systemFolder_(std::move(systemFolder)), programFile_(std::move(programFile)) {
    // The arrow must be in both lists before the first AddIcon call, because ArrowVariant draws it
    // from there.
    small_.push_back(Fit(MappedArrow(":/qev/icons/VFS_SHORTCUT.png"), kSmallSize));
    large_.push_back(Fit(MappedArrow(":/qev/icons/VFS_LARGESHORTCUT.png"), kLargeSize));
    overlay_ = 0;
    // "Unknown" comes first because index 1 is the fallback of ImageIndexOf and the default in
    // TIconEntry. When all icons load, "Unknown" takes 1 to 4 and "Folder" 5 to 8.
    for (const char* kind :
         {"Unknown", "Folder", "RecycleBin", "DESKTOP", "DATABASE", "WORKSTATION"})
        AddIcon(kind, kind, true, programFile_);
}

QImage TIconLibrary::LoadIcon(const std::string& moduleFile, std::string_view iconName) const {
    std::error_code ec;
    // The module only has to exist; no icon is read out of it.
    if (moduleFile.empty() || !std::filesystem::exists(moduleFile, ec)) return {};
    const QString folder = FindIgnoringCase(QString::fromStdString(systemFolder_), "DocumentIcons");
    if (!folder.isEmpty()) {
        const QString file =
            FindIgnoringCase(folder, QString::fromStdString(std::string(iconName)) + ".ICO");
        // An icon file that exists but cannot be read falls through to the next source.
        if (!file.isEmpty())
            if (QImage icon = ReadIconImage(file, 0); !icon.isNull()) return icon;
    }
    if (SameFile(moduleFile, programFile_))
        if (QImage icon = ReadIconImage(Artwork(iconName), 0); !icon.isNull()) return icon;
    return ReadIconImage(Artwork("MAINICON"), 0);
}

int TIconLibrary::ArrowVariant(std::vector<QImage>& list, int index, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(0, 0, list[static_cast<std::size_t>(index)]);
    // The shift leaves only part of the arrow image visible, in the bottom-left corner: 9 x 10
    // pixels of the small one (16 - 7 by 16 - 6), 12 x 13 of the large one.
    p.drawImage(size == kSmallSize ? QPoint(-7, 6) : QPoint(-20, 19),
                list[static_cast<std::size_t>(overlay_)]);
    p.end();
    list.push_back(image);
    return static_cast<int>(list.size()) - 1;
}

// Toward white at 150 of 255, only where the image is drawn: transparent pixels stay so.
int TIconLibrary::FadedVariant(std::vector<QImage>& list, int index, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(0, 0, list[static_cast<std::size_t>(index)]);
    // SourceAtop keeps the alpha of what is already drawn. On an opaque pixel a channel of 0
    // becomes 150, and 102 becomes 102 * 105 / 255 + 150 = 192.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.setOpacity(150.0 / 255.0);
    p.fillRect(image.rect(), Qt::white);
    p.end();
    list.push_back(image);
    return static_cast<int>(list.size()) - 1;
}

bool TIconLibrary::AddIcon(std::string_view kindName, std::string_view iconName, bool withVariants,
                           const std::string& moduleFile) {
    // A kind already known adds nothing, not even images.
    std::string key = Upper(kindName);
    if (entries_.count(key)) return false;
    const QImage icon = LoadIcon(moduleFile, iconName);
    // Checked before anything is appended, so a failed load leaves both lists at equal length.
    if (icon.isNull()) return false;
    TIconEntry entry;
    // Only the stored name is cut to 255 bytes; the map key keeps the full length.
    entry.KindName = std::string(kindName.substr(0, 255));
    small_.push_back(Fit(icon, kSmallSize));
    entry.Plain = static_cast<int>(small_.size()) - 1;
    // Smaller icons are scaled up for the large list too, so both lists keep equal indexes.
    large_.push_back(Fit(icon, kLargeSize));
    if (withVariants) {
        // The order fixes the indexes: with the plain image at n, the shortcut is n + 1, the faded
        // one n + 2 and the faded shortcut n + 3.
        entry.Shortcut = ArrowVariant(small_, entry.Plain, kSmallSize);
        entry.Faded = FadedVariant(small_, entry.Plain, kSmallSize);
        entry.FadedShortcut = ArrowVariant(small_, entry.Faded, kSmallSize);
        // The same order again for the large list, so the returned indexes can be dropped. The
        // third call reads large_[entry.Faded], which the second has just appended.
        ArrowVariant(large_, entry.Plain, kLargeSize);
        FadedVariant(large_, entry.Plain, kLargeSize);
        ArrowVariant(large_, entry.Faded, kLargeSize);
    } else {
        entry.Shortcut = entry.Faded = entry.FadedShortcut = entry.Plain;
    }
    entries_.emplace(std::move(key), std::move(entry));
    return true;
}

const TIconEntry* TIconLibrary::FindEntry(std::string_view kindName) const {
    const auto it = entries_.find(Upper(kindName));
    return it == entries_.end() ? nullptr : &it->second;
}

int TIconLibrary::ImageIndexOf(std::string_view kindName, bool shortcut, bool faded) const {
    const TIconEntry* e = FindEntry(kindName);
    if (!e) return 1;
    if (faded) return shortcut ? e->FadedShortcut : e->Faded;
    return shortcut ? e->Shortcut : e->Plain;
}

// Sets the icon size only and hands over no images; null and other kinds of widget are left alone.
void TIconLibrary::AttachImages(QWidget* control) const {
    const QSize size(kSmallSize, kSmallSize);
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        view->setIconSize(size);
    else if (auto* tabs = qobject_cast<QTabBar*>(control))
        tabs->setIconSize(size);
}

QPixmap TIconLibrary::GetIcon(int index, bool large) const {
    const std::vector<QImage>& list = large ? large_ : small_;
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return QPixmap::fromImage(list[static_cast<std::size_t>(index)]);
}

}  // namespace qev
