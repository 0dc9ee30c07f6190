// The plug-in half of a hosted form, driven as the host's holder panel drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "TestHolder.h"
#include "plugins/forms/ExternalForm.h"
#include "rtl/abi/ComPtr.h"

namespace qev {
namespace {

using test::TestHolder;

// A form like the plug-ins' own: a caption, a border until wrapped, one edit that takes focus.
QWidget* MakeForm(const char* caption = "SampleForm") {
    // The form is made without a parent and the tests never delete it: the wrapper it is handed to
    // owns it and destroys it at its own end.
    auto* form = new QWidget;
    form->setWindowTitle(caption);
    auto* edit = new QLineEdit(form);
    edit->setObjectName("edit");
    (new QVBoxLayout(form))->addWidget(edit);
    // Focus given to the form lands in the edit, which is why the focus test looks at the edit and
    // not at the form.
    form->setFocusProxy(edit);
    form->setGeometry(7, 9, 120, 40);
    return form;
}

// The pointer returned holds the sole reference, so resetting it ends the wrapper and the form
// with it.
ComPtr<IExternalForm> Wrap(QWidget* form) {
    return ComPtr<IExternalForm>(new TExternalForm<>(form));
}

struct Bounds {
    // The start values of -1 match no bounds used in the tests, so a value that GetBounds fails to
    // write shows up as a difference.
    std::int32_t left = -1, top = -1, width = -1, height = -1;
    bool operator==(const Bounds&) const = default;
};
Bounds BoundsOf(IExternalForm* f) {
    Bounds b;
    f->GetBounds(&b.left, &b.top, &b.width, &b.height);
    return b;
}

TEST(ExternalForm, ConstructionDropsTheBorderAndKeepsTheFirstCaption) {
    QWidget* raw = MakeForm("First");
    auto form = Wrap(raw);
    EXPECT_TRUE(raw->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The title is changed after wrapping to show that the caption is a copy taken at construction
    // and does not follow the widget.
    raw->setWindowTitle("Second");
    EXPECT_STREQ(form->GetCaption(), "First");
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(form->GetHandle(), 0);
}

TEST(ExternalForm, AttachWithoutAHolderStaysHiddenAndKeepsItsBounds) {
    QWidget* raw = MakeForm();
    auto form = Wrap(raw);
    // A top-level widget that is shown becomes a window of its own, so without a holder Attach has
    // to leave the form hidden.
    form->Attach();
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(raw->parentWidget(), nullptr);
    EXPECT_EQ(BoundsOf(form.get()), (Bounds{7, 9, 120, 40}));
    EXPECT_EQ(form->GetHandle(), 0);
}

TEST(ExternalForm, AttachGoesIntoTheHoldersWidgetAtItsOwnPlace) {
    TestHolder holder;
    holder.resize(300, 200);
    holder.show();
    QWidget* raw = MakeForm();
    auto form = Wrap(raw);
    form->SetHolder(&holder);
    // SetHolder alone takes one reference on the holder; the widget changes its parent only in
    // Attach.
    EXPECT_EQ(holder.refs, 1u);
    form->Attach();
    EXPECT_EQ(raw->parentWidget(), &holder);
    EXPECT_TRUE(raw->isVisible());
    EXPECT_FALSE(raw->isWindow());
    EXPECT_EQ(BoundsOf(form.get()), (Bounds{7, 9, 120, 40}));
    // The handle is the widget's address while the form is attached and 0 otherwise, so a host can
    // cast it back to a QWidget.
    EXPECT_EQ(form->GetHandle(), reinterpret_cast<WinHandle>(raw));

    // These bounds reach beyond the holder's 300 x 200 and are still taken as given, without
    // clipping.
    form->SetBounds(10, 20, 300, 400);
    EXPECT_EQ(BoundsOf(form.get()), (Bounds{10, 20, 300, 400}));
    EXPECT_EQ(raw->geometry(), QRect(10, 20, 300, 400));
}

TEST(ExternalForm, DetachAndReattachFollowTheHoldersWindow) {
    TestHolder first, second;
    first.show();
    second.show();
    QWidget* raw = MakeForm();
    auto form = Wrap(raw);
    form->SetHolder(&first);
    form->Attach();
    form->Detach();
    EXPECT_EQ(raw->parentWidget(), nullptr);
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(form->GetHandle(), 0);

    // The panel moved: a new holder, a new attachment.
    form->SetHolder(&second);
    // Setting a new holder releases the reference on the one before, so the count falls back to 0.
    EXPECT_EQ(first.refs, 0u);
    form->Attach();
    EXPECT_EQ(raw->parentWidget(), &second);
    EXPECT_TRUE(raw->isVisible());

    // A nil holder detaches at once.
    form->SetHolder(nullptr);
    EXPECT_EQ(raw->parentWidget(), nullptr);
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(form->GetHandle(), 0);
    EXPECT_EQ(second.refs, 0u);
}

TEST(ExternalForm, AHolderWithoutAWindowGetsNoStrayWindow) {
    TestHolder holder;
    // The holder exists but has no window to offer. Attach must then do nothing, since showing the
    // form without a parent would open a separate window.
    holder.windowGone = true;
    QWidget* raw = MakeForm();
    auto form = Wrap(raw);
    form->SetHolder(&holder);
    form->Attach();
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(raw->parentWidget(), nullptr);
}

TEST(ExternalForm, FocusOnlyWhenTheFormCanTakeIt) {
    TestHolder holder;
    holder.show();
    holder.activateWindow();
    // In Qt a widget has the focus only inside the active window, so without this wait the checks
    // below could fail for reasons that have nothing to do with the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&holder));
    QWidget* raw = MakeForm();
    auto* edit = raw->findChild<QLineEdit*>("edit");
    auto form = Wrap(raw);
    form->SetHolder(&holder);

    form->SetFocus();  // not attached: hidden
    EXPECT_FALSE(edit->hasFocus());
    form->Attach();
    // Now attached and visible but disabled, so this step tests the enabled state on its own.
    raw->setEnabled(false);
    form->SetFocus();
    EXPECT_FALSE(edit->hasFocus());
    raw->setEnabled(true);
    form->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(ExternalForm, HideAndShowAndTheEndOfTheObject) {
    TestHolder holder;
    holder.show();
    // A QPointer turns null when its widget is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QWidget> raw = MakeForm();
    auto form = Wrap(raw);
    form->SetHolder(&holder);
    form->Attach();
    form->Hide();
    EXPECT_FALSE(raw->isVisible());
    form->Show();
    EXPECT_TRUE(raw->isVisible());
    // The object's end takes the form along, without calling the holder.
    const std::uint32_t refs = holder.refs;
    form.reset();
    EXPECT_TRUE(raw.isNull());
    EXPECT_EQ(holder.refs, refs);
}

TEST(ExternalForm, WithoutAFormOnlyTheTolerantEntriesAreSafe) {
    TestHolder holder;
    // A wrapper around no widget answers an empty caption, not a null pointer, and lets a holder
    // be set and taken away again. Attach, Show and the bounds calls are left out on purpose.
    auto form = Wrap(nullptr);
    EXPECT_STREQ(form->GetCaption(), "");
    form->SetHolder(&holder);
    form->SetHolder(nullptr);
    form->Detach();
    EXPECT_EQ(form->GetHandle(), 0);
}

// A derived form replaces the bounds handling; the interface entry reaches it.
class FillingForm : public TExternalForm<> {
public:
    using TExternalForm::TExternalForm;
    // Ignores the place it is given and fills from the corner: (10, 20, 300, 400) ends as (0, 0,
    // 300, 400).
    void SetBounds(std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
        core_.SetBounds(0, 0, width, height);
    }
};

TEST(ExternalForm, SetBoundsIsTheEntryADerivedFormReplaces) {
    QWidget* raw = MakeForm();
    ComPtr<IExternalForm> form(new FillingForm(raw));
    form->SetBounds(10, 20, 300, 400);
    EXPECT_EQ(raw->geometry(), QRect(0, 0, 300, 400));
}

}  // namespace
}  // namespace qev
