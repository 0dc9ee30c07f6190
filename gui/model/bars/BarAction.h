// The command behind bar items: its texts, image and states, which every item linked to it
// shows. The window's command actions derive from it and fill Update and Execute.
#pragma once

#include <QObject>
#include <QString>

namespace qev::bars {

class BarAction : public QObject {
    Q_OBJECT
public:
    explicit BarAction(QObject* owner = nullptr) : QObject(owner) {}

    [[nodiscard]] const QString& Caption() const { return caption_; }
    [[nodiscard]] const QString& Hint() const { return hint_; }
    [[nodiscard]] const QString& Category() const { return category_; }
    [[nodiscard]] int ImageIndex() const { return imageIndex_; }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    [[nodiscard]] bool Checked() const { return checked_; }
    [[nodiscard]] bool Visible() const { return visible_; }
    // Windows virtual-key code and shift mask (1 Shift, 2 Alt, 4 Ctrl); key -1 for none. Shown
    // beside the caption only: keys reach commands through the host's own lookup.
    [[nodiscard]] int ShortcutKey() const { return shortcutKey_; }
    [[nodiscard]] int ShortcutShift() const { return shortcutShift_; }

    void SetCaption(const QString& v) { Set(caption_, v); }
    void SetHint(const QString& v) { Set(hint_, v); }
    void SetCategory(const QString& v) { Set(category_, v); }
    void SetImageIndex(int v) { Set(imageIndex_, v); }
    void SetEnabled(bool v) { Set(enabled_, v); }
    void SetChecked(bool v) { Set(checked_, v); }
    void SetVisible(bool v) { Set(visible_, v); }
    void SetShortcut(int key, int shift) {
        if (key == shortcutKey_ && shift == shortcutShift_) return;
        shortcutKey_ = key;
        shortcutShift_ = shift;
        emit Changed();
    }

    // Runs the command. true when it ran.
    virtual bool Execute() { return false; }
    // Refreshes the states from the command (the periodic item-state refresh).
    virtual void Update() {}

signals:
    void Changed();

private:
    template <class T>
    void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        emit Changed();
    }

    QString caption_, hint_, category_;
    int imageIndex_ = -1;
    bool enabled_ = true, checked_ = false, visible_ = true;
    int shortcutKey_ = -1, shortcutShift_ = 0;
};

}  // namespace qev::bars
