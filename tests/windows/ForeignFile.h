// Another program's hold on a file, as Windows lets one take it, in standard types only: the tests
// that use it also see base's types, which <windows.h> would clash with.
#pragma once

#include <filesystem>

class ForeignFile {
public:
    enum class Sharing { Nothing, ReadOnly };
    // Opens `path` for reading and writing, letting others share it only as `sharing` says.
    ForeignFile(const std::filesystem::path& path, Sharing sharing);
    ~ForeignFile();
    ForeignFile(const ForeignFile&) = delete;
    ForeignFile& operator=(const ForeignFile&) = delete;
    bool IsOpen() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};

// Sets or clears the read-only attribute; false when the system refused.
bool SetReadOnlyAttribute(const std::filesystem::path& path, bool readOnly);
// Whether this process can open the file for writing: the read-only attribute does not stop an
// administrator under every system (wine run as root, for one).
bool CanOpenForWriting(const std::filesystem::path& path);
