// Fuzzes the record load: any bytes as the records file, the game started on them, then Exit.
// The record must be the one the file's lines give, and the save must be six proper lines.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/GameDlg.h"
#include "res/GameResources.h"
#include "res/resource.h"
#include "tests/records_hostile/RecordsFileShape.h"
#include "tests/support/HeadlessSession.h"

namespace {

constexpr int kNoRecord = 9999999;
constexpr std::size_t kLongestLine = 64 * 1024;

void Require(bool condition, const std::string& what, const std::string& input) {
    if (condition) {
        return;
    }
    std::fprintf(stderr, "records load: %s (input of %zu bytes)\n", what.c_str(), input.size());
    std::abort();
}

// The lines as a text-mode reader gives them: LF or CR LF ends a line, a lone CR belongs to
// it, and every read after the end of the file gives an empty line.
std::vector<std::string> SixLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < 6 && start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        if (ended && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        start = ended ? end + 1 : bytes.size();
        // A line beyond 64 KB is cut there, and nothing after it is read.
        if (line.size() > kLongestLine) {
            line.resize(kLongestLine);
            start = bytes.size();
        }
        lines.push_back(line);
    }
    lines.resize(6);
    return lines;
}

// The leading decimal number, written here from the rule's words rather than the game's code:
// blanks, a sign, digits with a fraction, an exponent; truncated and kept in the 32-bit range.
bool LeadingNumber(const std::string& line, int& number) {
    static const std::regex pattern(R"(^[ \t\n\v\f\r]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?))");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) {
        return false;
    }
    const double value = std::strtod(match[1].str().c_str(), nullptr);
    if (value >= static_cast<double>(INT_MAX)) {
        number = INT_MAX;
    } else if (value <= static_cast<double>(INT_MIN)) {
        number = INT_MIN;
    } else {
        number = static_cast<int>(value);
    }
    return true;
}

// One headless session for the whole run; each input boots a game of its own in it.
HeadlessSession& Session() {
    static auto* session = new HeadlessSession(SessionOptions{.resources = {&GameResources()}});
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    HeadlessSession& session = Session();
    const std::filesystem::path path = session.DataHome() / "pyatnashki" / "RecordGame.gms";
    std::filesystem::create_directories(path.parent_path());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }

    session.WhenModal([](ModalWindow& prompt) {
        prompt.Type("Fuzz");
        prompt.PressId(IDOK);
    });
    auto game = std::make_unique<CGameDlg>();
    AfxGetApp()->m_pMainWnd = game.get();
    Require(game->BeginModal() != FALSE, "the game did not start", input);
    session.Pump();

    const std::vector<std::string> lines = SixLines(input);
    int time = 0;
    int moves = 0;
    // A negative count is no record: the game never writes one, and no win could beat it.
    const bool numbers = LeadingNumber(lines[2], time) && LeadingNumber(lines[4], moves) && time >= 0 && moves >= 0;
    const int expectedTime = numbers ? time : kNoRecord;
    const int expectedMoves = numbers ? moves : kNoRecord;
    Require(game->m_strRecordHolder.Bytes() == lines[0], "the holder is not the first line", input);
    Require(game->m_nRecordTime == expectedTime,
            "time " + std::to_string(game->m_nRecordTime) + ", the file says " + std::to_string(expectedTime), input);
    Require(game->m_nRecordMoves == expectedMoves,
            "moves " + std::to_string(game->m_nRecordMoves) + ", the file says " + std::to_string(expectedMoves), input);

    session.PressKey(VK_F3);
    Require(game->IsModalEnded(), "F3 did not end an idle game", input);
    std::string saved;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
            saved.append(buffer, read);
        }
        std::fclose(file);
    }
    const RecordsFileShape shape = ReadRecordsFileShape(saved);
    Require(shape.fault.empty(), "the save is not six proper lines: " + shape.fault, input);
    Require(shape.time == expectedTime && shape.moves == expectedMoves, "the save holds another record", input);
    Require(shape.holder == lines[0].substr(0, lines[0].find('\0')), "the save holds another holder", input);

    game->FinishModal();
    AfxGetApp()->m_pMainWnd = nullptr;
    game.reset();
    Require(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(), "the harness reported a failure",
            input);
    return 0;
}
