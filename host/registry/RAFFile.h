// The resource allocation file (QEV.RAF in the user folder): per installed server the user's
// start-up mode, and per window kind the bars it offers with their types.
//
//   Resource Allocation File - Version 2.0
//
//   Server 'Client'
//        StartupMode 0
//        Editor 'DefaultEditor'
//             AvailableBars
//                  'MNDefaultMenu' Menu
//             End
//   EndServer
#pragma once

#include <string>
#include <vector>

namespace qev {

class TInstalledServers;

// The block of a server that is not installed, as the file held it ("Server" up to its
// "EndServer"). It is written back after the installed servers, so that a server whose install
// file is missing or broken for a while finds the user's bars again once it is back.
struct OtherServerBlock {
    std::string server;
    std::string text;
};

// Applies the file to the registry: only adds bars and sets types and start-up modes. A
// missing file or a file without the header changes nothing; blocks of servers that are not
// installed, and Editor blocks of kinds the server does not have, are skipped. The result is
// false when a file is there but did not load whole (it cannot be read, has no header, a block
// ends the reading, a server block is cut short or a start-up mode is not a number): what was
// not taken would be lost when the file is written again.
// others, when given, receives the whole blocks of servers that are not installed.
bool ReadAllocationFile(TInstalledServers& servers, const std::string& path,
                        std::vector<OtherServerBlock>* others = nullptr);
// Applies the text of a file; the same result.
bool ReadAllocationText(TInstalledServers& servers, const std::string& text,
                        std::vector<OtherServerBlock>* others = nullptr);

// The file text for the registry: every server in registry order, every kind, and every bar
// the kind lists (also those whose trees were not loaded in this run) except those whose IDs
// the file cannot hold (a quote, a leading separator, "End"). Lines end in CR LF. Then the first
// block of each other server that is still not installed, as it was read.
[[nodiscard]] std::string FormatAllocationFile(const TInstalledServers& servers,
                                               const std::vector<OtherServerBlock>& others = {});
// Writes it atomically; false (error says why) when it could not be written, and the old file
// then stays as it was.
[[nodiscard]] bool WriteAllocationFile(const TInstalledServers& servers, const std::string& path,
                                       std::string* error = nullptr,
                                       const std::vector<OtherServerBlock>& others = {});

}  // namespace qev
