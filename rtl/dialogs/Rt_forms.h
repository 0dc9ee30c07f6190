// The bases of the program's dialogs and their context help.
//
// TFormWithHelp: F1 opens the help topic of the page, frame or form that holds the focused
// control; Shift+F1 (or the title-bar help button where the window manager draws one) turns on
// what's-this mode, and a click then shows the pop-up topic of the control clicked. The topics
// come from the help files of the Help folder beside the program, named after the module that
// holds the dialog class (the program or the plug-in library): "<module>.hlp" for forms and
// frames, "<module>wth.hlp" for pages and controls, each with its ".id" topic map.
//
// TServerDialog: the themed modal dialog. It is owned by the host's main window, shows the help
// button in its title bar, is themed (Fusion style and the system colours, ApplyTheme) when it
// is first shown, and opens centred on the monitor of the active window.
//
// InstallDialogHooks switches on, once per process, what every dialog gets without code of its
// own: widgets inserted anywhere in a server dialog are themed; message boxes open centred on the
// active monitor; file dialogs open on the monitor of the window that was active when they were
// called, centred horizontally and one third down.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <string>

#include "rtl/SysColors.h"
#include "rtl/help/HelpServices.h"

class QStyle;

namespace qev {

// A frame: a reusable group of controls with a help topic of its own ("Dlg_" + its name).
class TFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFrame(QWidget* parent = nullptr) : QWidget(parent) {}
};

class TFormWithHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFormWithHelp(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    [[nodiscard]] std::string GetFormHelpFile() const;
    [[nodiscard]] std::string GetControlHelpFile() const;

    // Answers F1 for the control that had the key.
    virtual void ShowContextHelp(QWidget* control);
    // Answers a what's-this request for a control at a screen position.
    void ShowControlHelpPopup(QWidget* control, QPoint mousePosition);

    // The topic of a help container ("Dlg_" + its name) and the file it was found in; 0 for
    // none. Forms and frames use the form help file, other containers the control help file.
    int TopicOf(QWidget* container, std::string& helpFile);
    // The container the class name of which stands in for its name in what's-this keys: the
    // class name without its first letter.
    [[nodiscard]] static std::string ClassKeyName(const QObject& container);
    // Help containers: forms, frames, tab pages and tab controls.
    [[nodiscard]] static bool IsHelpContainer(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QWidget* FirstTopicContainerBelow(QWidget* parent);
    int Lookup(const std::string& topic, const std::string& prefix, std::string& helpFile,
               bool formFile);

    HelpIdMap formIds_;
    HelpIdMap controlIds_;
};

// Icons of the themed title bar.
enum TBorderIcon : unsigned {
    biSystemMenu = 1,
    biMinimize = 2,
    biMaximize = 4,
    biHelp = 8,
    biClose = 16,
};
enum class TFormBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// The settings of the theme engine a server dialog builds.
class TThemeEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int hueShift = 0;
    int brightnessShift = 0;
    bool nativeLook = true;  // the platform's own look with its drawing, else the built-in one
    QStyle* style = nullptr;
};

// The settings of the themed window frame of a server dialog.
class TThemedForm : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool active = true;
    bool blending = false;
    int blendValue = 150;
    unsigned borderIcons = biClose | biHelp;
    bool dropShadow = false;
    int shadowWidth = 4;
    bool magnetic = true;
    int magneticDistance = 20;
    bool simpleDrag = false;
    bool showAnimation = false;
    int animationTime = 400;
    bool stayOnTop = false;
    bool menuBlending = false;
    int menuBlendValue = 150;
    bool menuDropShadow = false;
    int menuShadowWidth = 4;
    bool menuAnimation = false;
    int menuAnimationTime = 300;
    bool movable = true;
    bool resizable = false;
};

class TServerDialog : public TFormWithHelp {
    Q_OBJECT
public:
    // owner: nullptr gives the host's main window (none without a client).
    explicit TServerDialog(QWidget* owner = nullptr);

    [[nodiscard]] TThemeEngine* ThemeEngine() const { return engine_; }
    [[nodiscard]] TThemedForm* ThemedForm() const { return themedForm_; }
    [[nodiscard]] TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    // The dialog's own title-bar icons (TBorderIcon bits).
    [[nodiscard]] unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons) { borderIcons_ = icons; }
    [[nodiscard]] bool Themed() const { return themed_; }

    virtual int ReservedOperation() { return 0; }
    // The icons of the themed title bar: close and help.
    [[nodiscard]] virtual unsigned ThemeBorderIcons() const { return biClose | biHelp; }

    // Themes a widget or component and everything below it.
    void ApplyTheme(QObject* component);
    // The theme components, the window frame and ApplyTheme, as the dialog is first shown.
    void Loaded();

    void setVisible(bool visible) override;

private:
    TThemeEngine* engine_ = nullptr;
    TThemedForm* themedForm_ = nullptr;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::Dialog;
    unsigned borderIcons_ = biSystemMenu;
    bool themed_ = false;
};

// A server dialog whose title-bar icons are its own border icons.
class TServerDialogEx : public TServerDialog {
    Q_OBJECT
public:
    using TServerDialog::TServerDialog;
    [[nodiscard]] unsigned ThemeBorderIcons() const override { return BorderIcons(); }
};

// The window flags of a set of title-bar icons.
[[nodiscard]] Qt::WindowFlags WindowFlagsOfIcons(unsigned icons);

// Top-left corner of a window of the size centred on the monitor (right and bottom outside):
// ((left + right - width) / 2, (top + bottom - height) / 2), integer division.
[[nodiscard]] QPoint CentreOn(const QRect& monitor, QSize size);
// Top-left of a file dialog on the monitor: centred horizontally, one third of the free
// height below the top.
[[nodiscard]] QPoint FileDialogPlace(const QRect& monitor, QSize size);
// The monitor nearest to the active window (the primary one when no window is active);
// empty when there is no screen.
[[nodiscard]] QRect ActiveMonitor();
// Moves the form to the centre of the monitor nearest to the active window.
void CentreOnActiveMonitor(QWidget& form);

void InstallDialogHooks();
void RemoveDialogHooks();

// The two colours of the panel gradients: button face and a warm tint of the button shadow.
void GetXPGradientColors(TColor& beginColor, TColor& endColor);
// The end colour for a button-shadow colour (RGB).
[[nodiscard]] TColor GradientEndColor(TColor shadow);

}  // namespace qev
