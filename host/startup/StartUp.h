// The splash window: the bitmap "QEV.bmp" of the System folder in the middle of the screen while
// the host starts. One program-wide window at most.
#pragma once

#include <QLabel>
#include <QRect>
#include <QWidget>

#include <string>

namespace qev {

class TStartUpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit TStartUpWindow(const QPixmap& bitmap);
    [[nodiscard]] QLabel* Picture() const { return picture_; }

private:
    QLabel* picture_;
};

// The window resized to a new client size with its centre kept: each edge moves by half the
// difference, the halves rounded towards zero.
[[nodiscard]] QRect KeepCentre(const QRect& rect, const QSize& size);

// Shows systemFolder/bitmapName (found ignoring case); a bitmap that cannot be loaded shows
// nothing. A splash already open is closed first.
void ShowStartUpWindow(const std::string& systemFolder, const std::string& bitmapName);
// Closes the open splash (destroyed on the next loop turn); nothing when none is open.
void CloseStartUpWindow();
// The open splash, nullptr when none is shown.
[[nodiscard]] TStartUpWindow* CurrentStartUpWindow();

// A file of the folder by name, ignoring case; empty when there is none. Only the name's last
// part is used, so a name from an install file cannot reach outside the folder.
[[nodiscard]] std::string FindSystemFile(const std::string& folder, const std::string& name);

}  // namespace qev
