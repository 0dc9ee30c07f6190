// The document window's binder: its pop-up menu and the hooks by which a tab dragged out of it
// or into it takes its document along.
#include <QAction>
#include <QMenu>

#include <algorithm>

#include "gui/widgets/binder/BinderView.h"
#include "gui/widgets/docform/DocumentForm.h"
#include "gui/widgets/views/ViewComponent.h"
#include "host/core/ClientGUIManager.h"
#include "host/core/InternalClient.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/ServerAbsence.h"
#include "rtl/abi/ComPtr.h"

namespace qev {

namespace {

// Closing one document and closing all of them send this same process; only the parameter text
// tells them apart.
constexpr const char* kCloseProcess = "Plenorin:CloseObject";

// Runs the workspace server's close process synchronously on text in a buffer of at least
// bufferSize bytes; the reply is not read. Without the server the user reads the refusal.
void RunClose(const std::string& text, std::size_t bufferSize, std::int32_t sizeArgument,
              const char* refusal) {
    // The buffer takes the larger of the two sizes and starts out zeroed, so the copied text is
    // terminated even when it outgrows bufferSize: 300 characters against a bufferSize of 256 give
    // 301 bytes.
    std::vector<char> buffer(std::max(bufferSize, text.size() + 1), '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    IClient* client = GetClient();
    if (!client) return;
    ComPtr<IClient> keep(client);
    // A client that offers no messaging interface is sent nothing, but control still reaches the
    // refusal call below. Only a missing client returns before it.
    if (ComPtr<IClientMessaging> messaging = keep.As<IClientMessaging>())
        messaging->SendMessage(kCloseProcess, buffer.data(), sizeArgument, nullptr);
    SayWhyWorkspaceIsAbsent(refusal);
}

// The object name is the key by which BinderPopup() finds the action again, so a name changed here
// must be changed there too. The menu owns the action.
QAction* AddItem(QMenu& menu, const char* name, const char* caption) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}

}  // namespace

// Builds the tab area and its menu, then wires both to this form. The area knows nothing of
// documents: it reports drags, drops and arriving views through the callbacks set at the end, and
// the form turns them into changes of its document list.
void TDocumentForm::CreateBinder() {
    area_ = new TBinderView(this, setup_.icons);
    binderPopup_ = new QMenu(this);
    binderPopup_->setObjectName("BinderViewPopup");
    QMenu& m = *binderPopup_;
    connect(AddItem(m, "MenuItemClose", "&Close"), &QAction::triggered, this,
            [this] { CloseActiveDocument(); });
    connect(AddItem(m, "MenuItemCloseAll", "C&lose All Documents"), &QAction::triggered, this,
            [this] { CloseAllDocuments(); });
    m.addSeparator();
    connect(AddItem(m, "MenuItemSplitVertical", "Split &Vertical"), &QAction::triggered, this,
            [this] { area_->SplitActivePane(kSideBySide); });
    connect(AddItem(m, "MenuItemSplitHorizontal", "Split &Horizontal"), &QAction::triggered, this,
            [this] { area_->SplitActivePane(kStacked); });
    m.addSeparator();
    connect(AddItem(m, "MenuItemTileTabs", "&Tile All"), &QAction::triggered, this,
            [this] { area_->TileAuto(); });
    connect(AddItem(m, "MenuItemMergeTabs", "&Merge All"), &QAction::triggered, this,
            [this] { area_->MergeAll(); });
    m.addSeparator();
    connect(AddItem(m, "MenuItemNewWindow", "Open In &New Window"), &QAction::triggered, this,
            [this] { OpenInNewWindow(); });
    // aboutToShow fires before the menu appears, so the items are enabled or disabled from the
    // state of the panes at that moment and need no upkeep in between.
    connect(binderPopup_, &QMenu::aboutToShow, this, [this] { BinderPopup(); });
    area_->SetPopupMenu(binderPopup_);
    area_->hide();
    area_->onActiveViewChanged = [this](TBinderView&) { ActiveViewChanged(); };
    area_->onDragOver = [this](TBinderView&, QPoint screen) { return BinderDragOver(screen); };
    area_->onDropOutside = [this](TBinderView&, TViewComponent* view, QPoint screen) {
        BinderDropOutside(view, screen);
    };
    area_->onViewMovedIn = [this](TBinderView&, TBinderView& source, TViewComponent* view) {
        BinderViewMovedIn(source, view);
    };
}

// Items are looked up by object name and used without a null check, so each name here must match
// one given in CreateBinder(). Close and Open In New Window are not touched; their handlers return
// when there is no active document.
void TDocumentForm::BinderPopup() {
    auto item = [this](const char* name) { return binderPopup_->findChild<QAction*>(name); };
    const bool hasPane = area_->Tree().ActivePane() >= 0;
    const int views = static_cast<int>(area_->Views().size());
    // A split moves a tab into a second pane, so the active pane needs at least two. With one pane
    // of three tabs both splits and Tile All are enabled, while Merge All is not, as there is no
    // second pane to merge.
    item("MenuItemSplitVertical")->setEnabled(hasPane && area_->ActivePaneTabCount() > 1);
    item("MenuItemSplitHorizontal")->setEnabled(hasPane && area_->ActivePaneTabCount() > 1);
    item("MenuItemMergeTabs")->setEnabled(hasPane && area_->PaneCount() > 1);
    item("MenuItemTileTabs")->setEnabled(hasPane && views > 1);
    item("MenuItemCloseAll")->setEnabled(hasPane && views > 0);
}

void TDocumentForm::CloseActiveDocument() {
    IServerDocument* document = GetActiveDocument();
    if (!document) return;
    // A document without a file name is sent with an empty Document1 value rather than passing a
    // null pointer to the string.
    const char* file = document->GetFileName();
    RunClose(std::string("ObjectKind=DocumentList|Document1=") + (file ? file : ""), 256, 255,
             "The document cannot be closed");
}

// The update bracket is opened and closed even when the list is empty, so the two calls stay
// paired on every normal path.
void TDocumentForm::CloseAllDocuments() {
    BeginDocumentsUpdate();
    if (!documents_.empty()) {
        const std::string text = DocumentListParameters();
        // Unlike the single close, the length follows the list, and the announced size counts the
        // terminator: 700 characters give a buffer and a size of 701.
        RunClose(text, text.size() + 1, static_cast<std::int32_t>(text.size() + 1),
                 "The documents cannot be closed");
    }
    EndDocumentsUpdate();
}

void TDocumentForm::OpenInNewWindow() {
    IServerDocument* document = GetActiveDocument();
    IClientGUIManager* gui = GetClientGUIManager();
    // Both are checked before the document leaves this window, so if either is missing nothing
    // changes.
    if (!document || !gui) return;
    RemoveDocument(document);
    TDocumentForm* form = gui->CreateDocumentForm();
    if (!form) return;
    gui->ShowDocumentForm(form);
    form->AddDocument(document);
}

// Answers whether a drop at this screen point would be taken. BinderDropOutside() repeats the same
// lookup at the drop, so the two must keep the same rules or the drag feedback would promise
// something else.
bool TDocumentForm::BinderDragOver(QPoint screen) {
    IClientGUIManager* gui = GetClientGUIManager();
    if (!gui) return false;
    bool accepts = true;
    TDocumentForm* form = gui->DocumentFormAtPoint(screen.x(), screen.y(), accepts);
    // Nothing of ours under the point: a new window opens there.
    if (!form) return true;
    if (form == this) return false;
    // The window under the cursor comes to the front even if it then refuses the drop, so the user
    // sees what is being pointed at.
    form->raise();
    return accepts;
}

void TDocumentForm::BinderDropOutside(TViewComponent* view, QPoint screen) {
    IClientGUIManager* gui = GetClientGUIManager();
    IServerDocument* document = view ? view->OwnerDocument() : nullptr;
    if (!gui || !document || !HasDocument(document)) return;
    bool accepts = true;
    TDocumentForm* target = gui->DocumentFormAtPoint(screen.x(), screen.y(), accepts);
    // A drop on this same window, or on one that refuses it, ends here with the document still in
    // place.
    if (target == this || (target && !accepts)) return;
    // Every editor view of the document leaves with it.
    RemoveDocument(document);
    if (!target) {
        target = gui->CreateDocumentForm();
        if (!target) return;
        if (TToolsLayout* layout = target->ToolsLayout()) {
            TFormLayout& p = layout->Placement;
            // Width and height are taken before the edges are overwritten. A placement of 100 to
            // 900 by 50 to 650 dropped at (300, 200) becomes 300 to 1100 by 200 to 800. This has
            // to precede ShowDocumentForm() for the window to open at the drop point.
            const int w = p.FormNormalRight - p.FormNormalLeft,
                      h = p.FormNormalBottom - p.FormNormalTop;
            p.FormNormalLeft = screen.x();
            p.FormNormalTop = screen.y();
            p.FormNormalRight = screen.x() + w;
            p.FormNormalBottom = screen.y() + h;
        }
        gui->ShowDocumentForm(target);
    }
    target->AddDocument(document);
    UpdateStartPageVisibility();
}

// Runs in the receiving window when a view has been moved in from another binder. The document's
// entry goes from the source form's list to this one, so the list of each form keeps matching the
// views it shows.
void TDocumentForm::BinderViewMovedIn(TBinderView& source, TViewComponent* view) {
    IServerDocument* document = view ? view->OwnerDocument() : nullptr;
    if (!document) return;
    auto* from = qobject_cast<TDocumentForm*>(source.window());
    if (from && from != this) {
        // The document's other editor views follow the one dragged.
        for (TViewComponent* other : source.Views())
            if (other->OwnerDocument() == document) {
                source.RemoveView(other);
                area_->AddView(other, false, false);
            }
        // Only the list entry is erased here, since the views have already changed binders and
        // must not be taken away again.
        auto it = std::find(from->documents_.begin(), from->documents_.end(), document);
        if (it != from->documents_.end()) from->documents_.erase(it);
        from->UpdateStartPageVisibility();
    }
    // The document may already be listed, for instance when the view came from a binder in this
    // same window; the check keeps it from being entered twice.
    if (!HasDocument(document)) documents_.push_back(document);
    UpdateStartPageVisibility();
}

}  // namespace qev
