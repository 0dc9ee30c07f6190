// Fakes and helpers shared by the resource tests.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/resources/LauncherServices.h"
#include "host/resources/ResourceStore.h"
#include "support/TestSupport.h"

namespace qevtest {

// Records what launchers send and answers state queries for the servers marked running.
class FakeLauncherServices final : public qev::LauncherServices {
public:
    // One call to SendMessage. The texts are copied, so they stay valid after the caller reuses
    // its buffers; the view is kept as a bare pointer, without taking a reference.
    struct Sent {
        std::string process;
        std::string parameters;
        std::int32_t size;
        qev::IInterface* view;
    };
    std::vector<Sent> sent;
    std::vector<std::string> stateQueries;
    // Consulted by IsServerRunning alone, with names compared exactly. GetProcessState answers for
    // whichever process is asked about.
    std::set<std::string> running;
    // What GetProcessState answers.
    qev::Bool32 enabled = qev::kTrue32, checked = 0, visible = qev::kTrue32;
    std::string answerParameters, caption, image;
    qev::IInterface* currentView = nullptr;

    void SendMessage(const char* process, char* parameters, std::int32_t size,
                     qev::IInterface* view) override {
        // Both texts are read up to their NUL and must not be null. The size is stored as passed
        // and not checked against the length of the parameters.
        sent.push_back({process, parameters, size, view});
    }
    bool GetProcessState(const char* process, char* parameters, qev::IInterface*, qev::Bool32* e,
                         qev::Bool32* c, qev::Bool32* v, char* cap, char* img) override {
        stateQueries.push_back(process);
        // The parameters are input and output: the caller's text is overwritten here. strncpy
        // fills the unused rest with zeros, so all three buffers need room for at least 1023
        // bytes.
        std::strncpy(parameters, answerParameters.c_str(), 1023);
        std::strncpy(cap, caption.c_str(), 1023);
        std::strncpy(img, image.c_str(), 1023);
        *e = enabled;
        *c = checked;
        *v = visible;
        return true;
    }
    bool IsServerRunning(std::string_view name) override {
        return running.count(std::string(name)) > 0;
    }
    qev::IInterface* CurrentView() override { return currentView; }
    std::string ProcessSummary(std::string_view) override { return {}; }
    std::string StripButtonsFolder(std::string_view image) override { return std::string(image); }
};

inline std::string RcsFixture(const std::string& name) { return Fixture("rcs/" + name); }

}  // namespace qevtest
