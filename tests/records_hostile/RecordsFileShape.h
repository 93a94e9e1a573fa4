// RecordsFileShape: what a saved records file must look like, read without the game's own code.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/CString.h"

struct RecordsFileShape {
    std::string fault;   // empty when the file has the shape of a save
    std::string holder;  // code page 1251 bytes of line 1
    int time = 0;
    int moves = 0;
};

namespace records_file_shape {

// "%d " exactly, and within the range of the counters.
inline bool ReadNumberLine(const std::string& line, int& number) {
    if (line.size() < 2 || line.back() != ' ') {
        return false;
    }
    const std::string digits = line.substr(0, line.size() - 1);
    std::size_t first = digits[0] == '-' ? 1 : 0;
    if (first == digits.size() || digits.find_first_not_of("0123456789", first) != std::string::npos ||
        (digits[first] == '0' && digits.size() > first + 1)) {
        return false;
    }
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno != 0 || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

}  // namespace records_file_shape

// Six lines ended by CR LF, the sixth without one; lines 2, 4 and 6 the fixed words, lines 3 and
// 5 a number and a space; no line holds a line end of its own.
inline RecordsFileShape ReadRecordsFileShape(const std::string& bytes) {
    RecordsFileShape shape;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() != 6) {
        shape.fault = "it has " + std::to_string(lines.size()) + " lines ended by CR LF, not six";
        return shape;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].find('\n') != std::string::npos) {
            shape.fault = "line " + std::to_string(index + 1) + " holds a lone LF";
            return shape;
        }
    }
    const std::string words[] = {CString(" за ").Bytes(), CString("секунд ").Bytes(), CString("ходов ").Bytes()};
    if (lines[1] != words[0] || lines[3] != words[1] || lines[5] != words[2]) {
        shape.fault = "lines 2, 4 and 6 are not the fixed words";
        return shape;
    }
    if (!records_file_shape::ReadNumberLine(lines[2], shape.time) ||
        !records_file_shape::ReadNumberLine(lines[4], shape.moves)) {
        shape.fault = "line 3 or 5 is not a number and a space: \"" + lines[2] + "\", \"" + lines[4] + "\"";
        return shape;
    }
    shape.holder = lines[0];
    return shape;
}
