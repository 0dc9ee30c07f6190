// A program folder in a temporary directory: System/ with install files and stand-in library
// files, and a user folder, for the registry tests.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/registry/ClientReg.h"
#include "host/registry/InstalledServers.h"
#include "host/resources/ResourceStore.h"
#include "support/ScriptedPrompts.h"

namespace qevtest {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The least QEV.INS and Plenorin.INS a start needs.
inline const char* kMinimalMain =
    "'Veltrana Install File'\n'Client'\nEditorName 'Client'\n"
    "EditorWindowKind 'DefaultEditor' 'Document' 'TXT' 'Default editor window' 'MAINICON'\n"
    "EditorBar 'DefaultEditor' 'MNDefaultMenu' Menu\n";
inline const char* kMinimalSibling =
    "'Veltrana Install File'\n'Plenorin'\nEditorName 'Plenorin'\nEditorExePath 'Plenorin.so'\n";

class ProgramFolder {
public:
    ProgramFolder() {
        system_ = dir_.path().toStdString() + "/bin/System";
        user_ = dir_.path().toStdString() + "/user";
        std::filesystem::create_directories(system_);
        std::filesystem::create_directories(user_);
    }

    const std::string& System() const { return system_; }
    const std::string& User() const { return user_; }
    std::string Root() const { return dir_.path().toStdString(); }
    std::string SystemFile(const std::string& name) const { return system_ + "/" + name; }
    std::string UserFile(const std::string& name) const { return user_ + "/" + name; }

    void Write(const std::string& name, const std::string& text) const {
        WriteText(SystemFile(name), text);
    }
    // A library file: its existence is all the registry checks.
    void Library(const std::string& name) const { Write(name, "not really a library"); }
    void WriteRequired() const {
        Write("QEV.INS", kMinimalMain);
        Write("Plenorin.INS", kMinimalSibling);
        Library("Plenorin.so");
    }

private:
    QTemporaryDir dir_;
    std::string system_, user_;
};

// A registry with its own resources, loaded from a program folder.
struct LoadedRegistry {
    explicit LoadedRegistry(const ProgramFolder& folder)
        : servers(&store, nullptr), loader(servers, folder.System(), folder.User(), nullptr) {}
    qev::ResourceStore store;
    qev::TInstalledServers servers;
    qev::TClientRegistry loader;
};

}  // namespace qevtest
