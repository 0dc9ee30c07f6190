/*
 * Drives context help, theming and placement of dialogs through Qt event filters and the first
 * show. A form filters application events, turns F1 and what's-this requests in its own window
 * into a topic lookup, and hands the result to the help viewer. A server dialog runs Loaded before
 * its first show, which fixes flags and size, sets the palette and walks the widget tree with
 * ApplyTheme; only then is it centred. The process-wide hooks theme widgets that arrive later and
 * place message boxes and file dialogs. They rely on the themed flag that Loaded sets and share
 * the monitor helpers with the dialogs.
 */
#include "rtl/dialogs/Rt_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QWhatsThis>

#include "controls/edits/XPEdits.h"
#include "rtl/help/HelpViewer.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "rtl/TextRules.h"

namespace qev {

namespace {

QColor Qc(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The colours are read when the palette is built, so a palette already set on a widget keeps its
// old values if the system colours change.
QPalette ThemePalette() {
    QPalette p;
    p.setColor(QPalette::Window, Qc(clBtnFace));
    p.setColor(QPalette::WindowText, Qc(clWindowText));
    p.setColor(QPalette::Base, Qc(clWindow));
    p.setColor(QPalette::AlternateBase, Qc(clBtnFace));
    p.setColor(QPalette::Text, Qc(clWindowText));
    p.setColor(QPalette::Button, Qc(clBtnFace));
    p.setColor(QPalette::ButtonText, Qc(clBtnText));
    p.setColor(QPalette::Highlight, Qc(clHighlight));
    p.setColor(QPalette::HighlightedText, Qc(clHighlightText));
    p.setColor(QPalette::Light, Qc(clBtnHighlight));
    p.setColor(QPalette::Mid, Qc(clBtnShadow));
    p.setColor(QPalette::Dark, Qc(clBtnShadow));
    p.setColor(QPalette::Shadow, Qc(cl3DDkShadow));
    // setColor without a group writes all colour groups, so the disabled text colours have to be
    // set after the general ones or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Qc(clGrayText));
    return p;
}

// The style is a child of the application and dies with it. The QPointer then turns null, and a
// later call creates a new style instead of returning a dangling pointer. Widgets do not own a
// style given to setStyle, so one instance can serve them all.
QStyle* FusionStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create("Fusion");
        if (style) style->setParent(qApp);
    }
    return style.data();
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab control is the grandparent of
// a page, not its parent.
bool IsTabPage(const QWidget* w) {
    const QWidget* stack = w->parentWidget();
    return stack && qobject_cast<const QStackedWidget*>(stack) &&
           qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// Children in the order the help walk visits them: a tab control's pages in tab order.
QList<QWidget*> HelpChildren(QWidget* parent) {
    QList<QWidget*> out;
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
        for (int i = 0; i < tabs->count(); ++i) out << tabs->widget(i);
        return out;
    }
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) out << w;
    return out;
}

bool IsFormOrFrame(const QWidget* w) {
    return qobject_cast<const TFormWithHelp*>(w) || qobject_cast<const TFrame*>(w);
}

std::string NameOf(const QObject* o) { return o ? o->objectName().toStdString() : std::string(); }

TServerDialog* ServerDialogOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* d = qobject_cast<TServerDialog*>(p)) return d;
    return nullptr;
}

QWidget* ActiveWindowOtherThan(const QWidget* self) {
    QWidget* active = QApplication::activeWindow();
    return active == self ? nullptr : active;
}

// Tries the screen under the centre of the window frame, then the screen Qt assigns to the window
// when that centre lies off every screen, then the primary one. The result is empty without a
// screen, so callers test it before moving anything.
QRect MonitorNearest(const QWidget* window) {
    QScreen* screen = nullptr;
    if (window) {
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
        if (!screen) screen = window->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Placement and theming that every dialog of the process gets.
class DialogHooks final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false on every path: the filter only adds work and the watched widget still gets its
    // event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Before Loaded has run there is nothing to do here, because its own ApplyTheme
            // reaches the children that exist by then. Windows are left out, as they are not part
            // of the dialog's surface.
            if (TServerDialog* d = w && !w->isWindow() ? ServerDialogOf(w) : nullptr;
                d && d->Themed())
                d->ApplyTheme(w);
            return false;
        }
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::ShowToParent)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow()) return false;
        if (qobject_cast<QMessageBox*>(w)) {
            // A message box takes its final size in its own show step, after this one; it is
            // centred again for every size it takes until it is on the screen.
            if (type == QEvent::Show) w->setProperty("qevShowing", true);
            if (type == QEvent::ShowToParent) w->setProperty("qevShowing", false);
            if (type != QEvent::ShowToParent && w->property("qevShowing").toBool())
                CentreOnActiveMonitor(*w);
        } else if (type != QEvent::Show) {
            return false;
        } else if (qobject_cast<QFileDialog*>(w) && !w->property("qevPlaced").toBool()) {
            // The mark limits placement to the first show, so a file dialog that is hidden and
            // shown again stays where the user left it.
            w->setProperty("qevPlaced", true);
            const QRect monitor = MonitorNearest(ActiveWindowOtherThan(w));
            if (!monitor.isEmpty()) w->move(FileDialogPlace(monitor, w->frameGeometry().size()));
        }
        return false;
    }
};

QPointer<DialogHooks>& Hooks() {
    static QPointer<DialogHooks> hooks;
    return hooks;
}

}  // namespace

// The filter sits on the application because a key press goes first to the focused child, not to
// the form. Qt drops the filter when the form is destroyed.
TFormWithHelp::TFormWithHelp(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    qApp->installEventFilter(this);
}

std::string TFormWithHelp::GetFormHelpFile() const {
    const FormHelpServices& s = CurrentFormHelpServices();
    return HelpFolderFile(s.env.programFolder, s.moduleName + ".hlp");
}

std::string TFormWithHelp::GetControlHelpFile() const {
    const FormHelpServices& s = CurrentFormHelpServices();
    return HelpFolderFile(s.env.programFolder, s.moduleName + "wth.hlp");
}

bool TFormWithHelp::IsHelpContainer(const QWidget* w) {
    return w && (IsFormOrFrame(w) || qobject_cast<const QTabWidget*>(w) || IsTabPage(w));
}

// Drops the namespace and then the first letter: "qev::TPageFrame" becomes "TPageFrame" and then
// "PageFrame".
std::string TFormWithHelp::ClassKeyName(const QObject& container) {
    const QMetaObject* meta = container.metaObject();
    QString name = QString::fromLatin1(meta->className());
    name = name.section("::", -1);
    return name.mid(1).toStdString();
}

// Sets helpFile before searching, so it names a file even when the result is 0. Each kind of file
// goes with its own id map; the two must not be mixed.
int TFormWithHelp::Lookup(const std::string& topic, const std::string& prefix,
                          std::string& helpFile, bool formFile) {
    helpFile = formFile ? GetFormHelpFile() : GetControlHelpFile();
    HelpIdMap& map = formFile ? formIds_ : controlIds_;
    return FindHelpContext(topic, prefix, helpFile, map, CurrentFormHelpServices().env);
}

int TFormWithHelp::TopicOf(QWidget* container, std::string& helpFile) {
    if (!container) return 0;
    return Lookup("Dlg_" + NameOf(container), {}, helpFile, IsFormOrFrame(container));
}

// Goes down depth first but follows just the first help container of each level: if that one has
// no topic, the search continues inside it and its siblings are not tried. Children that are no
// help containers are skipped without looking inside them.
QWidget* TFormWithHelp::FirstTopicContainerBelow(QWidget* parent) {
    if (!parent) return nullptr;
    for (QWidget* child : HelpChildren(parent)) {
        if (!IsHelpContainer(child)) continue;
        std::string file;
        if (TopicOf(child, file) != 0) return child;
        return FirstTopicContainerBelow(child);
    }
    return nullptr;
}

// Climbs from the control to the nearest help container, then settles on one that has a topic: a
// tab control gives way to its current page, and a container without a topic to the first one
// below it. For an edit in a group box on a page, the climb passes the group box and stops at the
// page. If nothing is found the form's own topic is tried, and last the master help file.
void TFormWithHelp::ShowContextHelp(QWidget* control) {
    QWidget* k = control;
    while (k && k != this && !IsHelpContainer(k)) k = k->parentWidget();
    if (!k || k == this) k = FirstTopicContainerBelow(this);
    // The climb can stop at the tab control itself, for example from its tab bar. Without pages
    // currentWidget() is null, and the form takes over below.
    if (auto* tabs = qobject_cast<QTabWidget*>(k)) k = tabs->currentWidget();
    std::string file;
    if (k && TopicOf(k, file) == 0) k = FirstTopicContainerBelow(k);
    if (!k) k = this;
    // The file shown is the one the context came from, even when a redirect failed on the way.
    int context = TopicOf(k, file);
    if (context == 0 && k != this) context = TopicOf(this, file);
    if (context != 0)
        CurrentHelpViewer().ShowTopic(file, context);
    else
        CurrentHelpViewer().ShowPopup(MasterHelpFile(), 1, QCursor::pos());
}

void TFormWithHelp::ShowControlHelpPopup(QWidget* control, QPoint mousePosition) {
    ResetStatusBar();
    if (!control) return;
    QWidget* k = nullptr;
    // Starts at the parent, so a frame that is clicked itself is looked up under the form or frame
    // around it.
    for (QWidget* p = control->parentWidget(); p && !k; p = p->parentWidget())
        if (IsFormOrFrame(p)) k = p;
    if (!k) k = this;
    const std::string name = NameOf(k);
    const std::string className = ClassKeyName(*k);
    std::string file = GetControlHelpFile();
    // Tries the topic under the container's object name, then under its class name unless both are
    // equal apart from case. file changes on a hit only, so a miss leaves the default control help
    // file for the pop-up.
    const auto lookup = [&](const std::string& topic) {
        std::string f;
        int c = Lookup(topic, name, f, false);
        if (c == 0 && !SameTextNoCase(name, className)) c = Lookup(topic, className, f, false);
        if (c != 0) file = f;
        return c;
    };
    int context = lookup(NameOf(control));
    // A control without a topic borrows that of its direct parent, which helps with the inner
    // widgets of composite controls. The container k is excluded, since it is the prefix of the
    // key and not a control in it.
    if (context == 0 && control->parentWidget() && control->parentWidget() != k)
        context = lookup(NameOf(control->parentWidget()));
    CurrentHelpViewer().ShowPopup(file, context, mousePosition);
}

bool TFormWithHelp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::WhatsThis) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Each living form has a filter on the application, so this test makes sure that only the form
    // holding the widget answers. It also passes over watched objects that are not widgets.
    if (!w || w->window() != this) return false;
    if (type == QEvent::WhatsThis) {
        ShowControlHelpPopup(w, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1) return false;
    if (key->modifiers() & Qt::ShiftModifier)
        QWhatsThis::enterWhatsThisMode();
    else
        ShowContextHelp(w);
    // Consuming the key stops it from travelling up to the parent widgets, where this filter would
    // see it again.
    return true;
}

// CustomizeWindowHint turns off the default title-bar hints, so only the buttons asked for remain.
// The system menu and close bits have the same effect here: biClose | biHelp is 24 and gives the
// system menu, close and help.
Qt::WindowFlags WindowFlagsOfIcons(unsigned icons) {
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & (biSystemMenu | biClose)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) f |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) f |= Qt::WindowMaximizeButtonHint;
    if (icons & biHelp) f |= Qt::WindowContextHelpButtonHint;
    return f;
}

TServerDialog::TServerDialog(QWidget* owner)
    : TFormWithHelp(owner ? owner : reinterpret_cast<QWidget*>(GetMainWindowHandle()),
                    WindowFlagsOfIcons(biClose | biHelp)) {}

// Must run before the dialog is visible, because setWindowFlags hides a widget. Theme components
// that are already direct children are reused; new ones get the dialog as parent, which deletes
// them.
void TServerDialog::Loaded() {
    if (!engine_) engine_ = findChild<TThemeEngine*>(QString(), Qt::FindDirectChildrenOnly);
    bool createdForm = false;
    if (!themedForm_) themedForm_ = findChild<TThemedForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!engine_) engine_ = new TThemeEngine(this);
    if (!themedForm_) {
        themedForm_ = new TThemedForm(this);
        createdForm = true;
    }
    engine_->nativeLook = IsWindowsXPOrLater();
    engine_->style = FusionStyle();
    themedForm_->borderIcons = ThemeBorderIcons();
    // A frame component that was found keeps its own resizable setting; the border style decides
    // only for one created here.
    if (createdForm)
        themedForm_->resizable = borderStyle_ == TFormBorderStyle::Sizeable ||
                                 borderStyle_ == TFormBorderStyle::SizeToolWin;
    setWindowFlags(WindowFlagsOfIcons(themedForm_->borderIcons));
    if (!themedForm_->resizable) {
        // The designed client size stays as it is.
        QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
        if (!size.isValid()) size = this->size();
        setFixedSize(size);
    }
    setPalette(ThemePalette());
    // From here on setVisible does not load again, and the Polish hook themes widgets added later.
    themed_ = true;
    ApplyTheme(this);
}

// Handles the children before the widget itself and may run repeatedly on the same tree.
// Components that are not widgets are visited too, since they can carry a ThemeEngine property,
// declared or dynamic. Child windows are skipped with everything below them.
void TServerDialog::ApplyTheme(QObject* x) {
    if (!x) return;
    if (x->metaObject()->indexOfProperty("ThemeEngine") >= 0 ||
        x->property("ThemeEngine").isValid())
        x->setProperty("ThemeEngine", QVariant::fromValue<QObject*>(engine_));
    for (QObject* child : x->children())
        if (!(child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())) ApplyTheme(child);
    auto* w = qobject_cast<QWidget*>(x);
    if (!w) return;
    if (engine_ && engine_->style && w->style() != engine_->style) w->setStyle(engine_->style);
    const auto greyText = [](QWidget* label) {
        QPalette p = label->palette();
        // Only text in the system grey is changed; labels with a colour of their own keep both
        // colour and font.
        if (p.color(QPalette::WindowText) != Qc(clGrayText)) return;
        p.setColor(QPalette::WindowText, Qc(cl3DDkShadow));
        label->setPalette(p);
        QFont f = label->font();
        f.setFamily("Arial");
        label->setFont(f);
    };
    if (qobject_cast<QLabel*>(w)) greyText(w);
    if (qobject_cast<QCheckBox*>(w)) {
        w->setFixedHeight(19);
        greyText(w);
    }
    if (auto* edit = qobject_cast<TCustomXPEdit*>(w)) {
        // Inside a group box or a frame the flat edit is drawn framed and opaque on the window
        // colour; elsewhere only its text turns blue.
        QWidget* parent = edit->parentWidget();
        if (qobject_cast<QGroupBox*>(parent) || qobject_cast<TFrame*>(parent)) {
            edit->Colors().SetFrameColor(clBtnShadow);
            edit->Colors().SetColor(clWindow);
            edit->FontColor = clWindowText;
            edit->Transparent = false;
        } else {
            edit->FontColor = clBlue;
        }
        edit->update();
    }
    if (qobject_cast<TFrame*>(w)) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qc(clBtnFace));
        w->setPalette(p);
        // A child widget does not paint its palette's window colour unless it fills its
        // background.
        w->setAutoFillBackground(true);
    }
}

// Centring follows Loaded because it needs the final size. Later shows keep the position, and a
// dialog whose Loaded was called beforehand is not centred here.
void TServerDialog::setVisible(bool visible) {
    if (visible && !themed_) {
        Loaded();
        CentreOnActiveMonitor(*this);
    }
    TFormWithHelp::setVisible(visible);
}

QPoint CentreOn(const QRect& m, QSize s) {
    // QRect::right() and bottom() are one less than the outer edge, so the edges are computed from
    // the size. For a monitor at x 1920, 1920 wide, and a form 400 wide: (1920 + 3840 - 400) / 2 =
    // 2680.
    const int right = m.x() + m.width(), bottom = m.y() + m.height();
    return QPoint((m.x() + right - s.width()) / 2, (m.y() + bottom - s.height()) / 2);
}

QPoint FileDialogPlace(const QRect& m, QSize s) {
    const int right = m.x() + m.width();
    // On a 1920 x 1080 monitor at the origin, an 800 x 600 dialog goes to (560, 160): 480 pixels
    // are free in height and a third of them stays above. A dialog taller than the monitor starts
    // above its top edge.
    return QPoint((m.x() + right - s.width()) / 2, m.y() + (m.height() - s.height()) / 3);
}

QRect ActiveMonitor() { return MonitorNearest(QApplication::activeWindow()); }

void CentreOnActiveMonitor(QWidget& form) {
    // The form itself does not count as the active window; if it is the active one, the primary
    // screen is used.
    const QRect monitor = MonitorNearest(ActiveWindowOtherThan(&form));
    if (monitor.isEmpty()) return;
    form.move(CentreOn(monitor, form.frameGeometry().size()));
}

void InstallDialogHooks() {
    if (Hooks() || !qApp) return;
    // One set per process, also when plug-ins bring their own copy of this module.
    if (qApp->property("qevDialogHooks").toBool()) return;
    qApp->setProperty("qevDialogHooks", true);
    // The application owns the hooks, so the QPointer turns null when it deletes them.
    Hooks() = new DialogHooks(qApp);
    qApp->installEventFilter(Hooks());
}

void RemoveDialogHooks() {
    // Only the module copy that installed the hooks holds a pointer to them; in another copy this
    // call does nothing. Deleting the object also removes its event filter, and clearing the
    // property allows a new installation.
    if (!Hooks()) return;
    delete Hooks().data();
    if (qApp) qApp->setProperty("qevDialogHooks", false);
}

// Tints only near-greys, where green and blue each differ from red by less than 4; other colours
// come back unchanged. The mean is raised to at least 150, so the blue part cannot fall below 143.
// For (128, 128, 128) the mean becomes 150 and the result is (154, 150, 143).
TColor GradientEndColor(TColor shadow) {
    const int r = GetRValue(shadow), g = GetGValue(shadow), b = GetBValue(shadow);
    if (std::abs(g - r) >= 4 || std::abs(b - r) >= 4) return shadow;
    int mean = (r + g + b) / 3;
    if (mean < 150) mean = 150;
    // A very light grey would tint red past its range: it stays at full red.
    return RGB(std::min(mean + 4, 255), mean, mean - 7);
}

void GetXPGradientColors(TColor& beginColor, TColor& endColor) {
    beginColor = ColorToRGB(clBtnFace);
    endColor = GradientEndColor(ColorToRGB(clBtnShadow));
}

}  // namespace qev
