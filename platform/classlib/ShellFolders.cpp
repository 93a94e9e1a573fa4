// The Windows shell's known folders (SHGetKnownFolderPath) and the executable's folder.
#include "platform/classlib/ShellFolders.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // libstdc++ defines it already
#define NOMINMAX
#endif
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace shell_folders {

std::filesystem::path Known(Folder folder) {
    const KNOWNFOLDERID* id = &FOLDERID_RoamingAppData;
    switch (folder) {
    case Folder::RoamingAppData:
        id = &FOLDERID_RoamingAppData;
        break;
    case Folder::LocalAppData:
        id = &FOLDERID_LocalAppData;
        break;
    case Folder::Public:
        id = &FOLDERID_Public;
        break;
    case Folder::ProgramData:
        id = &FOLDERID_ProgramData;
        break;
    case Folder::Windows:
        id = &FOLDERID_Windows;
        break;
    }
    PWSTR path = nullptr;
    std::filesystem::path found;
    // Wide characters all the way: a profile folder may have any letters in its name.
    if (SUCCEEDED(SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path != nullptr) {
        found = path;
    }
    CoTaskMemFree(path);
    return found;
}

std::filesystem::path ExecutableFolder() {
    // The buffer grows until the whole path fits: a path can be far longer than MAX_PATH.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace shell_folders
