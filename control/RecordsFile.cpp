// The records file: six lines of code page 1251 text, each written as its own line with CR LF.
#include "control/RecordsFile.h"

#include <filesystem>

#include "control/NumberRule.h"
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
    return {
        dataFolder.empty() ? std::string() : PathIn(dataFolder / "pyatnashki"),
        PathIn(GetExecutableFolder()),
        PathIn(GetCurrentFolder()),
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
    record.time = time && moves ? *time : kNoRecord;
    record.moves = time && moves ? *moves : kNoRecord;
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

bool RecordsFile::WriteAtomically(CStdioFile& file, const std::string& path, const Lines& lines) {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target(path);
    CreateFolderPath(target.parent_path());
    // Named after the process, so that two copies of the game never share a temporary file.
    const std::filesystem::path temporary = target.parent_path() / ("." + target.filename().string() + "." +
                                                                    std::to_string(GetCurrentProcessId()) + ".tmp");
    if (!file.Open(temporary.c_str(), CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText)) {
        return false;
    }
    // The sixth line ends the file without a line end.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        file.WriteString(lines[index]);
        if (index + 1 < lines.size()) {
            file.WriteString("\n");
        }
    }
    bool written = file.Flush() != FALSE;
    file.Close();
    written = written && !file.HasWriteError();
    if (!written || !MoveFileReplacing(temporary.c_str(), target.c_str())) {
        DeleteFile(temporary.c_str());
        return false;
    }
    return true;
}
