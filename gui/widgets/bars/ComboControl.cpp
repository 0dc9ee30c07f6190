/*
 * Shows a combo item as a QComboBox and reports the user's choices back to it. The control keeps
 * only the link's id and looks the item up on each use, so most methods first check for null.
 * Refresh carries the model's list, text and enabled state to the widget; Chosen and the Enter key
 * carry a choice or typed text to the item through UserChanged. A glyph, where there is one, takes
 * a strip at the left, and sizeHint, paintEvent and PlaceEditor must agree on its width.
 */
#include "gui/widgets/bars/ComboControl.h"

#include "gui/widgets/bars/BarColors.h"
#include "gui/widgets/bars/BarHost.h"
#include "gui/model/bars/BarComboItem.h"
#include "gui/model/bars/BarManager.h"
#include "rtl/ColorText.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qev::bars {

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphGap = 3;
// Item data of the custom-colour entry; the colour entries carry their colour text.
constexpr int kCustomRole = Qt::UserRole + 1;

// ColorToRGB comes first because the channels are read from a plain RGB value.
QColor QtColorOf(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

QIcon Swatch(const QColor& color) {
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, 14, 10), color);
    p.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 15 x 11
    // frames the whole 16 x 12 pixmap around the 14 x 10 fill.
    p.drawRect(QRect(0, 0, 15, 11));
    return QIcon(pm);
}

// What the list shows for a colour text: the name without its "cl", else the colour as
// #RRGGBB.
QString ColorCaption(const QString& text, TColor color) {
    // Gives "Red" for "clRed"; a text without the prefix becomes something like "#FF8000".
    if (text.startsWith("cl")) return text.mid(2);
    return QtColorOf(color).name().toUpper();
}

// The font-size glyph: a large and a small letter side by side.
QPixmap FontSizeGlyph() {
    // Drawn once, on the first call: a QPixmap needs the application object, so this must not
    // become a namespace-level constant.
    static const QPixmap glyph = [] {
        QPixmap pm(kGlyphSize, kGlyphSize);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QPen(QColor(0, 0, 0), 2));
        // "A", eleven pixels high
        p.drawLine(1, 14, 5, 3);
        p.drawLine(5, 3, 9, 14);
        p.drawLine(3, 10, 7, 10);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        // "a"-sized "A", six pixels high
        p.drawLine(10, 14, 12, 8);
        p.drawLine(12, 8, 14, 14);
        p.drawLine(11, 12, 13, 12);
        return pm;
    }();
    return glyph;
}

}  // namespace

ComboControl::ComboControl(BarHost& host, LinkId link, QWidget* parent)
    : QComboBox(parent), host_(&host), link_(link) {
    ComboItem* item = Item();
    const bool editable = item && item->Style() != ComboKind::Color;
    setEditable(editable);
    // Without this, QComboBox would add typed text to the list on Enter.
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit()) lineEdit()->installEventFilter(this);
    Refresh();
    // activated comes from the user's choices, not from setCurrentIndex, so Refresh can select an
    // entry without reporting it as a choice.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { Chosen(index); });
}

ComboItem* ComboControl::Item() const {
    if (!host_) return nullptr;
    ItemLink* l = host_->Manager().FindLink(link_);
    return l ? dynamic_cast<ComboItem*>(l->Item()) : nullptr;
}

int ComboControl::FontSizeWidth(const QFont& font) {
    const QFontMetrics m(font);
    // With digits 7 pixels wide and no kerning this is 14 + 13 + 14 = 41.
    return m.horizontalAdvance("72") + (2 * m.horizontalAdvance('0') - 1) + 14;
}

QPixmap ComboControl::Glyph() const {
    ComboItem* item = Item();
    if (!item) return {};
    if (item->Style() == ComboKind::FontSize) return FontSizeGlyph();
    if (item->Style() == ComboKind::Text && host_) {
        const QPixmap pm = host_->Image(item->ImageIndex());
        if (!pm.isNull()) return pm;
    }
    return {};
}

int ComboControl::GlyphWidth() const {
    const QPixmap glyph = Glyph();
    return glyph.isNull() ? 0 : glyph.width() + kGlyphGap;
}

void ComboControl::RefreshColors(ComboItem& item) {
    // Entries: the item's colours, the colour shown when it is none of them, the custom entry.
    QStringList texts = item.Items();
    const std::optional<TColor> shown = StringToColor(item.Text().toStdString());
    const QString shownText = shown ? QString::fromStdString(ColorToString(*shown)) : QString();
    // With the items clRed and clBlue and the colour clGreen shown, the list becomes clRed,
    // clBlue, clGreen, followed by the custom entry if the item wants one.
    if (shown && !texts.contains(shownText)) texts << shownText;
    QStringList listed;
    for (int i = 0; i < count(); ++i)
        if (!itemData(i, kCustomRole).toBool()) listed << itemData(i).toString();
    const bool custom = item.ShowCustomColorButton();
    const bool hasCustom = count() > 0 && itemData(count() - 1, kCustomRole).toBool();
    // The list is rebuilt only when its colour texts or the presence of the custom entry differ
    // from what is wanted.
    if (listed != texts || custom != hasCustom) {
        clear();
        for (const QString& text : texts) {
            const std::optional<TColor> color = StringToColor(text.toStdString());
            // A text that does not parse as a colour gets no entry.
            if (!color) continue;
            addItem(Swatch(QtColorOf(*color)), ColorCaption(text, *color), text);
        }
        if (custom) {
            addItem(QString::fromLatin1(kCustomColorEntry));
            setItemData(count() - 1, true, kCustomRole);
        }
    }
    // When the item's text is no colour, index -1 leaves nothing selected.
    setCurrentIndex(shown ? findData(shownText) : -1);
}

void ComboControl::Refresh() {
    ComboItem* item = Item();
    if (!item) return;
    // While this is set, Chosen ignores whatever the list changes below may trigger.
    refreshing_ = true;
    if (item->Style() == ComboKind::Color) {
        RefreshColors(*item);
    } else {
        QStringList wanted = item->Items();
        if (wanted.isEmpty() && item->Style() == ComboKind::FontName)
            wanted = QFontDatabase::families();
        QStringList items;
        for (int i = 0; i < count(); ++i) items << itemText(i);
        if (items != wanted) {
            clear();
            addItems(wanted);
        }
        // Must follow the list change, since clearing and filling a QComboBox also alters its edit
        // text.
        setEditText(item->Text());
    }
    // While customising, the combo of a disabled item is enabled too.
    setEnabled(host_->Manager().IsCustomizing() || item->Enabled());
    refreshing_ = false;
    updateGeometry();
}

void ComboControl::Chosen(int index) {
    ComboItem* item = Item();
    if (!item || refreshing_ || index < 0) return;
    if (item->Style() != ComboKind::Color) {
        item->UserChanged(itemText(index));
        return;
    }
    if (itemData(index, kCustomRole).toBool()) {
        // The custom entry is no colour: the colour shown stays until one is chosen.
        Refresh();
        if (item->onCustomColor) item->onCustomColor(*item);
        return;
    }
    // Passes the entry's data, not its caption: "Red" is shown, but the item gets "clRed".
    item->UserChanged(itemData(index).toString());
}

QSize ComboControl::sizeHint() const {
    QSize s = QComboBox::sizeHint();
    if (ComboItem* item = Item()) {
        ItemLink* l = host_->Manager().FindLink(link_);
        // The first width that applies wins: the link's own, the item's, the font-size width, else
        // at least 100. The glyph strip is added on top, so an item width of 60 with a 16-pixel
        // glyph gives 60 + 19 = 79.
        if (l && l->UserWidth() > 0)
            s.setWidth(l->UserWidth());
        else if (item->Width() > 0)
            s.setWidth(item->Width());
        else if (item->Style() == ComboKind::FontSize)
            s.setWidth(FontSizeWidth(font()));
        else
            s.setWidth(std::max(s.width(), 100));
        s.setWidth(s.width() + GlyphWidth());
    }
    return s;
}

void ComboControl::paintEvent(QPaintEvent* e) {
    const QPixmap glyph = Glyph();
    if (glyph.isNull()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    const int glyphWidth = glyph.width() + kGlyphGap;
    p.fillRect(QRect(0, 0, glyphWidth, height()), BarColors::Face());
    if (isEnabled()) {
        p.drawPixmap(0, (height() - glyph.height()) / 2, glyph);
    } else {
        p.setOpacity(0.35);
        p.drawPixmap(0, (height() - glyph.height()) / 2, glyph);
        p.setOpacity(1.0);
    }
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The combo is drawn only to the right of the glyph strip; PlaceEditor shifts the edit by the
    // same amount.
    opt.rect.setLeft(opt.rect.left() + glyphWidth);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // An editable combo has its text drawn by the line edit, so the label is for the others only.
    if (!isEditable()) p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ComboControl::PlaceEditor() {
    const int glyphWidth = GlyphWidth();
    if (!lineEdit() || glyphWidth == 0) return;
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.rect.setLeft(opt.rect.left() + glyphWidth);
    lineEdit()->setGeometry(
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this));
}

void ComboControl::resizeEvent(QResizeEvent* e) {
    QComboBox::resizeEvent(e);
    // Must come after the base call, which lays the edit out as if there were no glyph.
    PlaceEditor();
}

bool ComboControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (ComboItem* item = Item()) {
                // The item is given the typed text before it is told of Enter.
                item->UserChanged(currentText());
                item->Enter();
            }
            // Consumed here, or the line edit would pass Enter on and QComboBox would handle it a
            // second time.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboControl::mousePressEvent(QMouseEvent* e) {
    QComboBox::mousePressEvent(e);
    // Presses inside the line edit go to that child widget and do not arrive here.
    if (ComboItem* item = Item(); item && item->onClick) item->Click();
}

}  // namespace qev::bars
