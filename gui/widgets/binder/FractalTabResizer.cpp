/*
 * Turns pointer movement into a split position and shows it as a thin bar laid over the binder.
 * The tree is only read here: Track draws the position clamped by the tree, while Finish hides the
 * bar and hands the unclamped one back to the caller.
 */
#include "gui/widgets/binder/FractalTabResizer.h"

#include <QWidget>

#include "gui/widgets/binder/BinderView.h"
#include "rtl/draw/Rt_Draw.h"

namespace qev {

TFractalTabResizer::TFractalTabResizer(TBinderView& binder, BinderNodeId node, bool verticalBar,
                                       QPoint press)
    : binder_(binder),
      node_(node),
      vertical_(verticalBar),
      press_(press),
      bar_(new QWidget(&binder)) {
    const TFractalTabNode* n = binder_.Tree().Node(node_);
    oldSplit_ = n ? n->SplitPosition : 0;
    bar_->setObjectName("SplitBarMark");
    bar_->setAutoFillBackground(true);
    QPalette palette = bar_->palette();
    palette.setColor(QPalette::Window, ToQColor(cl3DDkShadow));
    bar_->setPalette(palette);
    Draw(oldSplit_);
    bar_->show();
    bar_->raise();
}

// The bar is a child of the binder and may be deleted with it; the QPointer is then null and the
// delete does nothing.
TFractalTabResizer::~TFractalTabResizer() { delete bar_.data(); }

// Moves relative to the press, so the bar does not jump to the pointer: split 200, pressed at 203
// and now at 250, gives 247.
int TFractalTabResizer::Wanted(QPoint at) const {
    return vertical_ ? oldSplit_ + at.x() - press_.x() : oldSplit_ + at.y() - press_.y();
}

void TFractalTabResizer::Draw(int split) {
    const TFractalTabNode* n = binder_.Tree().Node(node_);
    if (!n || !bar_) return;
    const BinderRect& r = n->Rect;
    // A 4 px bar centred on the split, over the node's whole height or width.
    if (vertical_)
        bar_->setGeometry(r.left + split - 2, r.top, 4, r.Height());
    else
        bar_->setGeometry(r.left, r.top + split - 2, r.Width(), 4);
}

void TFractalTabResizer::Track(QPoint at) { Draw(binder_.Tree().ClampSplit(node_, Wanted(at))); }

int TFractalTabResizer::Finish(QPoint at) {
    if (bar_) bar_->hide();
    return Wanted(at);
}

}  // namespace qev
