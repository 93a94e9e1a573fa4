// The records file: six lines of code page 1251 text, each written as its own line with CR LF.
#include "records/RecordsFile.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "records/NumberRule.h"
#include "platform/classlib/RewritableFile.h"
#include "platform/classlib/System.h"

namespace {

constexpr const char* kFileName = "RecordGame.gms";

// A folder that cannot be found gives no path at all, rather than one relative to wherever the
// program happens to run.
std::string PathIn(const std::filesystem::path& folder) {
    return folder.empty() ? std::string() : (folder / kFileName).string();
}

}  // namespace

std::array<std::string, 3> RecordsFile::CandidatePaths() {
    const std::filesystem::path dataFolder = GetUserDataFolder();
    const std::filesystem::path currentFolder = GetCurrentFolder();
    return {
        dataFolder.empty() ? std::string() : PathIn(dataFolder / "pyatnashki"),
        PathIn(GetExecutableFolder()),
        // A shared folder such as /tmp is no place for the user's record: anyone could plant a file there.
        IsSharedFolder(currentFolder) ? std::string() : PathIn(currentFolder),
    };
}

StoredRecord RecordsFile::Read(CStdioFile& file) {
    Lines lines;
    StoredRecord record;
    for (CString& line : lines) {
        file.ReadString(line);
        record.text += line;
    }
    record.holder = lines[0];
    const std::optional<int> time = LeadingNumber(lines[2]);
    const std::optional<int> moves = LeadingNumber(lines[4]);
    // The game never writes a negative count, and no win could beat one: such a file holds no record.
    const bool readable = time && moves && *time >= 0 && *moves >= 0;
    record.time = readable ? *time : kNoRecord;
    record.moves = readable ? *moves : kNoRecord;
    return record;
}

RecordsFile::Lines RecordsFile::NewFileLines() {
    return {CString("????? "), CString(" за "), CString("?? "), CString("секунд "), CString("?? "), CString("ходов ")};
}

RecordsFile::Lines RecordsFile::RecordLines(const CString& holder, int time, int moves) {
    CString timeLine;
    timeLine.Format("%d ", time);
    CString movesLine;
    movesLine.Format("%d ", moves);
    return {holder, CString(" за "), timeLine, CString("секунд "), movesLine, CString("ходов ")};
}

std::string RecordsFile::Bytes(const Lines& lines) {
    // Text mode: every line end is CR LF, and the sixth line ends the file without one. A line
    // ends at a NUL byte, as a C string does.
    std::string bytes;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index].Bytes();
        for (const char character : std::string_view(line.c_str())) {
            bytes += character == '\n' ? std::string_view("\r\n") : std::string_view(&character, 1);
        }
        if (index + 1 < lines.size()) {
            bytes += "\r\n";
        }
    }
    return bytes;
}

bool RecordsFile::Create(const std::string& path, const Lines& lines) {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target(path);
    CreateFolderPath(target.parent_path());
    return CreateFileReplacing(target, Bytes(lines)) != FALSE;
}

CString RecordsFile::SaveFailureMessage(const std::string& path, int error) {
    const char* reason = nullptr;
    switch (error) {
    case ENOSPC:
        reason = "на диске не осталось места";
        break;
    case EDQUOT:
        reason = "кончилась твоя дисковая квота";
        break;
    case EFBIG:
        reason = "файл стал бы слишком большим";
        break;
    case EROFS:
        reason = "диск открыт только для чтения";
        break;
    case EACCES:
    case EPERM:
        reason = "нет прав на запись";
        break;
    case EWOULDBLOCK:
        reason = "файл занят другой программой";
        break;
    case EIO:
        reason = "диск не смог записать данные";
        break;
    case EOPNOTSUPP:
        reason = "на этом диске файл нельзя безопасно удлинить";
        break;
    default:
        break;
    }
    CString why;
    if (reason != nullptr) {
        why = reason;
    } else {
        why.Format("ошибка системы %d", error);
    }
    CString message;
    message.Format("Не удалось сохранить рекорд в файл %s: %s!", CString(path.c_str()).GetString(), why.GetString());
    return message;
}
