/*
 * Keeps the status texts of a window and maps numeric status codes onto them. SetStatusText sends
 * panel, caption and progress codes to the active window, but reset, push and pop to every window
 * in the list. Each change ends in Changed, which lets the listener redraw from the model.
 */
#include "gui/model/services/StatusTexts.h"

#include "rtl/abi/ClientServerInterface.h"

namespace qev {

// The static string lets an invalid number return a reference that stays valid after the call.
const std::string& TStatusTexts::Panel(int number) const {
    static const std::string empty;
    return number >= 1 && number <= 4 ? panels_[number - 1] : empty;
}

void TStatusTexts::SetPanel(int number, const std::string& text) {
    if (number < 1 || number > 4) return;
    if (number == 1 && progressShown_) number = 3;
    panels_[number - 1] = text;
    Changed();
}

void TStatusTexts::SetCaption(const std::string& text) {
    caption_ = text;
    Changed();
}

// Leaves the caption, the saved stack and the progress state as they are.
void TStatusTexts::Reset() {
    panels_ = {"", "", "", kIdleStatusText};
    Changed();
}

void TStatusTexts::Push() { saved_.push_back(panels_); }

void TStatusTexts::Pop() {
    if (saved_.empty()) return;
    // Copied, because pop_back destroys the stored entry.
    const std::array<std::string, 4> texts = saved_.back();
    saved_.pop_back();
    // Raises onChange four times. While progress shows, saved text 1 goes to panel 3 and is then
    // replaced by saved text 3.
    for (int i = 0; i < 4; ++i) SetPanel(i + 1, texts[i]);
}

// Writes the array directly rather than through SetPanel, so onChange is raised once, with the
// whole state in place.
void TStatusTexts::BeginProgress(const std::string& text) {
    panels_[0].clear();
    panels_[1] = text;
    progressShown_ = true;
    progress_ = 0;
    Changed();
}

void TStatusTexts::EndProgress() {
    panels_[1].clear();
    progressShown_ = false;
    progress_ = 0;
    Changed();
}

void TStatusTexts::StepProgress() {
    ++progress_;
    Changed();
}

void SetStatusText(std::int32_t code, const char* text, TStatusTexts* active,
                   const std::vector<TStatusTexts*>& all) {
    // A std::string must not be built from a null pointer.
    const std::string t = text ? text : "";
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
            if (active) active->SetPanel(code, t);
            break;
        case kStatusCaption:
            if (active) active->SetCaption(t);
            break;
        case kStatusReset:
            for (TStatusTexts* w : all) w->Reset();
            break;
        case kStatusPush:
            for (TStatusTexts* w : all) w->Push();
            break;
        case kStatusPop:
            for (TStatusTexts* w : all) w->Pop();
            break;
        case kStatusBeginProgress:
            if (active) active->BeginProgress(t);
            break;
        case kStatusEndProgress:
            if (active) active->EndProgress();
            break;
        case kStatusStepProgress:
            if (active) active->StepProgress();
            break;
        default: break;
    }
}

std::string GetStatusText(std::int32_t code, const TStatusTexts* active) {
    if (!active) return {};
    if (code == kStatusCaption) return active->Caption();
    // Codes outside 1 to 4, such as -1, come back empty from Panel.
    return active->Panel(code);
}

}  // namespace qev
