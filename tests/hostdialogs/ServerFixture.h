// A registry of three servers with processes, as their install files would declare them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "host/registry/InstalledServers.h"
#include "host/resources/ResourceStore.h"

namespace qevtest {

// Builds registry records in memory for the dialog tests. Add() hands each finished record to the
// registry, which takes ownership, and returns a plain pointer for later changes by the test. That
// pointer must not be deleted.
struct ProcessSpec {
    const char* name;
    const char* summary = "";
    const char* helpFile = "";
};

class ServerFixture {
public:
    qev::TServerRecord* Add(const std::string& name, std::initializer_list<ProcessSpec> processes) {
        auto record = std::make_unique<qev::TServerRecord>();
        record->Name = name;
        record->Description = name + " server";
        for (const ProcessSpec& p : processes) {
            auto process = std::make_unique<qev::TServerProcess>(p.name);
            process->LongSummary = p.summary;
            process->HelpFileName = p.helpFile;
            record->AddProcess(std::move(process));
        }
        return servers.AddServer(std::move(record));
    }

    // Declared before the registry, which receives its address on construction and is destroyed
    // first.
    qev::ResourceStore store;
    qev::TInstalledServers servers{&store, nullptr};
};

}  // namespace qevtest
