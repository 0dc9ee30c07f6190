// A plug-in's mapping form carried by the program's own holder panel: attached when the panel's
// window comes to exist, sized with it, moved with it to another page, focused through it, and
// taken out before the panel goes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "gui/widgets/views/ExternalFormComponent.h"
#include "rtl/abi/ComPtr.h"
#include "vfs/abi/VirtualFileSystem.h"

namespace qev {
namespace {

ComPtr<IVFSMappingForm> FolderForm() {
    void* lib = ::dlopen(QEV_SYSTEM_DIR "/FileSystem_Host.so", RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(lib, nullptr) << ::dlerror();
    auto factory = reinterpret_cast<TVirtualFileSystemMappingFormFactory>(
        ::dlsym(lib, kVirtualFileSystemMappingFormFactoryName));
    ComPtr<IVFSMappingForm> form;
    if (factory) factory(form.put());
    return form;
}

TEST(HostPanelCarriesAMappingForm, AttachSizeMoveFocusAndEnd) {
    ComPtr<IVFSMappingForm> form = FolderForm();
    ASSERT_TRUE(form);
    QWidget first, second;
    for (QWidget* page : {&first, &second}) {
        page->resize(400, 300);
        new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
    }
    auto* panel = new TExternalFormComponent(&first);
    first.layout()->addWidget(panel);
    panel->SetExternalForm(form.get());
    EXPECT_EQ(panel->windowTitle().toStdString(), "NativeMappingForm");
    EXPECT_EQ(form->GetHandle(), 0);

    panel->show();
    first.show();
    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    auto* widget = reinterpret_cast<QWidget*>(form->GetHandle());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), panel);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->geometry(), QRect(QPoint(0, 0), panel->size()));
    first.resize(520, 240);
    QApplication::processEvents();
    EXPECT_EQ(widget->geometry(), QRect(QPoint(0, 0), panel->size()));
    EXPECT_EQ(panel->width(), 520);

    panel->FocusComponent();
    EXPECT_EQ(QApplication::focusWidget(), widget->findChild<QLineEdit*>("ebLocation"));

    // Moved to another page: detached from the old window, attached to the new one.
    second.layout()->addWidget(panel);
    panel->show();
    second.show();
    QApplication::processEvents();
    EXPECT_EQ(reinterpret_cast<QWidget*>(form->GetHandle()), widget);
    EXPECT_EQ(widget->parentWidget(), panel);
    EXPECT_TRUE(widget->isVisible());

    // The panel's end takes the form out; the form lives on while its last holder keeps it.
    QPointer<QWidget> alive = widget;
    delete panel;
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(alive->parentWidget(), nullptr);
    EXPECT_FALSE(alive->isVisible());
    EXPECT_EQ(form->GetHandle(), 0);
    form.reset();
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace qev
