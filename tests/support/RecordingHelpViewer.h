// A help viewer that records what it is asked to show.
#pragma once

#include <QPoint>

#include <string>
#include <vector>

#include "rtl/help/HelpViewer.h"

namespace qevtest {

// The defaulted comparison covers every field, so a test can compare whole requests.
struct HelpRequest {
    bool popup = false;
    std::string file;
    int context = 0;
    QPoint position;
    bool operator==(const HelpRequest&) const = default;
};

class RecordingHelpViewer final : public qev::HelpViewer {
public:
    void ShowTopic(const std::string& file, int context) override {
        // A topic has no position, so the default point is stored.
        requests.push_back({false, file, context, {}});
    }
    void ShowPopup(const std::string& file, int context, QPoint position) override {
        requests.push_back({true, file, context, position});
    }
    // Kept in call order and never cleared by the viewer itself.
    std::vector<HelpRequest> requests;
};

}  // namespace qevtest
