/*
 * Filters and copies the parameters into a writable zero-filled buffer, then sends the call with
 * the current document view as context. When no client exists the view stays null and the call is
 * still made.
 */
#include "CommandRunner.h"

#include <array>
#include <string>

#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Param.h"
#include "rtl/abi/ComPtr.h"
#include "rtl/TextRules.h"

namespace qev {

void RunProcessCommand(std::string_view process, std::string_view parameters) {
    std::array<char, 1024> buffer{};
    const std::string safe = StripReservedParameters(parameters);
    CopyToBuffer(buffer, safe);

    ComPtr<IServerDocumentView> view;
    if (IClient* client = GetClient()) client->GetCurrentView(view.put());
    const std::string id(process);
    SendClientMessage(id.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()),
                      view.get());
}

}  // namespace qev
