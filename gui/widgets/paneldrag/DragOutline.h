// The hatched outline of where a dragged frame would go. On a desktop without a screen device
// context to invert, the outline is four borderless strip windows painted with a dense
// black-and-white pattern; they take no input, so the pointer's hit tests see through them.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "gui/model/layout/LayoutItems.h"

namespace qev {

class OutlineSink {
public:
    virtual ~OutlineSink() = default;
    // An empty rectangle hides the outline.
    virtual void Show(const TLayoutRect& rect) = 0;
    [[nodiscard]] virtual TLayoutRect Shown() const = 0;
};

class DragOutlineStrips final : public OutlineSink {
public:
    DragOutlineStrips();
    ~DragOutlineStrips() override;
    void Show(const TLayoutRect& rect) override;
    [[nodiscard]] TLayoutRect Shown() const override { return shown_; }
    [[nodiscard]] const QWidget* Strip(int index) const { return strips_[index].get(); }

private:
    std::array<std::unique_ptr<QWidget>, 4> strips_;
    TLayoutRect shown_;
};

}  // namespace qev
