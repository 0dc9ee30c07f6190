// A host of the mapping forms outside the program: it loads each file-system plug-in by path,
// makes its forms through the exports, holds them in a panel, types into their controls, answers
// their message boxes, and maps a drive with the connection string a form gives.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "TestHolder.h"
#include "platform/registry/RegistryStore.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/VFSDriveMgr.h"
#include "vfs/VFSFileSystemMgr.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {
namespace {

namespace fs = std::filesystem;
using test::TestHolder;

struct TempDir {
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array; path copies it before the array goes out of scope.
    TempDir() {
        char pattern[] = "/tmp/qev-forms-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    // Removes the folder with everything the test made in it, databases and created subfolders
    // included.
    ~TempDir() { fs::remove_all(path); }
    [[nodiscard]] std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// The stream is a temporary that closes at the end of the statement, so the text is in the file on
// return. An existing file is emptied first.
void Touch(const std::string& path, const char* text = "") { std::ofstream(path) << text; }

// Answers every message box that opens while it lives with answer, keeping their texts.
class MessageAnswerer {
public:
    // A message box opened by Validate blocks in an event loop of its own, so the answer has to
    // come from a timer that fires inside that loop. Create the answerer before the call that may
    // open a box.
    explicit MessageAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            // Null when no modal widget is open or when it is something other than a message box;
            // the next tick then looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Text and icon are kept before the click, as the click closes the box. A box without
            // the wanted button is rejected instead, so that the blocked call can always return.
            texts.push_back(box->text().toStdString());
            icons.push_back(box->icon());
            if (QAbstractButton* b = box->button(answer))
                b->click();
            else
                box->reject();
        });
        // The timer goes on after an answer, so two boxes opened one after the other by a single
        // Validate are both answered and recorded in order.
        timer_.start(5);
    }
    std::vector<std::string> texts;
    std::vector<QMessageBox::Icon> icons;

private:
    // Declared last and so destroyed first: the callback, which writes to the two lists, cannot
    // run once they are gone.
    QTimer timer_;
};

// One plug-in library, loaded by path as a host of its forms would.
class Plugin {
public:
    // Both plug-ins export functions under the same names, and RTLD_LOCAL keeps them apart. The
    // library is not closed again, so the code behind its forms stays loaded whatever order the
    // test's objects end in.
    explicit Plugin(const std::string& name) {
        handle_ = ::dlopen((std::string(QEV_SYSTEM_DIR) + "/" + name + ".so").c_str(),
                           RTLD_NOW | RTLD_LOCAL);
    }
    [[nodiscard]] bool Loaded() const { return handle_ != nullptr; }
    template <class F>
    F Export(const char* name) const {
        // Gives null when the library has no such export. F is taken on trust, so it must be the
        // exact function type of that name.
        return reinterpret_cast<F>(::dlsym(handle_, name));
    }
    // Returns an empty pointer if the factory is not exported; callers check it or rely on an
    // export known to exist.
    ComPtr<IVFSMappingForm> MakeForm(const char* factoryName) const {
        ComPtr<IVFSMappingForm> form;
        if (auto factory = Export<TVirtualFileSystemMappingFormFactory>(factoryName))
            factory(form.put());
        return form;
    }

private:
    void* handle_ = nullptr;
};

// A form held in the host's panel, the way a host attaches it.
struct HeldForm {
    // The order matters: the holder is shown and active before the form is attached, so that focus
    // and typed keys reach the edit. The callback is set last, which keeps changes made during the
    // setup out of the list.
    explicit HeldForm(ComPtr<IVFSMappingForm> f) : form(std::move(f)) {
        holder.resize(500, 120);
        holder.show();
        holder.activateWindow();
        (void)QTest::qWaitForWindowActive(&holder);
        form->SetHolder(&holder);
        form->Attach();
        // The place (4, 6) is deliberately not the corner, so a test can see that these forms keep
        // only the width and height.
        form->SetBounds(4, 6, 480, 100);
        form->SetOnChange(
            [](void* self, const char* name) {
                // The callback gets this object back as a plain pointer, so a HeldForm must stay
                // where it was built. The name is copied into the list at once.
                static_cast<HeldForm*>(self)->changes.emplace_back(name);
            },
            this);
    }
    // Takes the widget out of the holder before the holder is destroyed. Qt deletes child widgets
    // with their parent, so a form that someone else still references would otherwise lose its
    // widget.
    ~HeldForm() {
        form->Hide();
        form->Detach();
        form->SetHolder(nullptr);
    }
    // Gives null while the form is detached, as the handle is 0 then. Edit() and Type() go through
    // it and so may be used only while the form is attached.
    [[nodiscard]] QWidget* Widget() const { return reinterpret_cast<QWidget*>(form->GetHandle()); }
    [[nodiscard]] QLineEdit* Edit() const { return Widget()->findChild<QLineEdit*>("ebLocation"); }
    // The first key replaces the selected old text. An empty text sends no keys at all, so the
    // selection is deleted with its own key press. Each key is a separate change, as with a real
    // user.
    void Type(const std::string& text) {
        Edit()->selectAll();
        if (text.empty())
            QTest::keyClick(Edit(), Qt::Key_Delete);
        else
            QTest::keyClicks(Edit(), QString::fromStdString(text));
    }
    [[nodiscard]] std::string ConnectionString() const { return form->GetConnectionString(); }
    [[nodiscard]] std::string DisplayName() const { return form->GetDisplayName(); }

    TestHolder holder;
    ComPtr<IVFSMappingForm> form;
    std::vector<std::string> changes;
};

// The plug-ins keep their own settings files beside the default registry file, so this is the
// folder to read and clear.
std::string UserFolder() { return fs::path(RegistryStore::DefaultFilePath()).parent_path(); }

// Loads the file anew on every call, so it sees what a plug-in has just saved. Nothing is returned
// when the file or the entry is missing.
std::optional<std::string> Remembered(const char* file, const char* name) {
    RegistryStore store(UserFolder() + "/" + file);
    (void)store.Load();
    return store.ReadString("Dialogs", name);
}

void SetRemembered(const char* file, const char* name, const std::string& value) {
    // The file is loaded before the new value is written, so that entries set earlier are saved
    // along with it.
    RegistryStore store(UserFolder() + "/" + file);
    (void)store.Load();
    store.WriteString("Dialogs", name, value);
    // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(store.Save());
}

class MappingFormsHost : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test's successful Validate leaves remembered entries behind, and these would
        // change the start text of the next form. Removing a file that does not exist is no error.
        fs::remove(UserFolder() + "/DDBFileSystem.txt");
        fs::remove(UserFolder() + "/NativeFileSystem.txt");
        ASSERT_TRUE(vault.Loaded() && host.Loaded()) << ::dlerror();
    }
    Plugin vault{"FileSystem_Vault"};
    Plugin host{"FileSystem_Host"};
    TempDir dir;
};

TEST_F(MappingFormsHost, EveryExportAnswersAndTheFormsAreTheirOwnKinds) {
    EXPECT_STREQ(vault.Export<TVirtualFileSystemTypeFunc>(kVirtualFileSystemTypeFuncName)(),
                 "Access Database");
    EXPECT_STREQ(host.Export<TVirtualFileSystemTypeFunc>(kVirtualFileSystemTypeFuncName)(),
                 "Operating System Folder");
    // The folder plug-in has no creation form and no function to create storage. The exports are
    // looked up as plain addresses since only their absence matters.
    EXPECT_EQ(host.Export<void*>(kVirtualFileSystemCreationFormFactoryName), nullptr);
    EXPECT_EQ(host.Export<void*>(kCreateVirtualFileSystemFuncName), nullptr);

    struct Case {
        const Plugin* plugin;
        const char* factory;
        const char* caption;
        const char* label;
    };
    const Case cases[] = {
        {&vault, kVirtualFileSystemMappingFormFactoryName, "DDBSelectForm", "DDB Path:"},
        {&vault, kVirtualFileSystemCreationFormFactoryName, "DDBSelectForm", "DDB Path:"},
        {&host, kVirtualFileSystemMappingFormFactoryName, "NativeMappingForm", "Folder:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        ComPtr<IVFSMappingForm> form = c.plugin->MakeForm(c.factory);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form.As<IExternalForm>());
        EXPECT_STREQ(form->GetCaption(), c.caption);
        EXPECT_EQ(form->GetHandle(), 0);
        // Passing the pointer by value adds a reference, so form can still be used below beside
        // held.
        HeldForm held(form);
        QWidget* w = held.Widget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &held.holder);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The form fills the panel, whatever place the panel names.
        EXPECT_EQ(w->geometry(), QRect(0, 0, 480, 100));
        auto* label = w->findChild<QLabel*>("Label1");
        auto* browse = w->findChild<QPushButton*>("btnBrowse");
        ASSERT_TRUE(label && browse && held.Edit());
        EXPECT_EQ(label->text().toStdString(), c.label);
        EXPECT_EQ(browse->text().toStdString(), "Browse...");
        form->SetFocus();
        EXPECT_EQ(QApplication::focusWidget(), held.Edit());
    }
}

TEST_F(MappingFormsHost, DatabaseFormTextsGiveConnectionStringAndDisplayName) {
    HeldForm held(vault.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    Touch(dir.File("Stored.Name.DDB"));
    struct Case {
        std::string typed, connection, display;
    };
    // .DDB is added only where the file name has no extension, and a typed .ddb keeps its case.
    // The display name ends at the first dot of the file name: Stored.Name.DDB gives Stored.
    const Case cases[] = {
        {"db", "DDBFS>db.DDB", "db"},
        {dir.File("Board"), "DDBFS>" + dir.File("Board.DDB"), "Board"},
        {dir.File("Board.ddb"), "DDBFS>" + dir.File("Board.ddb"), "Board"},
        {dir.File("Stored.Name.DDB"), "DDBFS>" + dir.File("Stored.Name.DDB"), "Stored"},
        // A dotted folder does not stand for the file's extension.
        {"/home/j.doe/Parts", "DDBFS>/home/j.doe/Parts.DDB", "Parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        held.Type(c.typed);
        EXPECT_EQ(held.ConnectionString(), c.connection);
        EXPECT_EQ(held.DisplayName(), c.display);
    }
    // Each change reported once, with the new name: the extension changes nothing.
    held.Edit()->setText(QString::fromStdString(dir.path + "/"));
    // setText reports a change as well, so the list is emptied to leave just the key presses that
    // follow.
    held.changes.clear();
    // Nine keys give five reports: from the dot onwards the display name stays Alpha, and an
    // unchanged name is not reported again.
    QTest::keyClicks(held.Edit(), "Alpha.DDB");
    EXPECT_EQ(held.changes, (std::vector<std::string>{"A", "Al", "Alp", "Alph", "Alpha"}));
    // Without a callback nothing is called.
    held.form->SetOnChange(nullptr, nullptr);
    QTest::keyClicks(held.Edit(), "x");
    EXPECT_EQ(held.changes.size(), 5u);
}

TEST_F(MappingFormsHost, FolderFormTextsGiveConnectionStringAndDisplayName) {
    HeldForm held(host.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    struct Case {
        std::string typed, connection, display;
    };
    const Case cases[] = {
        {"/tmp/a", "OSFS>/tmp/a/", "a"},
        {"/tmp/a/", "OSFS>/tmp/a/", "a"},
        {"C:\\", "OSFS>C:\\", "C Drive"},
        {"C:", "OSFS>C:/", "C Drive"},
        {"\\home\\u\\Work", "OSFS>\\home\\u\\Work/", "Work"},
        {"", "OSFS>/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        held.Type(c.typed);
        EXPECT_EQ(held.ConnectionString(), c.connection);
        EXPECT_EQ(held.DisplayName(), c.display);
    }
}

TEST_F(MappingFormsHost, StartEntriesComeFromTheRememberedOnes) {
    // Without a remembered entry: the examples folder of the program.
    const std::string examples = fs::path(QEV_SYSTEM_DIR).parent_path().string() + "/Examples/";
    {
        // SetUp has removed both settings files, so the two forms have no remembered entry to
        // start from.
        HeldForm folder(host.MakeForm(kVirtualFileSystemMappingFormFactoryName));
        EXPECT_EQ(folder.Edit()->text().toStdString(), examples);
        HeldForm open(vault.MakeForm(kVirtualFileSystemMappingFormFactoryName));
        EXPECT_EQ(open.Edit()->text().toStdString(), examples);
    }
    // Create mode keeps the folder of the last database and takes its first free new name.
    Touch(dir.File("NewDatabase.DDB"));
    Touch(dir.File("NewDatabase1.DDB"));
    // Last.DDB is never made. Create mode uses only its folder, where NewDatabase and NewDatabase1
    // are taken, hence NewDatabase2; open mode shows the remembered path although no file is
    // there.
    SetRemembered("DDBFileSystem.txt", "LastOpenedDDB", dir.File("Last.DDB"));
    SetRemembered("NativeFileSystem.txt", "LastMappedFolder", dir.path + "/");
    HeldForm create(vault.MakeForm(kVirtualFileSystemCreationFormFactoryName));
    EXPECT_EQ(create.Edit()->text().toStdString(), dir.File("NewDatabase2.DDB"));
    HeldForm open(vault.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    EXPECT_EQ(open.Edit()->text().toStdString(), dir.File("Last.DDB"));
    HeldForm folder(host.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    EXPECT_EQ(folder.Edit()->text().toStdString(), dir.path + "/");

    // What the user typed stays when the host moves the panel (detach, attach again).
    open.Type(dir.File("Typed.DDB"));
    // The handle is 0 between these two calls, so the edit can be reached again only after the
    // second.
    open.form->Detach();
    open.form->Attach();
    EXPECT_EQ(open.Edit()->text().toStdString(), dir.File("Typed.DDB"));
}

TEST_F(MappingFormsHost, OpenFormRefusesWhatIsNoDatabaseAndMapsOne) {
    auto create = vault.Export<TCreateVirtualFileSystemFunc>(kCreateVirtualFileSystemFuncName);
    const std::string good = dir.File("Good.DDB");
    ASSERT_TRUE(create(("DDBFS>" + good).c_str()));
    Touch(dir.File("Text.DDB"), "not a database");
    // These two are real databases, so the form can refuse them only because of their names and
    // not because of their content.
    ASSERT_TRUE(create(("DDBFS>" + dir.File("a:b.DDB")).c_str()));
    ASSERT_TRUE(create(("DDBFS>" + dir.File(".DDB")).c_str()));
    fs::create_directory(dir.File("Folder.DDB"));

    HeldForm held(vault.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    struct Case {
        std::string typed, message;
    };
    const Case refused[] = {
        {"", "Please enter a valid file path."},
        {dir.File("Missing.DDB"), "Please enter a valid file path."},
        {dir.File("Folder.DDB"), "Please enter a valid file path."},
        {dir.File("Text.DDB"), "That is not a valid DDB file."},
        // Names a drive cannot have.
        {dir.File("a:b.DDB"), "Please enter a valid file path."},
        {dir.File("a\\b.DDB"), "Please enter a valid file path."},
        {dir.File(".DDB"), "Please enter a valid file path."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        held.Type(c.typed);
        // Made anew for each case, after the typing, so its lists hold just the boxes of this one
        // Validate.
        MessageAnswerer answers;
        EXPECT_FALSE(held.form->Validate());
        EXPECT_EQ(answers.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(answers.icons, std::vector<QMessageBox::Icon>{QMessageBox::Critical});
        // A refused entry must not be remembered, or the next form would start with it.
        EXPECT_FALSE(Remembered("DDBFileSystem.txt", "LastOpenedDDB"));
    }
    // Checking a missing path must not create the file, and checking a foreign file must leave its
    // 14 bytes as they were.
    EXPECT_FALSE(fs::exists(dir.File("Missing.DDB")));
    EXPECT_EQ(fs::file_size(dir.File("Text.DDB")), 14u);

    // Typed without the extension: Validate has to look for Good.DDB, the same file the connection
    // string names.
    held.Type(dir.File("Good"));
    {
        MessageAnswerer answers;
        EXPECT_TRUE(held.form->Validate());
        EXPECT_TRUE(answers.texts.empty());
    }
    // What is remembered is the text as typed, without the added extension.
    EXPECT_EQ(Remembered("DDBFileSystem.txt", "LastOpenedDDB"), dir.File("Good"));

    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    // The drive manager is built on the plug-in manager, so it is declared after it and destroyed
    // first.
    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive(held.ConnectionString(), held.DisplayName(), drive));
    // Resolving a path on the new drive shows that the form's two strings are enough for the
    // program to open the database.
    ComPtr<IVirtualFileSystem> mapped = drives.ResolvePath(drive + ":\\Recycle Bin");
    ASSERT_TRUE(mapped);
    EXPECT_STREQ(mapped->GetKind(), "DDBFS");
}

TEST_F(MappingFormsHost, CreateFormChecksTheNewNameAndNothingIsMadeBeforeTheHostCreates) {
    Touch(dir.File("Taken.DDB"));
    HeldForm held(vault.MakeForm(kVirtualFileSystemCreationFormFactoryName));
    struct Case {
        std::string typed;
        QMessageBox::StandardButton answer;
        std::vector<std::string> messages;
    };
    // Taken is refused because the check adds .DDB before looking for the file. In the last row a
    // file stands where a folder is needed, so even after Yes the folder cannot be made and a
    // second message follows.
    const Case refused[] = {
        {"", QMessageBox::Ok, {"Please enter a valid file path."}},
        {dir.path + "/", QMessageBox::Ok, {"Please enter a valid file path."}},
        {dir.File("Taken.DDB"), QMessageBox::Ok, {"There is already a file with that name."}},
        {dir.File("Taken"), QMessageBox::Ok, {"There is already a file with that name."}},
        {dir.File("a:b"), QMessageBox::Ok, {"Please enter a valid file path."}},
        {dir.File(".hidden"), QMessageBox::Ok, {"Please enter a valid file path."}},
        {dir.File("no/such/New.DDB"), QMessageBox::No, {"That folder does not exist. Create?"}},
        {dir.File("Taken.DDB/sub/New.DDB"),
         QMessageBox::Yes,
         {"That folder does not exist. Create?", "Error creating folder."}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        held.Type(c.typed);
        MessageAnswerer answers(c.answer);
        EXPECT_FALSE(held.form->Validate());
        EXPECT_EQ(answers.texts, c.messages);
    }
    // Answering No must leave nothing behind, not even the first of the missing folders.
    EXPECT_FALSE(fs::exists(dir.File("no")));
    EXPECT_FALSE(Remembered("DDBFileSystem.txt", "LastOpenedDDB"));

    // Yes makes the missing folders; the database itself waits for the host.
    held.Type(dir.File("made/here/Fresh"));
    {
        MessageAnswerer answers(QMessageBox::Yes);
        EXPECT_TRUE(held.form->Validate());
        EXPECT_EQ(answers.texts, std::vector<std::string>{"That folder does not exist. Create?"});
    }
    EXPECT_TRUE(fs::is_directory(dir.File("made/here")));
    // Validate succeeds with the folders alone in place; the display name and connection string
    // are already final at this point.
    EXPECT_FALSE(fs::exists(dir.File("made/here/Fresh.DDB")));
    EXPECT_EQ(Remembered("DDBFileSystem.txt", "LastOpenedDDB"), dir.File("made/here/Fresh"));

    const std::string cs = held.ConnectionString();
    EXPECT_EQ(cs, "DDBFS>" + dir.File("made/here/Fresh.DDB"));
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    // The host creates the database from the very string the form gave, and only then maps it.
    ASSERT_TRUE(plugins.CreateStorage(cs));
    TVFSDriveManager drives(plugins);
    std::string drive;
    ASSERT_TRUE(drives.MapDrive(cs, held.DisplayName(), drive));
    EXPECT_TRUE(drives.ResolvePath(drive + ":\\Recycle Bin"));
}

TEST_F(MappingFormsHost, FolderFormRefusesWhatIsNoFolderAndMapsOne) {
    Touch(dir.File("file"));
    HeldForm held(host.MakeForm(kVirtualFileSystemMappingFormFactoryName));
    // An empty text, a path that does not exist and a plain file all get the same message.
    for (const std::string& typed : {std::string(), dir.File("missing"), dir.File("file")}) {
        SCOPED_TRACE(typed);
        held.Type(typed);
        MessageAnswerer answers;
        EXPECT_FALSE(held.form->Validate());
        EXPECT_EQ(answers.texts, std::vector<std::string>{"Please enter a valid folder path."});
    }
    EXPECT_FALSE(Remembered("NativeFileSystem.txt", "LastMappedFolder"));

    fs::create_directory(dir.File("Work"));
    Touch(dir.File("Work/a.txt"), "x");
    held.Type(dir.File("Work"));
    // No answerer is running here, so Validate must open no box: one would wait for a click that
    // never comes.
    EXPECT_TRUE(held.form->Validate());
    // Unlike the database form, this one remembers the entry in its finished shape: Work was typed
    // and Work/ is stored.
    EXPECT_EQ(Remembered("NativeFileSystem.txt", "LastMappedFolder"), dir.File("Work/"));

    // The plug-in's own factory serves the string; the program's drive manager keeps folder
    // strings for its default file system and maps none of them.
    const std::string cs = held.ConnectionString();
    ASSERT_TRUE(host.Export<TVFSIsValidConnectionStringFunc>(kVFSIsValidConnectionStringFuncName)(
        cs.c_str()));
    ComPtr<IVirtualFileSystem> made;
    host.Export<TVirtualFileSystemFactory>(kVirtualFileSystemFactoryName)(made.put(), cs.c_str());
    ASSERT_TRUE(made);
    // The file system made from the string gives the same string back, so it can be stored and
    // used again.
    EXPECT_EQ(made->GetConnectionString(), cs);
    EXPECT_TRUE(made->FileExists(dir.File("Work/a.txt").c_str()));
    TVFSFileSystemManager plugins(QEV_SYSTEM_DIR);
    TVFSDriveManager drives(plugins);
    std::string drive;
    EXPECT_FALSE(drives.MapDrive(cs, held.DisplayName(), drive));
}

TEST_F(MappingFormsHost, BrowseReplacesTheEntryWithTheChosenOne) {
    const std::string good = dir.File("Picked.DDB");
    ASSERT_TRUE(vault.Export<TCreateVirtualFileSystemFunc>(kCreateVirtualFileSystemFuncName)(
        ("DDBFS>" + good).c_str()));
    fs::create_directory(dir.File("Chosen"));
    struct Case {
        const Plugin* plugin;
        const char* factory;
        std::string start, pick, expected;
    };
    // The creation form is given a name that does not exist yet and must accept it. The folder
    // form adds the closing slash to the folder picked.
    const Case cases[] = {
        {&vault, kVirtualFileSystemMappingFormFactoryName, dir.File("x.DDB"), good, good},
        {&vault, kVirtualFileSystemCreationFormFactoryName, dir.File("x.DDB"),
         dir.File("Named.DDB"), dir.File("Named.DDB")},
        {&host, kVirtualFileSystemMappingFormFactoryName, dir.path, dir.File("Chosen"),
         dir.File("Chosen/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        HeldForm held(c.plugin->MakeForm(c.factory));
        held.Type(c.start);
        std::string startedIn;
        QTimer timer;
        // The click on the browse button returns only after the dialog has closed, so the timer
        // has to pick and accept from inside the dialog's own event loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            startedIn = dialog->directory().absolutePath().toStdString();
            dialog->selectFile(QString::fromStdString(c.pick));
            // QFileDialog narrows the access to accept(), so it is called through the base class;
            // being virtual, it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        timer.start(5);
        held.Widget()->findChild<QPushButton*>("btnBrowse")->click();
        // The dialog opens in the folder of the current entry. x.DDB need not exist for that, and
        // a folder entry is itself the start.
        EXPECT_EQ(startedIn, dir.path);
        EXPECT_EQ(held.Edit()->text().toStdString(), c.expected);
    }
}

TEST_F(MappingFormsHost, FormsGoWithTheirLastReference) {
    ComPtr<IVFSMappingForm> form = vault.MakeForm(kVirtualFileSystemMappingFormFactoryName);
    HeldForm* held = new HeldForm(form);
    // Taken while the form is attached, since the handle no longer leads to the widget afterwards.
    QPointer<QWidget> widget = held->Widget();
    delete held;
    // The holder is gone with held, but its destructor had detached the widget, and the reference
    // kept in form still owns it.
    EXPECT_FALSE(widget.isNull());
    form.reset();
    EXPECT_TRUE(widget.isNull());
}

}  // namespace
}  // namespace qev
