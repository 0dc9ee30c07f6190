// The host's about box, with the texts of the host's own server record.
#pragma once

#include <functional>
#include <string>

#include "rtl/dialogs/Rt_forms.h"

class QLabel;
class QPushButton;

namespace qev {

// The texts of the record "Client".
struct AboutTexts {
    std::string description;
    std::string version;
    std::string copyright;
    std::string aboutInfo;
};

class TAboutBox final : public TServerDialog {
    Q_OBJECT
public:
    // systemInfo: runs the servers dialog over the box; empty: the button does nothing.
    TAboutBox(const AboutTexts& texts, std::function<void(QWidget* owner)> systemInfo,
              QWidget* owner = nullptr);

    [[nodiscard]] QLabel* NameString() const { return name_; }
    [[nodiscard]] QLabel* Copyright() const { return copyright_; }
    [[nodiscard]] QLabel* Warning() const { return warning_; }
    [[nodiscard]] QPushButton* SystemInfoButton() const { return systemInfo_; }
    [[nodiscard]] QPushButton* OK() const { return ok_; }

private:
    QLabel* name_;
    QLabel* copyright_;
    QLabel* warning_;
    QPushButton* systemInfo_;
    QPushButton* ok_;
};

// Creates the box without an owner, shows it modally and frees it. run: runs the box (tests);
// empty: the program's modal runner.
void ShowAboutBox(const AboutTexts& texts, std::function<void(QWidget* owner)> systemInfo,
                  const std::function<void(TAboutBox&)>& run = {});

}  // namespace qev
