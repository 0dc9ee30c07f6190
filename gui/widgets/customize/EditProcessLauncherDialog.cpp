/*
 * Provides two modal editors, one for a command and one for a drop-down menu, and the functions
 * that run them. Each editor copies the object's values into its edits and leaves the object alone
 * until OK. OK arrives in done(), which calls Accept(): the texts are collected and checked, then
 * either an error is shown and the dialog stays open, or the object is saved and the dialog
 * closes. The command editor also keeps the accepted texts of four fields in a registry store and
 * offers them the next time.
 */
#include "gui/widgets/customize/EditProcessLauncherDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/model/customize/CustomizeChecks.h"
#include "gui/widgets/customize/SelectHotkeyCombo.h"
#include "host/resources/ProcessLauncher.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ResourceRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TextHistory.h"
#include "rtl/Rt_Util.h"
#include "rtl/draw/FaceFont.h"
#include "rtl/dialogs/ModalRun.h"

namespace qev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Each field has its own subsection: "Process" gives the common section name, a backslash and
// "Process".
std::string HistorySection(const char* field) {
    return std::string(kCommandEditorHistorySection) + "\\" + field;
}

// A history edit: the field's value in the edit, the texts of earlier OKs, the most recent
// first, in its list.
QComboBox* HistoryEdit(const std::string& text, const char* name, const RegistryStore& store,
                       const char* field) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list. The list is meant to hold
    // accepted texts only, which RememberHistory() stores.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for a process name such as Client:CustomizeStatusBarButtons: an empty history
    // would otherwise size the field to a few letters.
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Captions and parameters differ by case; completing must not change what was typed.
    if (QCompleter* completer = combo->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    for (const std::string& item :
         ReadTextHistory(store, HistorySection(field), kCommandEditorHistoryLimit))
        combo->addItem(Q(item));
    // findText() gives -1 for a value that is not in the history, and index -1 empties the edit.
    // That is why the text is set afterwards and not before.
    combo->setCurrentIndex(combo->findText(Q(text)));
    combo->setEditText(Q(text));
    return combo;
}

// Setting the edit's text emits textChanged, which is how a chosen file reaches the preview. A
// cancelled choice leaves the edit as it was.
void ChooseBitmap(QLineEdit& edit, const PictureChooser& choose) {
    if (choose) {
        if (std::optional<std::string> chosen = choose(edit.window(), S(edit.text())))
            edit.setText(Q(*chosen));
        // Returns even when nothing was chosen; otherwise cancelling the supplied chooser would
        // open the platform's dialog as well.
        return;
    }
    const QString chosen = QFileDialog::getOpenFileName(edit.window(), "Open", edit.text(),
                                                        "Bitmap Files (*.BMP *.bmp)");
    if (!chosen.isEmpty()) edit.setText(chosen);
}

// The bitmap file edit with its ellipsis button (the action NAMEButton).
QLineEdit* ImageEdit(const std::string& text, const char* name, const PictureChooser& choose) {
    auto* edit = new QLineEdit(Q(text));
    edit->setObjectName(name);
    QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    more->setObjectName(QString(name) + "Button");
    more->setText("...");
    more->setToolTip("Choose a bitmap file");
    // The chooser is captured by value, because the reference parameter may be gone when the
    // action is triggered. With edit as the context object, the connection ends together with the
    // edit.
    QObject::connect(more, &QAction::triggered, edit,
                     [edit, choose] { ChooseBitmap(*edit, choose); });
    return edit;
}

// Hides the label when there is no picture, so an earlier preview does not stay beside a path that
// no longer fits it.
void ShowPreview(QLabel& label, const QString& path) {
    const QPixmap picture = PreviewPicture(path);
    label.setPixmap(picture);
    label.setVisible(!picture.isNull());
}

}  // namespace

QFont CustomizeDialogFont() { return FaceFont("MS Sans Serif", 8); }

// Called on every change of the path edit, so half-typed paths are normal input. An empty path, a
// folder, a missing file or an unreadable picture gives a null pixmap and no message.
QPixmap PreviewPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path, "bmp");
    // A bitmap is a few pixels square: a file claiming a huge picture is not decoded.
    reader.setAllocationLimit(16);
    // The limit is in megabytes. At 4 bytes a pixel, 1000 by 1000 pixels need about 4 MB and are
    // read, while 4000 by 4000 need about 64 MB and give a null image.
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The editing flag changes the title only; new and existing commands are filled in and saved the
// same way. The setup parameter has been moved from by the time the body runs, so the body has to
// use setup_.
TEditProcessLauncherForm::TEditProcessLauncherForm(TProcessLauncher& launcher, bool editing,
                                                   CommandEditorSetup setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      launcher_(launcher),
      setup_(std::move(setup)) {
    setObjectName("EditProcessLauncherForm");
    setWindowTitle(editing ? "Edit Command" : "New Command");
    setFont(CustomizeDialogFont());
    const CommandFields f = FieldsOf(launcher);
    // History() reads setup_, which the initialiser list has already set.
    const RegistryStore& history = History();

    auto* action = new QGroupBox("Action");
    auto* actionForm = new QFormLayout(action);
    process = HistoryEdit(f.command, "Edit_Process", history, "Process");
    browse = new QPushButton("&Browse...");
    browse->setObjectName("Button_Browse");
    auto* processRow = new QHBoxLayout;
    processRow->addWidget(process, 1);
    processRow->addWidget(browse);
    actionForm->addRow("Proc&ess:", processRow);
    parameters = HistoryEdit(f.params, "Edit_Parameters", history, "Parameters");
    auto* info = new QPushButton("&Info...");
    info->setObjectName("Button_ParameterInfo");
    info->setEnabled(false);
    info->setToolTip("No description of the parameters is available.");
    auto* paramRow = new QHBoxLayout;
    paramRow->addWidget(parameters, 1);
    paramRow->addWidget(info);
    actionForm->addRow("&Parameters:", paramRow);

    auto* captionBox = new QGroupBox("Caption");
    auto* captionForm = new QFormLayout(captionBox);
    caption = HistoryEdit(f.caption, "Edit_Caption", history, "Caption");
    description = HistoryEdit(f.description, "Edit_Description", history, "Description");
    captionForm->addRow("&Caption:", caption);
    captionForm->addRow("&Description:", description);

    auto* imageBox = new QGroupBox("Image");
    auto* imageForm = new QFormLayout(imageBox);
    imageFile = ImageEdit(f.image, "Edit_ImageFileName", setup_.choosePicture);
    preview = new QLabel;
    preview->setObjectName("Image_BitmapPreview");
    preview->setFixedSize(25, 24);
    imageForm->addRow("&Bitmap File:", imageFile);
    imageForm->addRow("Preview:", preview);

    auto* shortcutBox = new QGroupBox("Shortcut");
    auto* shortcutForm = new QFormLayout(shortcutBox);
    shortcut1 = new QComboBox;
    shortcut1->setObjectName("List_ShortCut1");
    shortcut2 = new QComboBox;
    shortcut2->setObjectName("List_ShortCut2");
    FillShortcutCombo(*shortcut1, f.shortcut1);
    FillShortcutCombo(*shortcut2, f.shortcut2);
    shortcutForm->addRow("&Shortcut:", shortcut1);
    shortcutForm->addRow("&Alternative:", shortcut2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Button_OK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Button_Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(action), static_cast<QWidget*>(captionBox),
                       static_cast<QWidget*>(imageBox), static_cast<QWidget*>(shortcutBox)})
        layout->addWidget(w);
    layout->addWidget(buttons);

    // Connected after the edit got its first text, so that text sent no signal here and the
    // preview needs the explicit call below.
    connect(imageFile, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(browse, &QPushButton::clicked, this, [this] { BrowseProcess(); });
    UpdatePreview();
    process->setFocus();
}

void TEditProcessLauncherForm::UpdatePreview() { ShowPreview(*preview, imageFile->text()); }

// Hands the text typed so far to the browser and replaces it only if a process was chosen. With no
// browser set, the user is told the form to type and the focus moves to the edit.
void TEditProcessLauncherForm::BrowseProcess() {
    if (!setup_.browseProcess) {
        ShowInformationMessage(
            "The process browser is not available in this version. Type the process as "
            "Server:Process, such as Client:HelpAbout.");
        process->setFocus();
        return;
    }
    if (std::optional<std::string> chosen = setup_.browseProcess(this, S(process->currentText())))
        process->setEditText(Q(*chosen));
}

// Collects everything into a separate CommandFields first. The launcher is written only after the
// check has passed, so a rejected OK leaves it unchanged.
bool TEditProcessLauncherForm::Accept() {
    CommandFields f;
    f.command = S(process->currentText()).c_str();
    f.caption = S(caption->currentText());
    f.params = S(parameters->currentText());
    f.image = S(imageFile->text());
    f.description = S(description->currentText());
    f.shortcut1 = S(shortcut1->currentText());
    f.shortcut2 = S(shortcut2->currentText());
    const CheckResult check = CheckCommand(f, setup_.kind, &launcher_);
    if (!check.Ok()) {
        ShowErrorMessage(check.error);
        // Moves the focus to the shortcut that was rejected; an error in another field leads to
        // the process edit.
        switch (check.field) {
            case CommandField::Shortcut1: shortcut1->setFocus(); break;
            case CommandField::Shortcut2: shortcut2->setFocus(); break;
            default: process->setFocus(); break;
        }
        return false;
    }
    // Saving comes before the history, and both come after the check, so rejected texts are not
    // offered later.
    SaveCommand(launcher_, f);
    RememberHistory();
    return true;
}

// A store given in the setup takes precedence; without one the user's registry is used, for
// reading the lists as well as for writing them.
RegistryStore& TEditProcessLauncherForm::History() const {
    return setup_.history ? *setup_.history : UserRegistry();
}

void TEditProcessLauncherForm::RememberHistory() {
    RegistryStore& store = History();
    // These names must match the ones the constructor passes to HistoryEdit(), or texts would be
    // written to one section and read from another. Image file and shortcuts have no history.
    const std::pair<const char*, const QComboBox*> edits[] = {{"Process", process},
                                                              {"Parameters", parameters},
                                                              {"Caption", caption},
                                                              {"Description", description}};
    for (const auto& [field, edit] : edits)
        RememberText(store, HistorySection(field), S(edit->currentText()),
                     kCommandEditorHistoryLimit);
    // Kept at once, so a later crash of the program does not lose it.
    (void)store.Save();
}

// accept() and reject() of QDialog both end here. Returning without calling the base keeps the
// dialog open, which is how a failed check lets the user correct the entry; Cancel skips the
// check.
void TEditProcessLauncherForm::done(int result) {
    if (result == QDialog::Accepted && !Accept()) return;
    QDialog::done(result);
}

// Edits caption, popup key and bitmap of a tree. As in the command editor, the tree is only read
// here, and the moved-from parameter is replaced by choosePicture_.
TEditSubmenuForm::TEditSubmenuForm(TPLTree& tree, PictureChooser choosePicture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      tree_(tree),
      choosePicture_(std::move(choosePicture)) {
    setObjectName("EditSubmenuForm");
    setWindowTitle("Edit Drop Down Menu");
    setFont(CustomizeDialogFont());
    caption = new QLineEdit(Q(tree.Caption()));
    caption->setObjectName("Edit1");
    popupKey = new TSelectHotkeyComboBox;
    popupKey->setObjectName("SelectHotkeyComboBox1");
    popupKey->SetHotkeyText(tree.Popup());
    imageFile = ImageEdit(tree.Image(), "ImageFileNameEdit", choosePicture_);
    preview = new QLabel;
    preview->setObjectName("Image1");
    preview->setFixedSize(25, 25);
    auto* form = new QFormLayout;
    form->addRow("Caption:", caption);
    form->addRow("Popup Key:", popupKey);
    form->addRow("Bitmap:", imageFile);
    form->addRow(QString(), preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    help->setObjectName("HelpBtn");
    help->setText("&Help");
    help->setEnabled(false);
    help->setToolTip("No help is available for this editor.");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The edit already has its text at this point, so the first preview is drawn by the direct
    // call that follows.
    connect(imageFile, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    UpdatePreview();
}

void TEditSubmenuForm::UpdatePreview() { ShowPreview(*preview, imageFile->text()); }

// Only caption and popup key are checked; the bitmap path is saved as typed. If the check fails,
// the tree keeps its old values.
bool TEditSubmenuForm::Accept() {
    const std::string text = S(caption->text()), key = popupKey->GetHotkeyText();
    const CheckResult check = CheckDropDown(text, key);
    if (!check.Ok()) {
        ShowErrorMessage(check.error);
        // An error that does not concern the caption is taken to concern the popup key, the other
        // field checked.
        if (check.field == CommandField::Caption)
            caption->setFocus();
        else
            popupKey->setFocus();
        return false;
    }
    SaveDropDown(tree_, text, key, S(imageFile->text()));
    return true;
}

// Keeps the dialog open after a failed check, in the same way as the command editor.
void TEditSubmenuForm::done(int result) {
    if (result == QDialog::Accepted && !Accept()) return;
    QDialog::done(result);
}

// The editor needs an object to work on, so the launcher is created before the user has confirmed
// anything. After OK the caller gets a pointer to it and the registry still holds it; after Cancel
// it is freed and null is returned.
TProcessLauncher* NewCommand(ResourceRegistry& resources, const CommandEditorSetup& setup,
                             QWidget* parent) {
    auto* launcher = resources.Create<TProcessLauncher>("PLUser", false);
    bool ok = false;
    {
        // The inner block destroys the form before the launcher can be freed, because the form
        // holds a reference to it.
        TEditProcessLauncherForm form(*launcher, false, setup, parent);
        ok = RunModalDialog(form) == QDialog::Accepted;
    }
    if (ok) return launcher;
    resources.Free(launcher);
    return nullptr;
}

// True means that the fields were checked and saved to the launcher before the dialog closed;
// false means that the editor wrote nothing to it.
bool EditCommand(TProcessLauncher& launcher, const CommandEditorSetup& setup, QWidget* parent) {
    TEditProcessLauncherForm form(launcher, true, setup, parent);
    return RunModalDialog(form) == QDialog::Accepted;
}

// Gives the same answer as EditCommand(), for a tree. An empty choosePicture makes the bitmap
// button open the platform's file dialog.
bool EditDropDown(TPLTree& tree, QWidget* parent, const PictureChooser& choosePicture) {
    TEditSubmenuForm form(tree, choosePicture, parent);
    return RunModalDialog(form) == QDialog::Accepted;
}

}  // namespace qev
