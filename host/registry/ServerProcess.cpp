/*
 * Builds a process's parameter list in declaration order and reads it back by index. AddParameter
 * returns the index that AddChoice then takes. A bad index, or a choice for a parameter that is
 * not multi-choice, is ignored without a report.
 */
#include "host/registry/ServerProcess.h"

#include <algorithm>

#include "rtl/Rt_Util.h"

namespace qev {

void TServerProcessParameter::AddChoice(std::string choice) {
    if (!multiChoice_) return;
    // Choices come in small lists; room for two spares the first regrowth.
    if (choices_.empty()) choices_.reserve(2);
    // Duplicates are kept, in the order added.
    choices_.push_back(std::move(choice));
}

bool TServerProcessParameter::HasChoice(std::string_view choice) const {
    return std::any_of(choices_.begin(), choices_.end(),
                       [&](const std::string& c) { return SameTextNoCase(c, choice); });
}

int TServerProcess::AddParameter(std::string name, bool multiChoice, bool isArray) {
    if (parameters_.empty()) parameters_.reserve(2);
    parameters_.push_back({std::move(name), TServerProcessParameter(multiChoice, isArray)});
    return static_cast<int>(parameters_.size()) - 1;
}

void TServerProcess::AddChoice(int parameterIndex, std::string choice) {
    if (parameterIndex < 0 || parameterIndex >= ParameterCount()) return;
    parameters_[parameterIndex].parameter.AddChoice(std::move(choice));
}

const TServerProcessParameter* TServerProcess::Parameter(int index) const {
    return index >= 0 && index < ParameterCount() ? &parameters_[index].parameter : nullptr;
}

const std::string& TServerProcess::ParameterName(int index) const {
    // A bad index still needs something to refer to after the return; GetParameterName passes on
    // this string's c_str().
    static const std::string empty;
    return index >= 0 && index < ParameterCount() ? parameters_[index].name : empty;
}

}  // namespace qev
