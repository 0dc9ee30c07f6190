// Showing a help topic. Help files are looked up by the dialogs and the bar commands; what shows
// a topic is behind this interface (the program runs the user's configured viewer; tests
// record the requests).
#pragma once

#include <QPoint>

#include <string>

namespace qev {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // A whole topic of the help file.
    virtual void ShowTopic(const std::string& helpFile, int context) = 0;
    // A pop-up topic at a screen position (what's-this help, the fall-back of F1).
    virtual void ShowPopup(const std::string& helpFile, int context, QPoint position) = 0;
};

// The text the user sees when no viewer is configured.
inline constexpr const char* kNoHelpViewerText = "No help viewer is configured.";

}  // namespace qev
