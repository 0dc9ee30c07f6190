/*
 * Shows and closes the program's single splash window and looks up bitmap files by name.
 * ShowStartUpWindow closes the previous splash, loads the file, places the new window and stores
 * it in gSplash, through which the close and query functions reach it. FindSystemFile also serves
 * the product start-up window.
 */
#include "host/startup/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace qev {

namespace {

// A QPointer turns null by itself when the window is destroyed elsewhere, so closing never touches
// a dead window.
QPointer<TStartUpWindow> gSplash;

}  // namespace

std::string FindSystemFile(const std::string& folder, const std::string& name) {
    QString base = QString::fromStdString(name);
    base.replace('\\', '/');
    // A name such as "Setup\QEV.bmp" becomes "QEV.bmp"; one ending in a slash becomes empty and is
    // refused below.
    base = base.section('/', -1);
    if (base.isEmpty() || base == "." || base == "..") return {};
    const QDir dir(QString::fromStdString(folder));
    // The name as given wins; the scan finds a different spelling where the file system tells
    // cases apart.
    if (dir.exists(base)) return dir.filePath(base).toStdString();
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(base, Qt::CaseInsensitive) == 0) return dir.filePath(entry).toStdString();
    return {};
}

TStartUpWindow::TStartUpWindow(const QPixmap& bitmap)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(new QLabel(this)) {
    setObjectName("StartUpWindow");
    // A thin border around the picture; the picture covers the rest, so nothing is erased.
    setStyleSheet("TStartUpWindow { border: 1px solid palette(shadow); }");
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_->setObjectName("Picture");
    picture_->setPixmap(bitmap);
    picture_->setFixedSize(bitmap.size());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(picture_);
}

QRect KeepCentre(const QRect& rect, const QSize& size) {
    // For left 50 and width 100, a new width of 301 gives dx -100 and a left edge of -50.
    const int dx = (rect.width() - size.width()) / 2;
    const int dy = (rect.height() - size.height()) / 2;
    return QRect(rect.left() + dx, rect.top() + dy, size.width(), size.height());
}

void ShowStartUpWindow(const std::string& systemFolder, const std::string& bitmapName) {
    CloseStartUpWindow();
    const std::string file = FindSystemFile(systemFolder, bitmapName);
    QPixmap bitmap;
    if (file.empty() || !bitmap.load(QString::fromStdString(file)) || bitmap.isNull()) return;

    auto* window = new TStartUpWindow(bitmap);
    // The two extra pixels are the layout's margins, one on each side.
    const QSize client = bitmap.size() + QSize(2, 2);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    // Created centred at its first size, then resized to the picture about the same centre.
    QRect first(0, 0, window->sizeHint().width(), window->sizeHint().height());
    first.moveCenter(area.center());
    window->setGeometry(KeepCentre(first, client));
    gSplash = window;
    window->show();
    // Paints at once, because the event loop may not turn while the host is starting.
    window->repaint();
}

void CloseStartUpWindow() {
    if (!gSplash) return;
    TStartUpWindow* window = gSplash;
    // Cleared first, so the splash counts as closed although the object lives until the loop
    // deletes it.
    gSplash = nullptr;
    window->hide();
    window->deleteLater();
}

TStartUpWindow* CurrentStartUpWindow() { return gSplash.data(); }

}  // namespace qev
