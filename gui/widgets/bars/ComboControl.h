// The on-screen control of a combo item: passes the user's choice and Enter to the item and
// shows the item's text and list.
//
// By kind: a colour combo lists its colours with a swatch each, the colour shown last when it is
// none of them, and the custom-colour entry; a font-name combo lists the installed font families
// unless its item has a list of its own; a font-size combo shows its own glyph and is as wide
// as "72" needs; a text combo shows the glyph of its command's image.
#pragma once

#include "gui/model/bars/BarTypes.h"

#include <QComboBox>
#include <QPixmap>
#include <QPointer>

namespace qev::bars {

class BarHost;
class ComboItem;

class ComboControl final : public QComboBox {
    Q_OBJECT
public:
    ComboControl(BarHost& host, LinkId link, QWidget* parent);
    [[nodiscard]] LinkId Link() const { return link_; }
    // Shows the item's list and text again.
    void Refresh();
    [[nodiscard]] QSize sizeHint() const override;
    // The glyph shown before the edit; none for colour and font-name combos.
    [[nodiscard]] QPixmap Glyph() const;

    // The entry of the custom colour in a colour combo's list ("Custom...").
    static constexpr const char* kCustomColorEntry = "Custom...";
    // Width of a font-size combo's edit in a font: the text width of "72", the drop-down
    // button's width (twice that of "0", less 1) and 14 pixels.
    static int FontSizeWidth(const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    [[nodiscard]] ComboItem* Item() const;
    [[nodiscard]] int GlyphWidth() const;
    void RefreshColors(ComboItem& item);
    void Chosen(int index);
    void PlaceEditor();

    QPointer<BarHost> host_;
    LinkId link_;
    bool refreshing_ = false;
};

}  // namespace qev::bars
