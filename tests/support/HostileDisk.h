// Disks and folders as a faulty machine has them: read-only folders, full or read-only disks.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Takes away the right to write `path` (for a folder: to add or remove entries), for root too,
// whom permissions do not stop, through the immutable attribute where the file system has it.
class WriteProtection {
public:
    WriteProtection(std::filesystem::path path, mode_t mode);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;
    // False where this machine cannot protect it against the user the test runs as.
    bool Works() const { return m_works; }

private:
    std::filesystem::path m_path;
    mode_t m_oldMode = 0;
    bool m_immutable = false;
    bool m_works = false;
};

// A tmpfs of a few kilobytes mounted on a folder, for as long as the object lives. Mounting needs
// root; Mounted() tells whether it worked.
class TinyDisk {
public:
    TinyDisk(std::filesystem::path folder, int kilobytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool Mounted() const { return m_mounted; }
    // Takes every free byte; Empty gives them back.
    void Fill();
    void Empty();
    bool MakeReadOnly();

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

// Limits the size of any file this process writes, so that a write beyond it fails as on a full
// disk (with EFBIG), for as long as the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder);
