/*
 * Drives a dialog from a text script in place of a user, reporting to stderr. RunHeadlessDialog
 * shows the dialog, asks for its script, cuts it at each ";" and passes the pieces to Step until
 * they run out or the dialog finishes. Step splits a piece into verb, target and value, finds the
 * widget by object name and leaves the work to Describe, Click, ClickTab, Set or Pick. Those
 * helpers return false when they cannot act, which Step reports before the script goes on.
 */
#include "HeadlessDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdio>

namespace qev {

namespace {

void Say(const std::string& text) { std::fprintf(stderr, "qev: %s\n", text.c_str()); }

std::string Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

// The dialog is compared first because findChild looks at descendants and would miss the dialog
// itself.
QObject* Find(QDialog& dialog, const QString& name) {
    if (dialog.objectName() == name) return &dialog;
    if (QObject* found = dialog.findChild<QObject*>(name)) return found;
    return nullptr;
}

QString RowText(const QAbstractItemModel& model, int row, const QModelIndex& parent = {}) {
    QStringList columns;
    for (int c = 0; c < model.columnCount(parent); ++c)
        columns << model.index(row, c, parent).data().toString();
    return columns.join('\t');
}

// Tests the specific classes before plain QWidget, since most of them are widgets too and would
// otherwise end as "visible" or "hidden". An object of no known kind gives an empty text.
QString Describe(QObject* object) {
    if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        QStringList rows;
        const QAbstractItemModel* model = view->model();
        for (int r = 0; model && r < model->rowCount(); ++r) {
            // A row counts as selected when the whole row is, and is then marked with "*"; other
            // rows get a space, so the columns still line up.
            const bool selected =
                view->selectionModel() && view->selectionModel()->isRowSelected(r, {});
            rows << (selected ? "*" : " ") + RowText(*model, r);
        }
        return rows.join('\n');
    }
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        // The current text comes first, then the entries: a box with A and B showing B reads "B
        // [A, B]".
        return combo->currentText() + " [" + items.join(", ") + "]";
    }
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(object)) return edit->toPlainText();
    if (auto* spin = qobject_cast<QSpinBox*>(object)) return QString::number(spin->value());
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        // A checkable button reads like "Wrap (enabled checked)"; a plain one stops after the
        // first word, as in "OK (enabled)".
        QString state = button->isEnabled() ? "enabled" : "disabled";
        if (button->isCheckable()) state += button->isChecked() ? " checked" : " unchecked";
        return button->text() + " (" + state + ")";
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        QString state = action->isEnabled() ? "enabled" : "disabled";
        if (action->isCheckable()) state += action->isChecked() ? " checked" : " unchecked";
        return action->text() + " (" + state + ")";
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(object)) return tabs->tabText(tabs->currentIndex());
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        // A widget that fills its own background is taken for a colour swatch and gives its colour
        // as #rrggbb.
        if (widget->autoFillBackground()) return widget->palette().color(QPalette::Window).name();
        return widget->isVisible() ? "visible" : "hidden";
    }
    return {};
}

// Looks at top-level rows and wants the exact text of the first column. With duplicates the first
// row wins; -1 means no match.
int RowOf(const QAbstractItemModel& model, const QString& first) {
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == first) return r;
    return -1;
}

bool Set(QObject* object, const QString& property, const QString& value) {
    // setProperty returns true for a property the class declares and that accepts the value. For
    // an undeclared name Qt stores a dynamic property but returns false, so the step is reported
    // as failed.
    if (!property.isEmpty()) return object->setProperty(property.toUtf8().constData(), value);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        edit->setText(value);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        if (combo->isEditable()) {
            combo->setEditText(value);
            return true;
        }
        // A box that is not editable can take one of its entries, so an unknown text fails and
        // leaves the choice as it was.
        const int index = combo->findText(value);
        if (index < 0) return false;
        combo->setCurrentIndex(index);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(object)) {
        // Text that is not a number becomes 0, and the box then limits the value to its range.
        spin->setValue(value.toInt());
        return true;
    }
    return false;
}

// Replaces the selection with the named rows. A name that is not found ends the call with false,
// leaving the rows before it selected.
bool Pick(QObject* object, const QStringList& rows, bool twice) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view || !view->model() || !view->selectionModel()) return false;
    view->selectionModel()->clearSelection();
    for (const QString& text : rows) {
        const int row = RowOf(*view->model(), text);
        if (row < 0) return false;
        const QModelIndex index = view->model()->index(row, 0);
        // Select without Clear adds to the selection, so "A,B" ends with both rows selected and B
        // current.
        view->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Changing the selection model sends no click signals, so they are emitted by hand for
        // slots that listen to them. A double click sends its single click first, as a mouse does.
        if (auto* list = qobject_cast<QListWidget*>(view)) emit list->itemClicked(list->item(row));
        emit view->clicked(index);
        if (twice) {
            if (auto* list = qobject_cast<QListWidget*>(view))
                emit list->itemDoubleClicked(list->item(row));
            emit view->doubleClicked(index);
        }
    }
    return true;
}

bool Click(QObject* object) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        // Clicking a disabled button would silently do nothing; returning false makes the step
        // show up as failed.
        if (!button->isEnabled()) return false;
        button->click();
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    return false;
}

// Clicks the tab of that caption in any tab widget of the dialog.
bool ClickTab(QDialog& dialog, const QString& caption) {
    // The "&" that marks a shortcut letter is removed before comparing, so the script's "General"
    // matches a tab labelled "&General".
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&') == caption) {
                tabs->setCurrentIndex(i);
                return true;
            }
    return false;
}

// For "set Edit1.maxLength=5" the verb is "set", the target "Edit1.maxLength" and the value "5";
// the dot then splits the target into name "Edit1" and property "maxLength". The first "="
// separates, so later ones belong to the value.
void Step(QDialog& dialog, const std::string& step) {
    const std::string verb = step.substr(0, step.find(' '));
    const std::string rest = step.size() > verb.size() ? Trimmed(step.substr(verb.size())) : "";
    const std::size_t equals = rest.find('=');
    const QString target = QString::fromStdString(rest.substr(0, equals));
    const QString value =
        equals == std::string::npos ? QString() : QString::fromStdString(rest.substr(equals + 1));
    QString name = target, property;
    // Names are split at a dot just for "set", so "click" can still name a tab whose caption
    // contains one. "show" does its own split below.
    if (const qsizetype dot = target.indexOf('.'); dot >= 0 && verb == "set") {
        name = target.left(dot);
        property = target.mid(dot + 1);
    }
    QObject* object = Find(dialog, name);
    bool done = false;
    if (verb == "show") {
        const qsizetype dot = target.indexOf('.');
        object = Find(dialog, dot >= 0 ? target.left(dot) : target);
        if (object && dot >= 0) {
            const QVariant value = object->property(target.mid(dot + 1).toUtf8().constData());
            if (value.isValid()) Say(rest + "=" + value.toString().toStdString());
            done = value.isValid();
        } else if (object) {
            Say(rest + "=" + Describe(object).toStdString());
            done = true;
        }
    } else if (verb == "click") {
        // A widget of that name takes precedence; tab captions are tried when no object is found,
        // not when the click fails.
        done = object ? Click(object) : ClickTab(dialog, name);
    } else if (verb == "set") {
        done = object && Set(object, property, value);
    } else if (verb == "pick" || verb == "double") {
        done = object && Pick(object, value.split(','), verb == "double");
    }
    if (!done) Say("dialog " + dialog.objectName().toStdString() + ": cannot " + step);
    // Lets queued signals and repaints take effect before the next step looks at the dialog.
    QApplication::processEvents();
}

}  // namespace

int RunHeadlessDialog(QDialog& dialog,
                      const std::function<std::string(const std::string& dialogName)>& script) {
    const std::string name = dialog.objectName().toStdString();
    Say("dialog " + name + " \"" + dialog.windowTitle().toStdString() + "\"");
    bool closed = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&] { closed = true; });
    // A dialog that is used again must not carry over the result of its last run.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    const std::string steps = script ? script(name) : std::string();
    // In "show List;click OK" the first step ends at 9 and the next starts at 10. Empty steps are
    // skipped, a step cannot contain ";", and the rest is dropped once the dialog has finished.
    for (std::size_t at = 0; at < steps.size() && !closed;) {
        std::size_t end = steps.find(';', at);
        if (end == std::string::npos) end = steps.size();
        if (const std::string step = Trimmed(steps.substr(at, end - at)); !step.empty())
            Step(dialog, step);
        at = end + 1;
    }
    // The handler refers to the local variable closed, so it must be gone before this function
    // returns, as the dialog lives on.
    QObject::disconnect(connection);
    if (!closed) dialog.reject();
    dialog.hide();
    Say("dialog " + name + " closed " +
        (dialog.result() == QDialog::Accepted ? "with OK" : "cancelled"));
    return dialog.result();
}

}  // namespace qev
