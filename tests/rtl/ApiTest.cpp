/*
 * Checks the table of host export names and the lookup behind it. Fixed positions in the table
 * come first, then binding and calling the wrappers in a program that exports none of the names,
 * then single lookups. A missing entry shows as a null pointer or an empty result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rtl/RT_API.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"

namespace {

using namespace qev;

TEST(HostExports, NamesAreDistinctAndInBindingOrder) {
    std::set<std::string> distinct(kClientApiNames.begin(), kClientApiNames.end());
    // A set drops repeats, so a name listed twice makes it smaller than the table.
    EXPECT_EQ(distinct.size(), kClientApiNames.size());
    EXPECT_STREQ(kClientApiNames[0], "ClientApi_GetCurrentUserID");
    // The constant serves as an index: the first group ends just before it, and the later offsets
    // count from it.
    EXPECT_STREQ(kClientApiNames[kUnexportedClientApiNames - 1],
                 "ClientAPI_CheckProcessParameters");
    EXPECT_STREQ(kClientApiNames[kUnexportedClientApiNames], "ClientAPI_GetClientInterface");
    EXPECT_STREQ(kClientApiNames[kUnexportedClientApiNames + 1], "ClientAPI_GetPrefAnimatedPanels");
    EXPECT_STREQ(kClientApiNames[kUnexportedClientApiNames + 10],
                 "ClientAPI_SetPrefAnimatedPanels");
    EXPECT_STREQ(kClientApiNames[kUnexportedClientApiNames + 19], "ClientAPI_GetPrefPopupDelay");
    EXPECT_STREQ(kClientApiNames.back(), "ClientAPI_ConvertFileNameToExeFileName");
}

// This test program exports none of the names, like a host without them.
TEST(HostExports, AHostWithoutExportsGivesEmptyResults) {
    BindClientApi();
    BindClientApi();  // binding again changes nothing
    for (const char* name : kClientApiNames) EXPECT_EQ(GetClientApiEntry(name), nullptr) << name;
    EXPECT_EQ(GetClientApiEntry("NotInTheList"), nullptr);

    // Starting from a non-null value proves that the call writes null.
    IClient* client = reinterpret_cast<IClient*>(1);
    GetClientInterface(&client);
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(ApiExtractWholeFileNameFromPath("C:\\a\\b.txt"), "");
    EXPECT_EQ(ApiFilePathInShort("C:\\a\\b.txt"), "");

    BindClientFromHost();
    EXPECT_EQ(GetClient(), nullptr);
}

TEST(HostExports, LookupsUseTheRunningProgram) {
    ASSERT_NE(GetHostModuleHandle(), nullptr);
    void* entry = reinterpret_cast<void*>(1);
    BindClientApiEntry(entry, "ClientAPI_GetClientInterface");
    EXPECT_EQ(entry, nullptr);
    // A null name counts as not found.
    BindClientApiEntry(entry, nullptr);
    EXPECT_EQ(entry, nullptr);
    // A name the C library exports is found through the same handle.
    BindClientApiEntry(entry, "strlen");
    EXPECT_NE(entry, nullptr);
}

}  // namespace
