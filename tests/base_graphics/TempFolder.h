// A temporary folder of a test, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/PrivateFolder.h"

class TempFolder {
public:
    // The folder comes from MakePrivateFolder with this prefix and lives as long as this object.
    TempFolder() : m_path(MakePrivateFolder("pyatnashki-base-graphics")) {}
    ~TempFolder() {
        // The error_code overload of remove_all does not throw, so a folder already gone or not
        // removable cannot make the destructor throw; the error is dropped.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copies are forbidden so that no copy can remove the folder while this object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the path is returned; an open that fails writes nothing and reports
        // nothing.
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    std::string Read(const std::string& name) const {
        std::ifstream stream(File(name), std::ios::binary);
        // A missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
