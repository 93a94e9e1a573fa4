// The record a player kept with the classic program, taken over once into the roaming folder on Windows.
#include "records/RecordsFile.h"

#include <system_error>

#include "platform/classlib/CStdioFile.h"
#include "platform/classlib/RewritableFile.h"
#include "platform/classlib/System.h"

namespace {

constexpr const char* kFileName = "RecordGame.gms";
// Six lines of at most a line's limit each: more than any records file holds.
constexpr std::size_t kMaxRecordBytes = 6 * (CStdioFile::kMaxLineBytes + 2);

}  // namespace

std::vector<std::filesystem::path> RecordsFile::ClassicPlaces() {
    const std::vector<std::filesystem::path> folders = {L"C:\\WINDOWS", L"C:\\WINNT", L"C:\\Program Files"};
    std::vector<std::filesystem::path> places;
    for (const std::filesystem::path& folder : folders) {
        places.push_back(folder / kFileName);
    }
    // The VirtualStore mirrors a folder's path without its drive: C:\WINDOWS is VirtualStore\WINDOWS.
    const std::filesystem::path local = GetLocalDataFolder();
    if (!local.empty()) {
        for (const std::filesystem::path& folder : folders) {
            places.push_back(local / "VirtualStore" / folder.relative_path() / kFileName);
        }
    }
    return places;
}

bool RecordsFile::TakeOverClassicRecord(const std::string& path, const std::vector<std::filesystem::path>& places) {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target = PathFromUtf8(path);
    std::error_code error;
    // Anything at the game's own path, even what cannot be read as a records file, is the player's
    // and stays: the classic record only fills a place that is empty.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory)) {
        return false;
    }
    for (const std::filesystem::path& place : places) {
        const std::optional<std::string> content = ReadSmallRegularFile(place, kMaxRecordBytes);
        if (!content || content->empty()) {
            continue;
        }
        CreateFolderPath(target.parent_path());
        return CreateFileReplacing(target, *content) != FALSE;
    }
    return false;
}
