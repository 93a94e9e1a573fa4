// The durable save on Windows: exclusive new files, FlushFileBuffers, ReplaceFileW or MoveFileExW,
// and LockFileEx so that two copies of the game take turns.
#include "platform/classlib/WindowsFiles.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // libstdc++ defines it already
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <random>
#include <thread>
#include <vector>

namespace windows_files {
namespace {

// Far beyond any records file; a lock there keeps copies apart without hiding the content.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsRegularDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SameFile(HANDLE left, HANDLE right) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return GetFileInformationByHandle(left, &first) && GetFileInformationByHandle(right, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

std::filesystem::path FinalPath(HANDLE handle, const std::filesystem::path& fallback) {
    std::vector<wchar_t> buffer(1024);
    DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (length == 0 || length >= buffer.size()) {
        return fallback;
    }
    std::wstring path(buffer.data(), length);
    // "\\?\C:\..." reads as a plain drive path; a network path keeps its prefix.
    if (path.starts_with(L"\\\\?\\") && path.size() > 6 && path[5] == L':') {
        path.erase(0, 4);
    }
    return path;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::wstring RandomSuffix() {
    std::random_device device;
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring suffix;
    for (int index = 0; index < 16; ++index) {
        suffix += kDigits[device() & 15];
    }
    return suffix;
}

// Writes `bytes` to a new file beside `target`, flushes it and renames it over `target`.
// `folderRefused` tells that the folder did not let the new file be made at all.
int WriteAndRename(const std::filesystem::path& target, std::string_view bytes, bool& folderRefused) {
    folderRefused = false;
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::path fresh;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        fresh = folder / (L"." + target.filename().wstring() + L"." + RandomSuffix() + L".tmp");
        // CREATE_NEW refuses anything that already stands under the name, a link included.
        handle = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        folderRefused = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        return ErrnoFromSystemError(error);
    }
    DWORD failure = 0;
    if (!WriteAll(handle, bytes) || !FlushFileBuffers(handle)) {
        failure = GetLastError();
    }
    CloseHandle(handle);
    if (failure == 0 &&
        !ReplaceFileW(target.c_str(), fresh.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = GetLastError();
    }
    if (failure != 0) {
        DeleteFileW(fresh.c_str());
        return ErrnoFromSystemError(failure);
    }
    return 0;
}

// Written over the old bytes before the length is cut, so that a failure in the middle leaves as
// much of the file as it can.
int RewriteInPlace(HANDLE handle, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !WriteAll(handle, bytes) || !SetEndOfFile(handle) ||
        !FlushFileBuffers(handle)) {
        return ErrnoFromSystemError(GetLastError());
    }
    return 0;
}

}  // namespace

int ErrnoFromSystemError(unsigned long error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EWOULDBLOCK;
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EINVAL;
    }
}

LockedFile OpenAndLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
    LockedFile result;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            result.error = ErrnoFromSystemError(error);
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) {
                result.outcome = OpenOutcome::Missing;
            } else if (error == ERROR_ACCESS_DENIED) {
                // A folder at the path refuses to open as a file too; it is no records file.
                const DWORD attributes = GetFileAttributesW(path.c_str());
                const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                result.outcome = folder ? OpenOutcome::Missing : OpenOutcome::WriteProtected;
            } else {
                result.outcome = OpenOutcome::Failed;
            }
            return result;
        }
        if (!IsRegularDiskFile(handle)) {
            CloseHandle(handle);
            result.outcome = OpenOutcome::Missing;
            return result;
        }
        OVERLAPPED where{};
        where.OffsetHigh = kLockOffsetHigh;
        bool locked = false;
        while (!(locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))) {
            const DWORD error = GetLastError();
            if ((error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) ||
                std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!locked) {
            CloseHandle(handle);
            result.outcome = OpenOutcome::Failed;
            result.error = EWOULDBLOCK;
            return result;
        }
        // Another copy may have renamed a new file over the path while this one waited: lock that one.
        HANDLE now = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const bool same = now != INVALID_HANDLE_VALUE && SameFile(handle, now);
        if (now != INVALID_HANDLE_VALUE) {
            CloseHandle(now);
        }
        if (same) {
            result.outcome = OpenOutcome::Open;
            result.handle = handle;
            result.real = FinalPath(handle, path);
            return result;
        }
        CloseHandle(handle);
        if (std::chrono::steady_clock::now() > deadline) {
            result.outcome = OpenOutcome::Failed;
            result.error = EWOULDBLOCK;
            return result;
        }
    }
}

void CloseFile(void* handle) {
    if (handle != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle));  // releases the lock
    }
}

int ReplaceDurably(void* locked, const std::filesystem::path& real, std::string_view bytes) {
    bool folderRefused = false;
    const int error = WriteAndRename(real, bytes, folderRefused);
    if (folderRefused) {
        // A folder that refuses new files can still hold a writable file: it is rewritten where it stands.
        return RewriteInPlace(static_cast<HANDLE>(locked), bytes);
    }
    return error;
}

int CreateReplacing(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename()) {
        return ENOENT;
    }
    bool folderRefused = false;
    return WriteAndRename(path.is_absolute() ? path : std::filesystem::absolute(path), bytes, folderRefused);
}

}  // namespace windows_files
