// Reads arbitrary text as a resource file, runs the update passes over what it read, writes it
// out, and checks that what was written reads back to the same text. The first byte picks how
// the error questions are answered, so both going on and cancelling are explored.
#include <algorithm>
#include <cstddef>
#include <vector>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/resources/RCSFile.h"
#include "host/resources/ResourceRegistry.h"
#include "host/resources/ResourceStore.h"
#include "host/resources/ProcessLauncherTree.h"
#include "host/resources/ServerResource.h"
#include "host/tokenizer/FileTokenizer.h"
#include "rtl/Prompt.h"

namespace {

class Answers final : public qev::PromptService {
public:
    explicit Answers(std::uint8_t policy) : policy_(policy) {}
    int MessageBoxEx(const std::string&, const std::string&, qev::TMsgDlgType, unsigned) override {
        // Never waits: always No, or Yes at the n-th question.
        return ++asked_ == policy_ ? qev::mrYes : qev::mrNo;
    }

private:
    int policy_;
    int asked_ = 0;
};

// Every ID of the resources and their children, depth first.
void CollectIds(const std::vector<qev::TServerResource*>& resources, std::vector<std::string>& ids);
void CollectIds(const qev::TServerResource& r, std::vector<std::string>& ids) {
    ids.push_back(r.ID());
    for (int i = 0; i < r.GetChildCount(); ++i)
        if (const qev::TServerResource* child = r.GetChild(i)) CollectIds(*child, ids);
}
void CollectIds(const std::vector<qev::TServerResource*>& resources,
                std::vector<std::string>& ids) {
    for (const qev::TServerResource* r : resources)
        if (r) CollectIds(*r, ids);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Answers answers(data[0] % 8);
    qev::SetPromptService(&answers);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        qev::ResourceStore store;
        qev::TRCSFile file(store.Registry(), "F.RCS");
        file.LoadFrom(qev::TokenizerInput::FromText("F.RCS", text), data[0] & 8);
        const std::string written = qev::TRCSFile::Format(file.Resources);

        // Nesting beyond what the reader takes can come from tree copies; it is refused on reading.
        int depth = 0, indent = 0;
        bool lineStart = true;
        for (char c : written) {
            if (c == '\n')
                lineStart = true, indent = 0;
            else if (lineStart && c == ' ')
                depth = std::max(depth, ++indent / 4);
            else
                lineStart = false;
        }
        if (depth >= qev::kMaxResourceDepth - 1) {
            qev::SetPromptService(nullptr);
            return 0;
        }

        qev::ResourceRegistry again;
        qev::TRCSFile reread(again, "F.RCS");
        Answers no(0);
        if (!reread.LoadFrom(qev::TokenizerInput::FromText("F.RCS", written), data[0] & 8, &no))
            __builtin_trap();
        if (qev::TRCSFile::Format(reread.Resources) != written) __builtin_trap();
        // Every ID survives a save and a restart unchanged.
        std::vector<std::string> before, after;
        CollectIds(file.Resources, before);
        CollectIds(reread.Resources, after);
        if (before != after) __builtin_trap();

        store.RunUpdatePasses();
        std::vector<std::string> ids;
        for (qev::TServerResource* r : store.Registry().InRegistryOrder()) ids.push_back(r->ID());
        // Reverting frees records: look each resource up again.
        for (const std::string& id : ids)
            if (qev::TServerResource* r = store.Registry().FindResource(id)) r->RevertUpdates();
        (void)qev::TRCSFile::Format(store.UserFileResources());
    }
    qev::SetPromptService(nullptr);
    return 0;
}
