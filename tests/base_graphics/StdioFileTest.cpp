// CStdioFile in text mode: the exact bytes of the records file and the reading of lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/CStdioFile.h"
#include "tests/base_graphics/TempFolder.h"
#include "tests/support/HostileDisk.h"

namespace {

// Each line starts as "junk", so "<end:>" shows that ReadString also empties the line when it
// reports the end.
std::vector<std::string> ReadAllLines(const std::string& path, int reads) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
    std::vector<std::string> lines;
    for (int index = 0; index < reads; ++index) {
        CString line("junk");
        const BOOL more = file.ReadString(line);
        lines.push_back(more ? line.Bytes() : "<end:" + line.Bytes() + ">");
    }
    return lines;
}

}  // namespace

TEST(StdioFile, NewRecordsFileIsExactly39Bytes) {
    TempFolder folder;
    const std::string path = folder.File("RecordGame.gms");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText));
    for (const char* piece : {"????? \n", " за \n", "?? \n", "секунд \n", "?? \n", "ходов "}) {
        file.WriteString(CString(piece));
    }
    // Flush must succeed before Close, so that a failed write shows here.
    EXPECT_TRUE(file.Flush());
    file.Close();
    const std::string expected = {
        '\x3F', '\x3F', '\x3F', '\x3F', '\x3F', '\x20', '\x0D', '\x0A', '\x20', '\xE7', '\xE0', '\x20', '\x0D',
        '\x0A', '\x3F', '\x3F', '\x20', '\x0D', '\x0A', '\xF1', '\xE5', '\xEA', '\xF3', '\xED', '\xE4', '\x20',
        '\x0D', '\x0A', '\x3F', '\x3F', '\x20', '\x0D', '\x0A', '\xF5', '\xEE', '\xE4', '\xEE', '\xE2', '\x20'};
    ASSERT_EQ(expected.size(), 39u);
    EXPECT_EQ(folder.Read("RecordGame.gms"), expected);

    // Read back line by line, the six lines come without their ends and nothing follows.
    EXPECT_EQ(ReadAllLines(path, 8),
              (std::vector<std::string>{"????? ", " \xE7\xE0 ", "?? ", "\xF1\xE5\xEA\xF3\xED\xE4 ", "?? ",
                                        "\xF5\xEE\xE4\xEE\xE2 ", "<end:>", "<end:>"}));
}

TEST(StdioFile, LineEndsAndTheEndOfTheFile) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> reads;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two", "<end:>", "<end:>"}},
        {"lf", "one\ntwo\n", {"one", "two", "<end:>", "<end:>"}},
        {"mixed, last line without end", "one\ntwo\r\nthree", {"one", "two", "three", "<end:>"}},
        {"empty file", "", {"<end:>", "<end:>", "<end:>", "<end:>"}},
        {"empty lines", "\r\n\n\r\nx", {"", "", "", "x"}},
        {"lone carriage return stays", "a\rb\r\nc\r", {"a\rb", "c\r", "<end:>", "<end:>"}},
    };
    TempFolder folder;
    for (const auto& entry : cases) {
        // Every case writes over the same file name.
        const std::string path = folder.Write("lines.txt", entry.bytes);
        EXPECT_EQ(ReadAllLines(path, 4), entry.reads) << entry.name;
    }
}

TEST(StdioFile, ALineReadsWholeUpTo64KilobytesAndALongerOneEndsTheFile) {
    TempFolder folder;
    const std::string longest(CStdioFile::kMaxLineBytes, '\xE6');
    EXPECT_EQ(ReadAllLines(folder.Write("longest.txt", longest + "\r\nshort"), 3),
              (std::vector<std::string>{longest, "short", "<end:>"}));
    // One byte past kMaxLineBytes ends the reading: the whole line and "short" after it are never
    // returned.
    EXPECT_EQ(ReadAllLines(folder.Write("longer.txt", longest + "x\r\nshort"), 3),
              (std::vector<std::string>{longest, "<end:>", "<end:>"}));
}

TEST(StdioFile, OnlyARegularFileOpens) {
    TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    CStdioFile file;
    // Neither blocks: a FIFO without a writer, a device that never ends.
    EXPECT_FALSE(file.Open(fifo.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
    EXPECT_FALSE(file.Open("/dev/zero", CStdioFile::modeRead | CStdioFile::typeText));
    // Writing with modeNoTruncate to a device fails too, not only reading.
    EXPECT_FALSE(file.Open("/dev/null", CStdioFile::modeWrite | CStdioFile::modeNoTruncate | CStdioFile::typeText));
}

TEST(StdioFile, OpeningModes) {
    TempFolder folder;
    CStdioFile file;
    // Without modeCreate the file must exist.
    EXPECT_FALSE(file.Open(folder.File("missing").c_str(), CStdioFile::modeRead | CStdioFile::typeText));
    EXPECT_FALSE(file.Open(folder.File("missing").c_str(), CStdioFile::modeWrite | CStdioFile::typeText));
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
    EXPECT_FALSE(file.Open(folder.Path().c_str(), CStdioFile::modeRead | CStdioFile::typeText));

    // Created for reading: an existing file is emptied.
    const std::string path = folder.Write("old.txt", "a much longer older content\r\nsecond\r\n");
    ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeCreate | CStdioFile::modeRead | CStdioFile::typeText));
    CString line;
    // The emptied file reports its end at once.
    EXPECT_FALSE(file.ReadString(line));
    file.Close();
    EXPECT_EQ(folder.Read("old.txt"), "");

    // Opened for writing: the old content is gone, none of its bytes remain after the new ones.
    folder.Write("old.txt", "a much longer older content\r\nsecond\r\n");
    ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeWrite | CStdioFile::typeText));
    // The "\n" goes out as "\r\n", as the next check shows.
    file.WriteString("new\nend");
    file.Close();
    EXPECT_EQ(folder.Read("old.txt"), "new\r\nend");

    // modeNoTruncate keeps the content.
    ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeWrite | CStdioFile::modeNoTruncate | CStdioFile::typeText));
    // Without truncation the write begins at the first byte and overwrites "n" with "N"; the rest
    // stays.
    file.WriteString("N");
    file.Close();
    EXPECT_EQ(folder.Read("old.txt"), "New\r\nend");
    file.Close();  // harmless when already closed
}

TEST(StdioFile, WriteErrorsAreRemembered) {
    TempFolder folder;
    const std::string path = folder.Write("small.txt", "");
    const FileSizeLimit limit(4);  // the disk is full after four bytes
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeWrite | CStdioFile::modeNoTruncate | CStdioFile::typeText));
    EXPECT_FALSE(file.HasWriteError());
    // The failure shows at Flush, not here.
    file.WriteString("the disk is full\n");
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.HasWriteError());
    file.WriteString("more");
    // The error is kept: a later Flush still fails.
    EXPECT_FALSE(file.Flush());
}
