// Qt's own open and save dialogs behind the common file dialog, answered offscreen by a timer
// that looks at the dialog as it opened and then picks a file and a type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "host/startup/StartupServices.h"

using namespace qev;

namespace {

// Runs the dialog; act is called once with it as soon as it is the modal window.
std::optional<FileDialogChoice> RunAnswered(const FileDialogRequest& request,
                                            std::function<void(QFileDialog&)> act) {
    // The runner does not return while the dialog is open, so the answer has to come from inside
    // the dialog's own event loop. The timer is set up before the call and fires there.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Gives null while no window is modal yet or if another kind of widget is, and the timer
        // then simply tries again.
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, so that act cannot be entered a second time if it processes
            // events itself.
            timer.stop();
            act(*d);
        }
    });
    timer.start();
    return QtFileDialogRunner()(request);
}

class QtFileDialogTest : public ::testing::Test {
protected:
    QtFileDialogTest() {
        // The second name has an upper case extension while its type says *.pcb, so it fits only a
        // filter that covers both cases.
        for (const char* name : {"a.sch", "b.PCB"}) {
            QFile f(dir.filePath(name));
            (void)f.open(QIODevice::WriteOnly);
        }
        request.title = "Pick";
        // The closing slash is deliberate; the dialog has to report the folder without it.
        request.folder = dir.path().toStdString() + "/";
        request.types = {{"Sheets (*.sch)", "*.sch"}, {"Boards (*.pcb)", "*.pcb"}};
    }
    QTemporaryDir dir;
    FileDialogRequest request;
};

TEST_F(QtFileDialogTest, OpenShowsTheTypesFolderAndPreselectionAndAnswersTheChosenType) {
    // Types count from one, so 2 preselects the boards.
    request.index = 2;
    request.fileName = "b.PCB";
    QStringList filters;
    QString selected, folder, title;
    // These two begin with the opposite of what is expected, so a callback that never ran would
    // fail the checks.
    bool native = true;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    const std::optional<FileDialogChoice> choice = RunAnswered(request, [&](QFileDialog& d) {
        filters = d.nameFilters();
        selected = d.selectedNameFilter();
        folder = d.directory().absolutePath();
        title = d.windowTitle();
        native = !d.testOption(QFileDialog::DontUseNativeDialog);
        mode = d.fileMode();
        // Switches from the preselected second type to the first. The index of 1 in the answer
        // therefore comes from the dialog and not from the request.
        d.selectNameFilter(filters.value(0));
        d.selectFile(dir.filePath("a.sch"));
        // QFileDialog keeps accept protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(filters, (QStringList{"Sheets (*.sch *.SCH)", "Boards (*.pcb *.PCB)"}));
    EXPECT_EQ(selected, "Boards (*.pcb *.PCB)");
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(title, "Pick");
    EXPECT_FALSE(native);
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, dir.filePath("a.sch").toStdString());
    EXPECT_EQ(choice->index, 1);
}

TEST_F(QtFileDialogTest, SaveAsksForANameAndACancelAnswersNothing) {
    request.save = true;
    request.index = 1;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    std::optional<FileDialogChoice> choice = RunAnswered(request, [&](QFileDialog& d) {
        accept = d.acceptMode();
        // This file does not exist, which a save dialog has to allow.
        d.selectFile(dir.filePath("new.sch"));
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(accept, QFileDialog::AcceptSave);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, dir.filePath("new.sch").toStdString());
    EXPECT_EQ(choice->index, 1);

    // A rejected dialog gives no value, which differs from a choice with an empty path.
    choice = RunAnswered(request, [](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(choice);
}

}  // namespace
