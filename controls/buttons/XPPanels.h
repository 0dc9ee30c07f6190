// The flat panels: a caption panel with an optional tab-shaped caption and grip lines, a panel
// that shows what lies beneath it, a two-colour gradient panel and a bitmap panel.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/utils/XPUtils.h"
#include "rtl/SysColors.h"

namespace qev {

enum TCaptionPos { cpTop, cpLeft, cpRight, cpBottom };

class TXPPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXPPanel(QWidget* parent = nullptr);

    [[nodiscard]] TCaptionPos CaptionPos() const { return captionPos_; }
    void SetCaptionPos(TCaptionPos pos);
    [[nodiscard]] bool DrawLines() const { return drawLines_; }
    void SetDrawLines(bool value);
    [[nodiscard]] bool ShowTab() const { return showTab_; }
    void SetShowTab(bool value);
    [[nodiscard]] const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TColor Color = clBtnFace;
    TColor FontColor = clWindowText;

    // Width of the caption text in the panel's font.
    [[nodiscard]] int CaptionWidth() const;

    // The tab ends: 7 x 14 for captions at the top or bottom, 14 x 7 at the sides; red pixels are
    // transparent.
    static const QImage& TabEnd(bool vertical, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PaintCaption(QPainter& p);

    TCaptionPos captionPos_ = cpTop;
    bool drawLines_ = false;
    bool showTab_ = true;
    QString caption_;
};

// The caption hit test the panel frame starts its drags with.
bool PointInPanelCaption(const TXPPanel& panel, int x, int y);
// The same from the caption's width and the client size, for callers without a panel.
bool PointInPanelCaption(TCaptionPos pos, bool showTab, int captionWidth, int clientWidth,
                         int clientHeight, int x, int y);

class TXPTransparentPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXPTransparentPanel(QWidget* parent = nullptr);

    bool Transparent = true;
    [[nodiscard]] bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool value);
    [[nodiscard]] TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    TColor Color = clBtnFace;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showBorder_ = false;
    TColor borderColor_ = clWindowFrame;
};

enum TGradientPanelStyle { gsLeftToRight, gsTopToBottom, gsTopShadow };

class TXPGradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXPGradientPanel(QWidget* parent = nullptr);

    [[nodiscard]] TColor BeginColor() const { return begin_; }
    void SetBeginColor(TColor color);
    [[nodiscard]] TColor EndColor() const { return end_; }
    void SetEndColor(TColor color);
    [[nodiscard]] TGradientPanelStyle GradientStyle() const { return style_; }
    void SetGradientStyle(TGradientPanelStyle style);

    // The panel's look over rect, for painters other than the panel's own.
    void PaintGradient(QPainter& painter, const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor begin_ = clBtnFace;
    TColor end_ = clBtnShadow;
    TGradientPanelStyle style_ = gsTopShadow;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TXPBitmapPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXPBitmapPanel(QWidget* parent = nullptr);

    [[nodiscard]] const QImage& Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& bitmap);
    // The bitmap's bottom-left pixel colour shows what lies beneath; no fill of the panel.
    [[nodiscard]] bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    [[nodiscard]] bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    [[nodiscard]] TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    TColor Color = clBtnFace;

    // Where the bitmap goes in a panel of this size (tlBottom lies one pixel low).
    [[nodiscard]] QRect BitmapRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
    bool transparent_ = false;
    TAlignment alignment_ = taLeftJustify;
    bool stretch_ = false;
    TTextLayout layout_ = tlTop;
};

}  // namespace qev
