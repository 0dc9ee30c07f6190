/*
 * Shows help by starting the configured program with the help file and context number as its last
 * arguments. Topics and popups both go through Run, which builds the command with CommandFor and
 * hands it to the runner; failures are reported through say_, if one was given.
 */
#include "platform/help/CommandHelpViewer.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qev {

namespace {

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args);
}

}  // namespace

CommandHelpViewer::CommandHelpViewer(std::string command,
                                     std::function<void(const std::string&)> say, Runner run)
    : command_(std::move(command)), say_(std::move(say)), run_(std::move(run)) {
    // An empty Runner selects the real process start; passing one lets a caller intercept it.
    if (!run_) run_ = StartDetached;
}

std::vector<std::string> CommandHelpViewer::CommandFor(const std::string& helpFile,
                                                       int context) const {
    std::vector<std::string> out;
    for (const QString& part : QProcess::splitCommand(QString::fromStdString(command_)))
        out.push_back(part.toStdString());
    // A blank setting must stay empty here, or the help file would end up as the program to run.
    if (out.empty()) return out;
    out.push_back(helpFile);
    out.push_back(std::to_string(context));
    return out;
}

void CommandHelpViewer::Run(const std::string& helpFile, int context) {
    std::vector<std::string> command = CommandFor(helpFile, context);
    if (command.empty()) {
        if (say_) say_(kNoHelpViewerText);
        return;
    }
    const std::string program = command.front();
    command.erase(command.begin());
    if (!run_(program, command) && say_)
        say_("The help viewer " + program + " could not be started.");
}

void CommandHelpViewer::ShowTopic(const std::string& helpFile, int context) {
    Run(helpFile, context);
}

// The position is ignored, so a popup opens just like a topic.
void CommandHelpViewer::ShowPopup(const std::string& helpFile, int context, QPoint) {
    Run(helpFile, context);
}

}  // namespace qev
