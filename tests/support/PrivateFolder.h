// A new folder of the test's own under the system's temporary folder, on every platform.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <cstdlib>
#endif

// `prefix` followed by random letters; empty when no folder could be made.
inline std::filesystem::path MakePrivateFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
#ifdef _WIN32
    // create_directory refuses a name that exists, so a new one is ours alone.
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path folder = temporary / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
    }
    return {};
#else
    std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
#endif
}
