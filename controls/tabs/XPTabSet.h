// A strip of trapezoid tabs at the top or bottom of a page, drawn flat in its own colours, with a
// pair of arrow buttons that scroll the tabs (or switch between them) when they do not fit.
// Every tab covers the one to its right and the active tab covers both neighbours.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "rtl/SysColors.h"

namespace qev {

class TXPTabSet;
class TXPUpDown;

enum TXPTabSetOption : unsigned {
    tsoHotTrack = 1u << 0,
    tsoEmphasizeActiveFont = 1u << 1,
    tsoDrawBaseLine = 1u << 2,
    tsoOpenActiveTab = 1u << 3,
    tsoDrawPartlyTabs = 1u << 4,
    tsoSwitchTabsByArrows = 1u << 5,
};
using TXPTabSetOptions = unsigned;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

class TXPTabSetColors {
public:
    explicit TXPTabSetColors(TXPTabSet* owner) : owner_(owner) {}
    // Copies Color, InactiveColor, FrameColor, TabColor and DelimiterColor only.
    void Assign(const TXPTabSetColors& other);

    [[nodiscard]] TColor Color() const { return color_; }
    [[nodiscard]] TColor InactiveColor() const { return inactive_; }
    [[nodiscard]] TColor FrameColor() const { return frame_; }
    [[nodiscard]] TColor TabColor() const { return tab_; }
    [[nodiscard]] TColor DelimiterColor() const { return delimiter_; }
    [[nodiscard]] TColor ActiveTextColor() const { return activeText_; }
    [[nodiscard]] TColor InactiveTextColor() const { return inactiveText_; }
    [[nodiscard]] TColor BeginColor() const { return begin_; }
    [[nodiscard]] TColor EndColor() const { return end_; }
    void SetColor(TColor c) { Set(color_, c); }
    void SetInactiveColor(TColor c) { Set(inactive_, c); }
    void SetFrameColor(TColor c) { Set(frame_, c); }
    void SetTabColor(TColor c) { Set(tab_, c); }
    void SetDelimiterColor(TColor c) { Set(delimiter_, c); }
    void SetActiveTextColor(TColor c) { Set(activeText_, c); }
    void SetInactiveTextColor(TColor c) { Set(inactiveText_, c); }
    void SetBeginColor(TColor c);  // always repaints
    void SetEndColor(TColor c);    // always repaints

private:
    void Set(TColor& field, TColor value);
    TXPTabSet* owner_;
    TColor color_ = clBtnFace, inactive_ = clBtnFace, frame_ = clWindowFrame, tab_ = clWindow,
           delimiter_ = clBtnShadow, activeText_ = clCaptionText, inactiveText_ = clWindowText,
           begin_ = clBlack, end_ = clBlack;
};

// Per-tab data: the caller's object for the tab (not owned: the tab set never deletes it) and the
// tab's measured size.
struct TXPTabData {
    QPointer<QObject> StdObject;
    int Width = 0;
    int Height = 0;
};

// The tab texts. Every change measures the tabs again and lays the tab set out once.
class TXPTabStrings {
public:
    explicit TXPTabStrings(TXPTabSet* owner) : owner_(owner) {}

    [[nodiscard]] int Count() const { return static_cast<int>(texts_.size()); }
    [[nodiscard]] QString Strings(int index) const;
    [[nodiscard]] QObject* Objects(int index) const;
    [[nodiscard]] const TXPTabData* Data(int index) const;
    int Add(const QString& text);
    int AddObject(const QString& text, QObject* object);
    void Insert(int index, const QString& text);
    void InsertObject(int index, const QString& text, QObject* object);
    void Put(int index, const QString& text);
    void PutObject(int index, QObject* object);
    void Delete(int index);
    void Exchange(int a, int b);
    void Move(int from, int to);
    void Clear();
    void Assign(const QStringList& texts);

private:
    friend class TXPTabSet;
    template <typename F>
    void Change(F&& change);
    TXPTabSet* owner_;
    QStringList texts_;
    std::vector<TXPTabData> data_;
};

class TXPTabSet : public QWidget {
    Q_OBJECT
public:
    // Text extent of a tab text in the tab font (bold and underlined); the default measures with
    // the control's font.
    using TextMeasure = std::function<QSize(const QString& text, const QFont& font)>;
    explicit TXPTabSet(QWidget* parent = nullptr, TextMeasure measure = {});
    ~TXPTabSet() override;

    [[nodiscard]] TXPTabSetColors& Colors() { return colors_; }
    [[nodiscard]] TXPTabStrings& Tabs() { return tabs_; }
    [[nodiscard]] TXPTabSetOptions Options() const { return options_; }
    void SetOptions(TXPTabSetOptions options);
    [[nodiscard]] TTabPosition TabPosition() const { return position_; }
    // Left is kept as top, right as bottom.
    void SetTabPosition(TTabPosition position);
    [[nodiscard]] int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    [[nodiscard]] bool UseGradient() const { return useGradient_; }
    void SetUseGradient(bool value);

    [[nodiscard]] int TabAtPos(int x, int y) const;
    [[nodiscard]] QRect GetTabRect(int index) const;
    void ScrollTabs(int delta);
    [[nodiscard]] int ScrollButtonsWidth() const;
    [[nodiscard]] int FirstVisibleTab() const { return firstVisible_; }
    [[nodiscard]] TXPUpDown* ArrowButtons() const { return arrows_; }
    [[nodiscard]] int HotTab() const { return hotTab_; }

    void LockLayout() { ++layoutLock_; }
    void UnlockLayout();
    void MeasureTabs();
    // What a form does once it has loaded the tab set: measure, place the arrows, fit the height.
    void AfterLoading();

signals:
    void changed();
    // After the press has selected the tab under it.
    void mouseDown(QPoint at);

protected:
    virtual void DrawTab(QPainter& p, int index, const TXPTabData& data, bool selected,
                         const QRect& r);
    virtual void DrawTabText(QPainter& p, int index, const TXPTabData& data, const QRect& r);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TXPTabStrings;
    [[nodiscard]] QRect TabRectFrom(int first, int index, bool buttonsShown) const;
    [[nodiscard]] bool Hidden(int index, const QRect& r) const;
    [[nodiscard]] int LastTabEnd(int first) const;
    void LayoutTabs();
    void UpdateArrowButtons();
    void ScrollTo(int index);
    void ScrollToActive();
    void PlaceArrowButtons();
    void FitHeight();
    void SetHotTab(int index);
    void ArrowUp();
    void ArrowDown();
    [[nodiscard]] QFont TabFont(int index) const;

    TextMeasure measure_;
    TXPTabSetColors colors_;
    TXPTabStrings tabs_;
    TXPUpDown* arrows_;
    TXPTabSetOptions options_ = tsoEmphasizeActiveFont | tsoDrawBaseLine | tsoDrawPartlyTabs;
    TTabPosition position_ = tpBottom;
    int tabIndex_ = -1;
    bool useGradient_ = false;
    int layoutLock_ = 0;
    int firstVisible_ = 0;
    int hotTab_ = -1;
    bool keepActive_ = false;
    bool fitting_ = false;
};

}  // namespace qev
