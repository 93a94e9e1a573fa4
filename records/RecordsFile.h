// The records file "RecordGame.gms": its places, its six lines, and writing it safely.
#pragma once

#include <array>
#include <string>

#include "platform/base/CString.h"
#include "platform/classlib/CStdioFile.h"

// A record as the file holds it.
struct StoredRecord {
    CString holder;  // the whole first line
    int time = 0;
    int moves = 0;
    CString text;    // the six lines joined, without their line ends
};

class RecordsFile {
public:
    // Time and moves of no record at all: any won game beats it.
    static constexpr int kNoRecord = 9999999;
    using Lines = std::array<CString, 6>;

    // In the order they are tried: the user's data folder, the executable's folder, the current folder.
    static std::array<std::string, 3> CandidatePaths();
    // Reads six lines from an open file. A line 3 or 5 without a number (such as the "?? " of a
    // new file, or a missing line) or with a negative one means that no record has been set.
    static StoredRecord Read(CStdioFile& file);
    static Lines NewFileLines();
    static Lines RecordLines(const CString& holder, int time, int moves);
    // The six lines as the file holds them: code page 1251, CR LF line ends, none after the sixth.
    static std::string Bytes(const Lines& lines);
    // Makes a new file of these lines at `path` (and its folder), replacing whatever has the name.
    static bool Create(const std::string& path, const Lines& lines);
    // What the player is told when a record could not be written to `path` (errno `error`).
    static CString SaveFailureMessage(const std::string& path, int error);
};
