// A process an install file declares for its server, with its parameters.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/RT_ClientServerInterface.h"

namespace qev {

class TServerRecord;

class TServerProcessParameter {
public:
    TServerProcessParameter(bool multiChoice, bool isArray)
        : multiChoice_(multiChoice), isArray_(isArray) {}

    [[nodiscard]] bool MultiChoice() const { return multiChoice_; }
    [[nodiscard]] bool IsArray() const { return isArray_; }
    // Only a multi-choice parameter has choices.
    [[nodiscard]] const std::vector<std::string>& Choices() const { return choices_; }
    void AddChoice(std::string choice);
    // Ignoring case.
    [[nodiscard]] bool HasChoice(std::string_view choice) const;

private:
    bool multiChoice_;
    bool isArray_;
    std::vector<std::string> choices_;
};

// Read-only to servers through IServerProcess; the record owns it and it lives as long as the
// record. Not reference counted.
class TServerProcess final : public TInterfacedObjectNoRef<IServerProcess> {
public:
    explicit TServerProcess(std::string name = {}) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string LongSummary;
    std::string HelpFileName;
    [[nodiscard]] TServerRecord* Owner() const { return owner_; }
    void SetOwner(TServerRecord* owner) { owner_ = owner; }

    // Appends a parameter (declaration order) and gives its index.
    int AddParameter(std::string name, bool multiChoice, bool isArray);
    // Appends choice to the parameter at index when that one is multi-choice; else nothing.
    void AddChoice(int parameterIndex, std::string choice);
    [[nodiscard]] int ParameterCount() const { return static_cast<int>(parameters_.size()); }
    // nullptr when index is out of range. Valid until the next AddParameter.
    [[nodiscard]] const TServerProcessParameter* Parameter(int index) const;
    [[nodiscard]] const std::string& ParameterName(int index) const;

    // IServerProcess
    const char* GetName() override { return name_.c_str(); }
    const char* GetLongSummary() override { return LongSummary.c_str(); }
    const char* GetLongSummary2() override { return LongSummary.c_str(); }
    const char* GetParameterName(std::int32_t index) override {
        return ParameterName(index).c_str();
    }
    std::int32_t GetParameterCount() override { return ParameterCount(); }

private:
    std::string name_;
    TServerRecord* owner_ = nullptr;
    struct NamedParameter {
        std::string name;
        TServerProcessParameter parameter;
    };
    std::vector<NamedParameter> parameters_;
};

}  // namespace qev
