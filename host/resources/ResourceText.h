// A compact text form of resource trees, for tests and diagnostics, and invariant checks.
//
//   MNFile'&File'(LKRun>PLRun'&Run...',-SP1,MNRecent'Recent'())
//
// A tree is its ID, its caption in quotes when set, its pop-up key in brackets when set, then
// its children in parentheses. A link is its ID, ">" and the launcher ID, then the launcher's
// caption in quotes when the launcher exists ("?" when it does not). A separator is "-" and its
// ID. Quotes inside captions are doubled.
#pragma once

#include <string>

namespace qev {

class ResourceRegistry;
class TServerResource;

std::string TreeText(const TServerResource& resource);

// Empty when the tree is sound; otherwise what is wrong, one finding per line. Checks that
// every child is a registered tree node of the same registry, that no tree contains itself,
// and that each user record in an update list is applied and aimed at that resource.
std::string CheckTreeInvariants(const TServerResource& tree);
// The same over every resource of the registry, plus the registry's own order and index.
std::string CheckRegistryInvariants(const ResourceRegistry& registry);

}  // namespace qev
