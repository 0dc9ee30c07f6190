// The host half of hosting a server form: the holder's handle, the order of the protocol's
// calls, bounds and focus, and what a view component knows of its view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <memory>

#include "FakeForms.h"
#include "gui/widgets/views/ViewComponent.h"
#include "rtl/abi/ComPtr.h"

namespace qevtest {
namespace {

using namespace qev;
using Calls = std::vector<std::string>;

// The test walks one holder from unattached to attached. SetExternalForm hands the holder over at
// once, but Attach has to wait for a window, because the form asks the holder for its handle
// there.
TEST(ExternalForm, TheHandleIsZeroUntilShownAndTheFormLivesInTheHolderOnceAttached) {
    QWidget page;
    page.resize(300, 200);
    ComPtr<FakeForm> form(new FakeForm("Board", "Board"));
    TExternalFormComponent holder(&page);
    holder.SetExternalForm(form.get());
    EXPECT_EQ(holder.GetHandle(), 0);
    // Qt sets WA_WState_Created once a widget has a window, so the clear flag proves that
    // GetHandle did not make one just to have an answer, as winId() would.
    EXPECT_FALSE(holder.testAttribute(Qt::WA_WState_Created)) << "asking made no window";
    EXPECT_EQ(form->Protocol(), (Calls{"SetHolder"}));

    page.show();
    holder.show();
    // The handle is the holder's QWidget pointer in integer form, and FakeForm::Attach casts it
    // back to find its parent.
    EXPECT_EQ(reinterpret_cast<QWidget*>(holder.GetHandle()), &holder);
    EXPECT_EQ(form->Protocol(), (Calls{"SetHolder", "Attach"}));
    EXPECT_EQ(form->Widget()->parentWidget(), &holder);
}

TEST(ExternalForm, SettingTheSameFormDoesNothingAndAnotherFormDetachesTheFirstBeforeAnything) {
    // The log is declared before the forms and the holder, so it still exists when their
    // destructors run; the fakes keep only a pointer to it.
    Calls calls;
    ComPtr<FakeForm> first(new FakeForm("A", "A", nullptr, &calls));
    ComPtr<FakeForm> second(new FakeForm("B", "B", nullptr, &calls));
    QWidget page;
    TExternalFormComponent holder(&page);
    holder.SetExternalForm(first.get());
    page.show();
    holder.show();
    calls.clear();
    holder.SetExternalForm(first.get());
    EXPECT_TRUE(calls.empty());
    holder.SetExternalForm(second.get());
    // Both forms write to this one log without naming themselves: Detach is the first form's,
    // SetHolder the second's. The exact match also shows that a swap sends no Hide, unlike
    // destruction.
    EXPECT_EQ(calls, (Calls{"Detach", "SetHolder"}));
    EXPECT_EQ(holder.GetHandle(), 0) << "the holder's window is made anew";
    holder.show();
    // The second form's Protocol() starts with the first form's Detach because it reads the shared
    // log.
    EXPECT_EQ(second->Protocol(), (Calls{"Detach", "SetHolder", "Attach"}));
    EXPECT_EQ(second->Widget()->parentWidget(), &holder);
}

// A move to another container detaches the form from the old window and attaches it to the new
// one once the view shows again, with the new bounds.
TEST(ExternalForm, AMoveDetachesThenAttachesWithTheNewBoundsPassedOnUnchanged) {
    QWidget left, right;
    left.resize(200, 100);
    right.resize(320, 240);
    // Both containers are visible before the view is placed, so each PlaceIn can attach straight
    // away and no later show is needed.
    left.show();
    right.show();
    ComPtr<FakeForm> form(new FakeForm("Panel", "Panel"));
    TViewComponent view(form.get());
    view.PlaceIn(&left);
    form->Calls().clear();
    view.PlaceIn(&right);
    EXPECT_EQ(form->Protocol(), (Calls{"Detach", "Attach"}));
    EXPECT_EQ(form->Widget()->parentWidget(), &view);
    // Looking at the last call pins the order too: the bounds must follow Attach, and they are the
    // full 320 by 240 of the new container.
    EXPECT_EQ(form->Calls().back(), "SetBounds 0,0,320,240");
    view.setGeometry(5, 6, 70, 80);
    // The left and top of 5 and 6 must arrive as well, so the position is passed on and not just
    // the size.
    EXPECT_EQ(form->Calls().back(), "SetBounds 5,6,70,80");
}

TEST(ExternalForm, FocusingTheHolderFocusesTheForm) {
    QWidget page;
    ComPtr<FakeForm> form(new FakeForm("Panel", "Panel"));
    TViewComponent view(form.get());
    page.show();
    view.PlaceIn(&page);
    page.activateWindow();
    form->Calls().clear();
    view.setFocus();
    QApplication::processEvents();
    // An offscreen platform may never give the view keyboard focus, and then a missing SetFocus
    // call would say nothing about the code.
    if (QApplication::focusWidget() != &view) GTEST_SKIP() << "no keyboard focus offscreen";
    EXPECT_EQ(form->Protocol(), (Calls{"SetFocus"}));
}

TEST(ExternalForm, DestructionHidesDetachesAndReleasesInThatOrderLeavingTheFormsWidgetAlive) {
    Calls calls;
    auto* raw = new FakeForm("Panel", "Panel", nullptr, &calls);
    // This reference keeps the form alive after the view lets go. The form's destructor deletes
    // its widget, so without it the last check could not tell who deleted the widget.
    ComPtr<FakeForm> keep(raw);
    QPointer<QWidget> widget = raw->Widget();
    {
        QWidget page;
        page.show();
        auto view = std::make_unique<TViewComponent>(raw);
        view->PlaceIn(&page);
        raw->CountReleases();
        // Cleared after release counting starts, so the log holds only what the view's destruction
        // causes.
        calls.clear();
        // The view has to go before the page, which as its Qt parent would otherwise delete it a
        // second time.
        view.reset();
    }
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Hide");
    EXPECT_EQ(calls[1], "Detach");
    // Any number of releases is accepted, as long as there is at least one and nothing else
    // follows Detach.
    for (std::size_t i = 2; i < calls.size(); ++i) EXPECT_EQ(calls[i], "Release");
    EXPECT_TRUE(widget) << "Qt did not delete the server's widget with the holder";
}

TEST(ViewComponent, CaptionsNamesAndButtonCaptions) {
    ComPtr<FakeDocument> document(new FakeDocument("/work/boards/Main.plan"));
    ComPtr<FakeForm> editor(new FakeForm("Editor", "Something else", document.get()));
    TViewComponent editorView(editor.get());
    EXPECT_FALSE(editorView.IsPanel());
    // A document view is captioned with the file name without its folder, and the form's own
    // caption is ignored.
    EXPECT_EQ(editorView.GetViewCaption(), "Main.plan");
    EXPECT_EQ(editorView.GetDocument(), document.get());
    EXPECT_EQ(editorView.GetServerView(), editor.get());

    // The button text can differ from the caption: "INSPECTOR" gives "Inspect" and "Object Filter"
    // gives "Filter", while "Layers" stays as it is. The view name must come back in its own
    // spelling, as "quILLar" does.
    const struct {
        const char* name;
        const char* caption;
        const char* button;
        bool quillar;
    } rows[] = {
        {"Nav", "navigator", "Navigate", false},  {"Filter", "Object Filter", "Filter", false},
        {"Insp", "INSPECTOR", "Inspect", false},  {"quILLar", "Quillar", "Quillar", true},
        {"Layers", "Layers", "Layers", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        ComPtr<FakeForm> panel(new FakeForm(row.name, row.caption));
        TViewComponent view(panel.get());
        EXPECT_TRUE(view.IsPanel());
        EXPECT_EQ(view.ViewName(), row.name);
        EXPECT_EQ(view.GetViewCaption(), row.caption);
        EXPECT_EQ(view.GetDocument(), nullptr);
        EXPECT_EQ(view.PanelButtonCaption(), row.button);
        EXPECT_EQ(view.IsQuillarView(), row.quillar);
    }
}

}  // namespace
}  // namespace qevtest
