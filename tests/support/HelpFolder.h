// A copy of the fixture Help folder beside a program folder of its own, and the form help
// services over it: forms are named after the module "Forms", the launcher PLNewWindow was
// declared by "QEV.RCS" and every other launcher by no file.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "support/RecordingHelpViewer.h"
#include "rtl/help/HelpServices.h"

namespace qevtest {

class HelpFolder {
public:
    HelpFolder() {
        namespace fs = std::filesystem;
        fs::copy(std::string(QEV_FIXTURES_DIR) + "/help", Program(), fs::copy_options::recursive);
        qev::FormHelpServices s;
        s.env = Environment();
        s.viewer = &viewer;
        s.moduleName = "Forms";
        qev::SetFormHelpServices(s);
    }
    ~HelpFolder() { qev::SetFormHelpServices({}); }

    std::string Program() const { return dir_.path().toStdString(); }
    std::string File(const std::string& name) const { return Program() + "/Help/" + name; }
    qev::HelpEnvironment Environment() const {
        qev::HelpEnvironment env;
        env.programFolder = Program();
        env.launcherFileName = [](const std::string& id) {
            return id == "PLNewWindow" ? std::string("QEV.RCS") : std::string();
        };
        return env;
    }

    RecordingHelpViewer viewer;

private:
    QTemporaryDir dir_;
};

}  // namespace qevtest
