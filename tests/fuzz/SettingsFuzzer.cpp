// Fuzzes the settings reader: any bytes as settings.ini. The value found for a key must be the one
// the file's first 64 KB give by the rules of the format, whatever else the file holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/classlib/System.h"

namespace {

// The rules, written here from their description rather than from the reader's code.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::string_view(" \t\r\n\f\v").find(text.front()) != std::string_view::npos) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::string_view(" \t\r\n\f\v").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string> Expected(std::string_view file, std::string_view key) {
    file = file.substr(0, kMaxSettingsBytes);
    if (file.starts_with("\xEF\xBB\xBF")) {
        file.remove_prefix(3);
    }
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos) {
            end = file.size();
        }
        const std::string_view line = Trimmed(file.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == key) {
            return std::string(Trimmed(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

const std::string& SettingsPath() {
    static const std::string path = [] {
        char folder[] = "/tmp/pyatnashki-fuzz-settings-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::abort();
        }
        return std::string(folder) + "/settings.ini";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (std::FILE* file = std::fopen(SettingsPath().c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
    for (const char* key : {"unlock-code", "scale"}) {
        if (ReadSetting(SettingsPath(), key) != Expected(input, key)) {
            std::fprintf(stderr, "settings: the value of \"%s\" is not the one the file gives (input of %zu bytes)\n",
                         key, input.size());
            std::abort();
        }
    }
    return 0;
}
