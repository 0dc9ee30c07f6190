// The drag of a split bar: while the left button is held the bar is drawn where it would go,
// kept where both sides of its split node stay large enough; on release the binder takes the
// new split position.
#pragma once

#include <QPoint>
#include <QPointer>

#include "gui/model/binder/BinderTree.h"

class QWidget;

namespace qev {

class TBinderView;

class TFractalTabResizer final {
public:
    // node: the split node whose bar was pressed; verticalBar: moved left and right; press: the
    // press point in the binder.
    TFractalTabResizer(TBinderView& binder, BinderNodeId node, bool verticalBar, QPoint press);
    ~TFractalTabResizer();
    TFractalTabResizer(const TFractalTabResizer&) = delete;
    TFractalTabResizer& operator=(const TFractalTabResizer&) = delete;

    [[nodiscard]] BinderNodeId Node() const { return node_; }
    // Moves the drawn bar with the pointer (binder coordinates).
    void Track(QPoint at);
    // Ends the drag at the release point: the split position asked for (not yet clamped).
    int Finish(QPoint at);

private:
    [[nodiscard]] int Wanted(QPoint at) const;
    void Draw(int split);

    TBinderView& binder_;
    BinderNodeId node_;
    bool vertical_;
    QPoint press_;
    int oldSplit_;
    QPointer<QWidget> bar_;
};

}  // namespace qev
