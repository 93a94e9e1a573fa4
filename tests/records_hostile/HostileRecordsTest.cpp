// Records files that no save ever wrote: the game starts with a defined record, shows it, and the
// save at Exit leaves a file of six proper lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "RecordsFileShape.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kNoRecord = 9999999;

std::string Cp1251(const std::string& utf8) { return CString(utf8.c_str()).Bytes(); }

struct HostileFile {
    const char* name;
    std::string bytes;
    int time;
    int moves;
    std::string holder;  // code page 1251
};

// Test lists name a case by its name, not by its bytes.
void PrintTo(const HostileFile& file, std::ostream* stream) { *stream << file.name; }

std::string Lines(const std::string& holder, const std::string& time, const std::string& moves,
                  const std::string& lineEnd = "\r\n") {
    return holder + lineEnd + Cp1251(" за ") + lineEnd + time + lineEnd + Cp1251("секунд ") +
           lineEnd + moves + lineEnd + Cp1251("ходов ");
}

std::string Garbage() {
    // Every byte value, NUL and the one that code page 1251 leaves unassigned (0x98) among them,
    // with a few line ends in between; no line begins with a number.
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 255; value >= 0; --value) {
            if (value >= '0' && value <= '9') {
                continue;
            }
            bytes.push_back(static_cast<char>(value));
        }
        bytes += "\n";
    }
    return bytes;
}

std::vector<HostileFile> HostileFiles() {
    const std::string vasya = Cp1251("Вася");
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    const std::string longestName(64 * 1024, 'x');
    const std::string controlName = Cp1251("Ва") + "\x01\x07\x1b[31m\t\x7f" + Cp1251("ся");
    return {
        {"empty", "", kNoRecord, kNoRecord, ""},
        {"binary garbage", Garbage(), kNoRecord, kNoRecord, Garbage().substr(0, Garbage().find('\n'))},
        // Beyond 64 KB a line is cut and the rest of the file is not read.
        {"one 10 MB line", tenMegabytes + "\r\n 95 \r\n", kNoRecord, kNoRecord, longestName},
        {"a name of 64 KB", Lines(longestName, "95 ", "40 "), 95, 40, longestName},
        {"bytes that are not text", Lines(std::string("\x98\x00\xff", 3), std::string("\x98\x00 12", 5), "\xff"),
         kNoRecord, kNoRecord, std::string("\x98\x00\xff", 3)},
        {"CR-only line ends", Lines(vasya, "95 ", "40 ", "\r"), kNoRecord, kNoRecord, Lines(vasya, "95 ", "40 ", "\r")},
        {"1e99", Lines(vasya, "1e99 ", "1e99 "), INT_MAX, INT_MAX, vasya},
        // No win could beat a negative count, and the game never writes one: no record.
        {"-1e99", Lines(vasya, "-1e99 ", "-1e99 "), kNoRecord, kNoRecord, vasya},
        {"-5", Lines(vasya, "-5 ", "-5 "), kNoRecord, kNoRecord, vasya},
        {"nan", Lines(vasya, "nan ", "nan "), kNoRecord, kNoRecord, vasya},
        {"inf", Lines(vasya, "inf ", "95 "), kNoRecord, kNoRecord, vasya},
        {"hexadecimal", Lines(vasya, "0x1A ", "40 "), 0, 40, vasya},
        {"a fraction and an exponent", Lines(vasya, " -0.9 ", "4.5e1xyz"), 0, 45, vasya},
        {"more digits than any counter", Lines(vasya, "99999999999999999999 ", "40 "), INT_MAX, 40, vasya},
        {"a name with control characters", Lines(controlName, "95 ", "40 "), 95, 40, controlName},
        {"two lines only", vasya + "\r\n" + Cp1251(" за "), kNoRecord, kNoRecord, vasya},
        {"LF line ends and lines beyond the sixth", Lines(vasya, "95 ", "40 ", "\n") + "\n7\n8\n", 95, 40, vasya},
    };
}

class HostileRecords : public GameFixture, public ::testing::WithParamInterface<HostileFile> {};
class HostileRecordsPlace : public GameFixture {};

}  // namespace

TEST_P(HostileRecords, GiveADefinedRecordAndASaveOfSixProperLines) {
    const HostileFile& file = GetParam();
    WriteBytes(RecordsPath(), file.bytes);
    const auto start = std::chrono::steady_clock::now();

    Boot("Петя");
    EXPECT_EQ(Game().m_nRecordTime, file.time);
    EXPECT_EQ(Game().m_nRecordMoves, file.moves);
    EXPECT_EQ(Game().m_strRecordHolder.Bytes(), file.holder);
    Wait(2000);  // painted and ticking, with whatever the record text holds

    PressKey(VK_F3);
    ASSERT_TRUE(Game().IsModalEnded());
    const RecordsFileShape saved = ReadRecordsFileShape(ReadBytes(RecordsPath()));
    EXPECT_EQ(saved.fault, "");
    EXPECT_EQ(saved.time, file.time);
    EXPECT_EQ(saved.moves, file.moves);
    // A name is written as it was read, up to a NUL byte, which a text line cannot carry.
    EXPECT_EQ(saved.holder, file.holder.substr(0, file.holder.find('\0')));

    // No hang: even the largest file takes a moment, not a noticeable wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRecords, ::testing::ValuesIn(HostileFiles()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                             std::string name;
                             for (const char character : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
                             }
                             return name;
                         });

// What stands where the records file should be is no file to read: the game starts at once, with
// no record, and makes a new file in its place, never through a link.
TEST_F(HostileRecordsPlace, AFifoADeviceOrADanglingLinkCountsAsNoFile) {
    const std::filesystem::path nowhere = Session().Home() / "nowhere";
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(RecordsPath().c_str(), 0644), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", RecordsPath()); }},
        {"a dangling link", [&] { std::filesystem::create_symlink(nowhere, RecordsPath()); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(RecordsPath().parent_path());
        std::filesystem::create_directories(RecordsPath().parent_path());
        each.make();
        Boot("Петя");
        EXPECT_EQ(Game().m_nRecordTime, kNoRecord);
        EXPECT_EQ(TextOf(IDC_RECORD), "?????  за ?? секунд ?? ходов ");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(RecordsPath())));
        EXPECT_EQ(ReadBytes(RecordsPath()).size(), 39u);
        EXPECT_FALSE(std::filesystem::exists(nowhere));
    }
}

TEST(RecordsFileShape, TellsASaveFromWhatIsNot) {
    const std::string vasya = Cp1251("Вася");
    EXPECT_EQ(ReadRecordsFileShape(Lines(vasya, "95 ", "40 ")).fault, "");
    EXPECT_EQ(ReadRecordsFileShape(Lines(vasya, "95 ", "40 ")).holder, vasya);
    const std::string notSaves[] = {
        Lines(vasya, "95 ", "40 ") + "\r\n",           // a line end after the sixth line
        Lines(vasya, "95 ", "40 ", "\n"),              // LF alone
        Lines(vasya, "?? ", "40 "),                    // no number
        Lines(vasya, "95", "40 "),                     // no space after it
        Lines(vasya, "2147483648 ", "40 "),            // beyond the counters
        Lines(vasya + "\n", "95 ", "40 "),             // a lone LF in the name
        vasya + "\r\n" + Cp1251(" за "),  // two lines
    };
    for (const std::string& bytes : notSaves) {
        EXPECT_NE(ReadRecordsFileShape(bytes).fault, "") << bytes;
    }
}
