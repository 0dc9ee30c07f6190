// The command image list: the bitmaps of commands and sub-menus, 18 x 18 pixels, loaded once
// per file and shared by the bars of every window. Image 0 is the system-menu glyph. An image
// keeps its index for the life of the list.
#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qev {

class TClientImageList final : public QObject {
    Q_OBJECT
public:
    static constexpr int kImageSize = 18;
    // resolve: bitmap name -> file path ("" when there is none); the program's looks in the
    // buttons folder.
    explicit TClientImageList(std::function<std::string(const std::string&)> resolve);

    // The index of the bitmap named (its file loaded on first use); -1 when there is no such
    // file, which is looked up again next time.
    int ImageIndexOf(const std::string& name);
    [[nodiscard]] int Count() const { return static_cast<int>(images_.size()); }
    // An empty pixmap for an index out of range.
    [[nodiscard]] QPixmap Image(int index) const;

    // Many images, one Changed: raised when the outermost bracket closes. An end without a begin
    // does nothing.
    void BeginUpdate() { ++depth_; }
    void EndUpdate();

    // A bitmap cut or padded to 18 x 18, with its transparent colour (the bottom-left pixel)
    // made transparent.
    static QImage Prepare(const QImage& bitmap);

signals:
    void Changed();

private:
    void Add(const QImage& image);

    std::function<std::string(const std::string&)> resolve_;
    std::vector<QImage> images_;
    std::map<std::string, int> files_;  // path (case folded) -> index
    int depth_ = 0;
};

}  // namespace qev
