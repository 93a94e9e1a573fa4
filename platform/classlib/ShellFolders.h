// The Windows shell's folders and the executable's path, in standard types only: the files that
// include it also see base's types, which <windows.h> would clash with.
#pragma once

#include <filesystem>

namespace shell_folders {

enum class Folder { RoamingAppData, LocalAppData, Public, ProgramData, Windows };

// The folder as the shell names it (empty when it cannot), without making it.
std::filesystem::path Known(Folder folder);
// The folder holding the running executable; empty when it cannot be found.
std::filesystem::path ExecutableFolder();

}  // namespace shell_folders
