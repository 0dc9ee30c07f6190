// The start page of a document window: shown while the window has no document, it offers the
// first tasks ("Pick a task") as links, each sending one process call, keeps its two most-recent
// links up to date and paints a watermark tinted to the workspace colour.
#pragma once

#include <QImage>
#include <QLabel>

#include <functional>
#include <optional>
#include <string>

#include "controls/buttons/XPPanels.h"

class QTimer;

namespace qev {

class TXPIcon;

// What the page's links reach. An empty member uses the program's own: the client's process
// calls, its document creation, its state queries and the desktop's web browser.
struct StartPageServices {
    // A synchronous process call with the parameter text in a buffer of size bytes (0: read-only).
    std::function<void(const std::string& process, const std::string& parameters, int size)> send;
    // A new, empty document of the kind, made by its server.
    std::function<void(const std::string& kind)> createDocument;
    // The caption a state query of the process with those parameters answers.
    std::function<std::string(const std::string& process, const std::string& parameters)> caption;
    std::function<void(const std::string& url)> openUrl;
    // The watermark picture; empty: the program's own (a file "Watermark.Bmp" in its System
    // folder when there is one, else the drawn one).
    std::function<QImage()> watermark;
    // Bits per pixel of the screen; empty: the window's screen.
    std::function<int()> screenDepth;
    int refreshMs = 1000;  // the most-recent links are asked again at this interval
};

// The text of a most-recent link for a state answer: the leading item number (everything up to
// and including the first blank) goes, then the prefix and the file name of what is left.
// nullopt for an empty answer (the link is disabled then).
[[nodiscard]] std::optional<std::string> RecentLinkText(const std::string& prefix,
                                                        const std::string& answer);
// The picture at 24 bits with every channel scaled by workspace / reference, where the reference
// is the top-left pixel (a zero reference channel scales by 1); halves round to even.
[[nodiscard]] QImage TintToWorkspace(const QImage& picture, TColor workspace);
// The workspace colour: the end colour of the program's gradients.
[[nodiscard]] TColor WorkspaceColor();

// One link of the page: white, bold, underlined while the pointer is over it.
class TStartPageLink final : public QLabel {
    Q_OBJECT
public:
    TStartPageLink(const QString& name, const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TStartPage final : public TXPBitmapPanel {
    Q_OBJECT
public:
    explicit TStartPage(QWidget* parent, StartPageServices services = {});

    // Asks for the two most-recent links again. The page does it itself while it shows.
    void RefreshRecentLinks();
    // The page and its picture take the workspace colour again.
    void ApplyWorkspaceColor();

    [[nodiscard]] TStartPageLink* Link(const QString& name) const;
    [[nodiscard]] TXPIcon* Icon(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AddLink(const char* name, const char* iconName, const QString& text, QPoint iconAt,
                 std::function<void()> action);
    void AddHeading(const char* name, const QString& text, QPoint at);
    void Send(const std::string& process, const std::string& parameters, int size);
    void NewProject(const std::string& kind);
    void UpdateRecentLink(TStartPageLink* link, const std::string& prefix,
                          const std::string& parameters);
    [[nodiscard]] QImage LoadWatermark() const;

    StartPageServices services_;
    QTimer* refresh_ = nullptr;
    TStartPageLink* recentProject_ = nullptr;
    TStartPageLink* recentDocument_ = nullptr;
    TXPIcon* recentIcon_ = nullptr;
};

}  // namespace qev
