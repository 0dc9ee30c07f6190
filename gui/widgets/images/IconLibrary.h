// The program-wide store of document-kind icons: a small (16 x 16) and a large (32 x 32) list
// with equal indexes, four images per kind (plain, with the shortcut arrow, faded, faded with the
// arrow). Image 0 of both lists is the arrow; the built-in kinds follow, then every installed
// server's kinds as the registry loads. Images are never removed.
//
// Icons are looked up, for a kind's icon name N and module file M: nothing when M does not
// exist; "DocumentIcons/N.ICO" in the System folder (file and folder found ignoring case); when M
// is the program itself, the program's own artwork named N; else the program's main icon.
#pragma once

#include <QImage>
#include <QPixmap>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/registry/IconRegistrar.h"

class QWidget;

namespace qev {

struct TIconEntry {
    std::string KindName;
    int Plain = 1, Shortcut = 1, Faded = 1, FadedShortcut = 1;
};

class TIconLibrary final : public IconRegistrar {
public:
    static constexpr int kSmallSize = 16;
    static constexpr int kLargeSize = 32;

    // systemFolder: the System folder beside the program; programFile: the program's own file.
    TIconLibrary(std::string systemFolder, std::string programFile);

    bool AddIcon(std::string_view kindName, std::string_view iconName, bool withVariants,
                 const std::string& moduleFile) override;
    [[nodiscard]] std::string ProgramFile() const override { return programFile_; }

    // The image of a kind (compared ignoring case) as the flags select; 1 (the plain "Unknown"
    // icon) for a kind that is not registered.
    [[nodiscard]] int ImageIndexOf(std::string_view kindName, bool shortcut, bool faded) const;
    // List and tree views and tab bars show images of the small list's size.
    void AttachImages(QWidget* control) const;
    // Image index of the small or the large list; a null pixmap for an index out of range.
    [[nodiscard]] QPixmap GetIcon(int index, bool large) const;

    [[nodiscard]] const std::vector<QImage>& SmallImages() const { return small_; }
    [[nodiscard]] const std::vector<QImage>& LargeImages() const { return large_; }
    [[nodiscard]] int OverlayIndex() const { return overlay_; }
    [[nodiscard]] const TIconEntry* FindEntry(std::string_view kindName) const;

    // Loads the icon as the header says; null when there is none.
    [[nodiscard]] QImage LoadIcon(const std::string& moduleFile, std::string_view iconName) const;

private:
    int ArrowVariant(std::vector<QImage>& list, int index, int size);
    int FadedVariant(std::vector<QImage>& list, int index, int size);

    std::string systemFolder_, programFile_;
    std::map<std::string, TIconEntry> entries_;  // by upper-cased kind name
    std::vector<QImage> small_, large_;
    int overlay_ = 0;
};

// The images of an icon file or of our artwork at the given size (the largest frame, scaled
// smoothly); null when it cannot be read.
[[nodiscard]] QImage ReadIconImage(const QString& file, int size);

}  // namespace qev
