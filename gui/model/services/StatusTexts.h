// The status texts servers set through the window manager: four status panels and the caption
// of each document window, a stack of saved panel texts, and the progress bar that borrows
// panel 1 while it shows. The window's status bar draws from this model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qev {

inline constexpr const char* kIdleStatusText = "Idle state - ready for command";

class TStatusTexts {
public:
    // Panels are numbered 1 to 4; other numbers read as empty and set nothing. While the
    // progress bar shows, text for panel 1 goes to panel 3.
    [[nodiscard]] const std::string& Panel(int number) const;
    void SetPanel(int number, const std::string& text);
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);

    void Reset();  // panels 1-3 empty, panel 4 the idle text
    void Push();   // saves the four panel texts
    void Pop();  // restores (by the panel rules) and drops the texts saved last; nothing when none

    void BeginProgress(const std::string& text);  // panel 1 empty, text in 2, progress shown at 0
    void EndProgress();                           // panel 2 empty, progress hidden and 0
    void StepProgress();                          // progress + 1
    [[nodiscard]] bool ProgressShown() const { return progressShown_; }
    [[nodiscard]] int Progress() const { return progress_; }

    // Raised after any change.
    std::function<void()> onChange;

private:
    void Changed() {
        if (onChange) onChange();
    }
    std::array<std::string, 4> panels_;
    std::string caption_;
    std::vector<std::array<std::string, 4>> saved_;
    bool progressShown_ = false;
    int progress_ = 0;
};

// SetStatusText of the window manager: codes 1-4 set a panel of the active window, -2 its
// caption, -1 resets every window, -3 and -4 push and pop every window's texts, -5, -6 and -7
// begin, end and step the active window's progress; other codes do nothing. text may be
// nullptr (empty). active may be nullptr; all holds every window's texts.
void SetStatusText(std::int32_t code, const char* text, TStatusTexts* active,
                   const std::vector<TStatusTexts*>& all);
// GetStatusText: panel 1-4 or the caption (-2) of the active window; empty otherwise.
[[nodiscard]] std::string GetStatusText(std::int32_t code, const TStatusTexts* active);

}  // namespace qev
