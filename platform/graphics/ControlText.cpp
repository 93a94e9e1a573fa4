// Text helpers of the controls: mnemonic markers and lines broken at line ends and words.
#include "platform/graphics/ControlText.h"

#include "platform/graphics/DC.h"

CString StripMnemonic(const CString& text) {
    const std::string& bytes = text.Bytes();
    std::string stripped;
    stripped.reserve(bytes.size());
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (bytes[index] == '&') {
            if (index + 1 < bytes.size() && bytes[index + 1] == '&') {
                stripped += '&';
                ++index;
            }
            continue;
        }
        stripped += bytes[index];
    }
    return CString::FromCp1251(stripped);
}

namespace {

int WidthOf(const CDC& dc, const std::string& bytes) {
    SIZE size;
    dc.GetTextExtentPoint32(bytes.c_str(), static_cast<int>(bytes.size()), &size);
    return size.cx;
}

// Breaks a word wider than the line between its characters, as an edit control does: as many
// characters on each line as fit, at least one. What is left stays in `line`. Linear in its length,
// since a pasted word may run to many thousands of characters.
void BreakLongWord(const CDC& dc, std::string& line, int width, std::vector<CString>& lines) {
    std::size_t start = 0;
    int lineWidth = 0;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const int characterWidth = WidthOf(dc, line.substr(index, 1));
        if (index > start && lineWidth + characterWidth > width) {
            lines.push_back(CString::FromCp1251(line.substr(start, index - start)));
            start = index;
            lineWidth = 0;
        }
        lineWidth += characterWidth;
    }
    line.erase(0, start);
}

// Greedy word wrap of one paragraph: as many words on a line as fit; a word longer than the
// line stands alone on its line, or is broken inside with Wrap::WordsAndInsideWords.
void WrapParagraph(const CDC& dc, const std::string& paragraph, int width, Wrap wrap, std::vector<CString>& lines) {
    std::string line;
    std::size_t index = 0;
    while (index < paragraph.size()) {
        std::size_t end = paragraph.find(' ', index);
        if (end == std::string::npos) {
            end = paragraph.size();
        }
        const std::string word = paragraph.substr(index, end - index);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && WidthOf(dc, candidate) > width) {
            lines.push_back(CString::FromCp1251(line));
            line = word;
        } else {
            line = candidate;
        }
        if (wrap == Wrap::WordsAndInsideWords && WidthOf(dc, line) > width) {
            BreakLongWord(dc, line, width, lines);
        }
        index = end + 1;
    }
    lines.push_back(CString::FromCp1251(line));
}

}  // namespace

std::vector<CString> LayoutLines(const CDC& dc, const CString& text, int width, Wrap wrap) {
    std::vector<CString> lines;
    const std::string& bytes = text.Bytes();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = bytes.size();
        }
        std::string paragraph = bytes.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        if (wrap != Wrap::No) {
            WrapParagraph(dc, paragraph, width, wrap, lines);
        } else {
            lines.push_back(CString::FromCp1251(paragraph));
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
    return lines;
}
