// Context help of forms: which container's topic F1 opens, the keys what's-this help tries, and
// F1 and what's-this as a user gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWhatsThis>

#include <fstream>
#include <map>
#include <memory>

#include "support/HelpFolder.h"
#include "rtl/dialogs/Rt_forms.h"

namespace qevtest {

// A frame class whose name stands in for frames without a topic of their own name.
class TGroupFrame : public qev::TFrame {
    Q_OBJECT
public:
    using qev::TFrame::TFrame;
};

namespace {

// The object name is what topics are looked up by, so each widget gets one. A parent owns the
// widget; with a null parent the caller must hand it over.
template <class W = QWidget>
W* Named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// Form (Dlg_Form = 100) holding, in this order:
//   Tabs: PageTopic (210) | PlainPage | PlainPage2 | PageRedirect (-> PLNewWindow) | TabsPage2 (220)
//   PlainPage2 holds EmptyFrame (no topic) > Frame_Inner (130), then LaterFrame (140)
struct FormTree {
    // Only the form is owned here; the other pointers refer to widgets in its tree and are valid
    // as long as it lives. Each page has a line edit called Edit, so the map tells them apart by
    // page name.
    FormTree() : form(new qev::TFormWithHelp) {
        form->setObjectName("Form");
        tabs = Named<QTabWidget>(form.get(), "Tabs");
        for (const char* name :
             {"PageTopic", "PlainPage", "PlainPage2", "PageRedirect", "TabsPage2"}) {
            QWidget* page = Named(nullptr, name);
            // Pages are made without a parent because addTab makes the tab control their owner.
            tabs->addTab(page, name);
            edits[name] = Named<QLineEdit>(page, "Edit");
        }
        QWidget* page2 = tabs->widget(2);
        // The order of creation matters: EmptyFrame comes first, so the search goes down into
        // Frame_Inner before it could reach LaterFrame.
        auto* empty = Named<qev::TFrame>(page2, "EmptyFrame");
        Named<qev::TFrame>(empty, "Frame_Inner");
        Named<qev::TFrame>(page2, "LaterFrame");
        button = Named<QLineEdit>(form.get(), "Direct");
    }
    std::unique_ptr<qev::TFormWithHelp> form;
    QTabWidget* tabs;
    std::map<std::string, QLineEdit*> edits;
    // A line edit placed directly on the form, outside the tabs.
    QLineEdit* button;
};

TEST(FormContextHelp, F1OpensTheTopicOfTheContainerThatHoldsTheControl) {
    HelpFolder help;
    FormTree t;
    // Topics of the form and its frames come from the first file, those of the tab pages from the
    // second.
    const std::string forms = help.File("Forms.hlp"), controls = help.File("Formswth.hlp");
    struct Case {
        const char* what;
        QWidget* control;
        int currentTab;
        HelpRequest expected;
    };
    // The current tab matters only for some rows. With tab 4 current, the form's own control still
    // gets 210, from the first page, while the tab bar gets 220, from the current one.
    const Case cases[] = {
        {"a page with a topic, from the control help file",
         t.edits["PageTopic"],
         0,
         {false, controls, 210, {}}},
        {"a page without topic or containers: the form's topic",
         t.edits["PlainPage"],
         1,
         {false, forms, 100, {}}},
        {"the first container below, never a later sibling",
         t.edits["PlainPage2"],
         2,
         {false, forms, 130, {}}},
        {"a redirect to a launcher's topic in its resource file's help",
         t.edits["PageRedirect"],
         3,
         {false, help.File("QEV.hlp"), 5, {}}},
        {"a control of the form itself: the first topic container below the form",
         t.button,
         4,
         {false, controls, 210, {}}},
        {"the tab control: its current page", t.tabs->tabBar(), 4, {false, controls, 220, {}}},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that a size of 1 means exactly one request for this control.
        help.viewer.requests.clear();
        t.tabs->setCurrentIndex(c.currentTab);
        t.form->ShowContextHelp(c.control);
        ASSERT_EQ(help.viewer.requests.size(), 1u) << c.what;
        EXPECT_EQ(help.viewer.requests[0], c.expected) << c.what;
    }
}

TEST(FormContextHelp, AFormWithoutAnyTopicShowsTheMasterPopupAtTheCursor) {
    HelpFolder help;
    qev::TFormWithHelp form;
    form.setObjectName("Nameless");
    auto* edit = Named<QLineEdit>(&form, "Edit");
    // The expected position is read back from the cursor, so the check does not depend on the
    // platform moving it exactly there.
    QCursor::setPos(321, 123);
    form.ShowContextHelp(edit);
    ASSERT_EQ(help.viewer.requests.size(), 1u);
    EXPECT_EQ(help.viewer.requests[0],
              (HelpRequest{true, help.File("qevmaster.hlp"), 1, QCursor::pos()}));
}

TEST(FormContextHelp, WhatsThisTriesFrameNameThenFrameClassThenTheParent) {
    HelpFolder help;
    // FORMSWTH.id: Dlg_Box_Edit=301, Dlg_GroupFrame_Check=302, plus the two below.
    std::ofstream(help.File("FORMSWTH.id"), std::ios::app)
        << "Dlg_Box_Both=303\rDlg_GroupFrame_Both=304\r";
    // The extra lines are written before the first lookup because a topic map is kept once it has
    // been read.
    qev::TFormWithHelp form;
    form.setObjectName("Form");
    // The keys tried are Dlg_Box_ plus the control's name, then Dlg_GroupFrame_ plus that name,
    // the class name without its T.
    auto* box = Named<TGroupFrame>(&form, "Box");
    auto* edit = Named<QLineEdit>(box, "Edit");
    auto* check = Named(box, "Check");
    auto* inner = Named<QLineEdit>(check, "Inner");
    auto* both = Named<QLineEdit>(box, "Both");
    auto* none = Named<QLineEdit>(box, "Nothing");
    auto* loose = Named<QLineEdit>(&form, "Check");  // no frame: the form is the container
    const std::string controls = help.File("Formswth.hlp");
    struct Case {
        QWidget* control;
        int context;
    };
    // Check has no entry under Box and falls back to the class, 302. Inner has neither and takes
    // the topic of its parent, Check. Both has two entries, and the frame's name wins with 303
    // over 304. The Check placed on the form must not pick up the frame's topic, so it gets 0.
    const Case cases[] = {{edit, 301}, {check, 302}, {inner, 302},
                          {both, 303}, {none, 0},    {loose, 0}};
    for (const Case& c : cases) {
        help.viewer.requests.clear();
        form.ShowControlHelpPopup(c.control, QPoint(40, 50));
        ASSERT_EQ(help.viewer.requests.size(), 1u) << c.control->objectName().toStdString();
        // The pop-up is asked for even when no topic was found.
        EXPECT_EQ(help.viewer.requests[0], (HelpRequest{true, controls, c.context, {40, 50}}))
            << c.control->objectName().toStdString();
    }
}

TEST(FormContextHelp, TheKeysOfAUserReachTheViewer) {
    HelpFolder help;
    FormTree t;
    t.tabs->setCurrentIndex(0);
    t.form->show();
    // A widget gets keyboard focus only in the active window, so the form is shown and activated
    // before setFocus.
    QApplication::setActiveWindow(t.form.get());
    QLineEdit* edit = t.edits["PageTopic"];
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(help.viewer.requests.size(), 1u);
    EXPECT_EQ(help.viewer.requests[0], (HelpRequest{false, help.File("Formswth.hlp"), 210, {}}));
    // Other keys go on to the control.
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(edit->text(), "ab");

    // Shift+F1 enters what's-this mode; the click that follows asks for the control's pop-up.
    help.viewer.requests.clear();
    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // The mode is left by hand, and the event that a click would cause is sent straight to the
    // control instead.
    QWhatsThis::leaveWhatsThisMode();
    QHelpEvent request(QEvent::WhatsThis, QPoint(1, 1), edit->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(edit, &request);
    ASSERT_EQ(help.viewer.requests.size(), 1u);
    // Only the kind of request and its file are checked, not which topic was found.
    EXPECT_TRUE(help.viewer.requests[0].popup);
    EXPECT_EQ(help.viewer.requests[0].file, help.File("Formswth.hlp"));
}

TEST(FormContextHelp, FormHelpFilesAreNamedAfterTheModuleHoldingTheDialog) {
    // The module is the program or library this code is linked into, here the test program.
    EXPECT_EQ(qev::ThisModuleName(), "dialogs_tests");
    // The services are shared by the whole program, so they are reset here and again at the end to
    // keep tests from affecting each other.
    qev::SetFormHelpServices({});
    qev::FormHelpServices s;
    s.env.programFolder = "/opt/prog";
    s.moduleName = qev::ThisModuleName();
    qev::SetFormHelpServices(s);
    qev::TFormWithHelp form;
    EXPECT_EQ(form.GetFormHelpFile(), "/opt/prog/Help/dialogs_tests.hlp");
    // The control help file is the module name with "swth" added before the extension. The master
    // file has a fixed name that does not depend on the module.
    EXPECT_EQ(form.GetControlHelpFile(), "/opt/prog/Help/dialogs_testswth.hlp");
    EXPECT_EQ(qev::MasterHelpFile(), "/opt/prog/Help/qevmaster.hlp");
    qev::SetFormHelpServices({});
}

}  // namespace
}  // namespace qevtest

#include "FormHelpTest.moc"
