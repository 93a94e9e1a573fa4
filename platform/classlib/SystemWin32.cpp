// The system's folders and files on Windows: the shell's application data folders, the executable's folder.
#include "platform/classlib/System.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/classlib/ShellFolders.h"

namespace {

using shell_folders::Folder;

// The roaming and local folders set by RedirectApplicationDataFolders; an empty member means the
// shell's known folder is used for that one instead.
struct RedirectedFolders {
    std::filesystem::path roaming;
    std::filesystem::path local;
};

// A function-local static, built on first use: the one instance read by GetUserDataFolder and
// GetLocalDataFolder and replaced as a whole by RedirectApplicationDataFolders.
RedirectedFolders& Redirected() {
    static RedirectedFolders folders;
    return folders;
}

// An empty path never matches. equivalent compares the file system objects, not the spelling. Its
// error_code overload gives false for a folder that does not exist instead of throwing.
bool SameFolder(const std::filesystem::path& left, const std::filesystem::path& right) {
    if (left.empty() || right.empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::equivalent(left, right, error);
}

}  // namespace

std::filesystem::path GetUserDataFolder() {
    const std::filesystem::path& redirected = Redirected().roaming;
    return redirected.empty() ? shell_folders::Known(Folder::RoamingAppData) : redirected;
}

std::filesystem::path GetUserConfigFolder() {
    // Settings and data share the roaming folder, redirection included.
    return GetUserDataFolder();
}

std::filesystem::path GetLocalDataFolder() {
    const std::filesystem::path& redirected = Redirected().local;
    return redirected.empty() ? shell_folders::Known(Folder::LocalAppData) : redirected;
}

void RedirectApplicationDataFolders(const std::filesystem::path& roaming, const std::filesystem::path& local) {
    // Both folders are replaced together: passing an empty path for one puts that one back on the
    // shell's folder.
    Redirected() = RedirectedFolders{roaming, local};
}

std::filesystem::path GetExecutableFolder() {
    return shell_folders::ExecutableFolder();
}

bool IsSharedFolder(const std::filesystem::path& folder) {
    // The folders every user of the machine may write to, and the root of a drive.
    if (folder.empty() || folder == folder.root_path()) {
        return true;
    }
    // The shared places are the Public and ProgramData folders and Temp under the Windows folder.
    const std::array shared = {shell_folders::Known(Folder::Public), shell_folders::Known(Folder::ProgramData),
                               shell_folders::Known(Folder::Windows) / "Temp"};
    return std::any_of(shared.begin(), shared.end(),
                       [&folder](const std::filesystem::path& place) { return SameFolder(folder, place); });
}

std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& file, std::size_t limit) {
    // Looked at before reading: a pipe, a device such as NUL or a folder is no settings file, and
    // counts as missing.
    const int descriptor = _wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        _close(descriptor);
        return std::nullopt;
    }
    std::string content(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        // _read takes an unsigned count, so each call asks for at most 1 MiB. For example, a 3 MiB
        // limit on a larger file takes three reads.
        const unsigned wanted = static_cast<unsigned>(std::min<std::size_t>(limit - filled, 1u << 20));
        const int got = _read(descriptor, content.data() + filled, wanted);
        // Zero is the end of the file and negative an error. Either one ends the loop, keeping the
        // bytes read so far.
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    _close(descriptor);
    content.resize(filled);
    return content;
}
