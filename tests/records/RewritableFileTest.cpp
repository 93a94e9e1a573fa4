// The safe save underneath the records file, watched through its system calls and its lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/RewritableFile.h"
#include "tests/base_graphics/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// One call the save made: what, on which descriptor (and name, for an open), with which flags.
struct Call {
    // The call's name, such as "openat" or "pwrite"; Find and Opened match on this exact text.
    std::string what;
    // For openat, the descriptor the call returned (-1 when refused); for renameat, the source
    // folder's descriptor; otherwise the descriptor that was passed in.
    int descriptor = -1;
    // The opened name for openat, the target name for renameat, and empty for every other call.
    std::string name;
    // Holds the open flags for openat, the mode for fallocate and the operation for flock; it
    // stays 0 for the rest.
    int flags = 0;
};

// Puts recording (and, where a test asks, failing) calls in place of the system's for as long
// as it lives. One at a time: the calls are plain functions, so the watcher is a global.
class CallWatcher {
public:
    // The current table is copied before it is overwritten, so the lambdas can forward to the real
    // calls and the destructor can put them back. The lambdas capture nothing so they fit the
    // table's plain function slots, which is why they reach the watcher through s_current.
    CallWatcher() : m_saved(RewritableFileSystemCalls()) {
        s_current = this;
        RewritableFileCalls& calls = RewritableFileSystemCalls();
        calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
            // Only creating opens are refused. The existing file still opens, so a save that needs
            // a fresh file must fall back to rewriting in place. The refusal is still logged, with
            // descriptor -1.
            if ((flags & O_CREAT) != 0 && s_current->refuseNewFiles) {
                s_current->Log({"openat", -1, name, flags});
                errno = EACCES;
                return -1;
            }
            const int descriptor = s_current->m_saved.openat(folder, name, flags, mode);
            // The real result is logged so that later calls on the same descriptor can be matched
            // to this open.
            s_current->Log({"openat", descriptor, name, flags});
            return descriptor;
        };
        calls.pwrite = [](int descriptor, const void* bytes, std::size_t count, off_t offset) -> ssize_t {
            // The call is logged before the failure check, so failed writes still show in calls.
            s_current->Log({"pwrite", descriptor, "", 0});
            if (s_current->failWritesWith != 0) {
                errno = s_current->failWritesWith;
                return -1;
            }
            return s_current->m_saved.pwrite(descriptor, bytes, count, offset);
        };
        calls.fsync = [](int descriptor) {
            s_current->Log({"fsync", descriptor, "", 0});
            return s_current->m_saved.fsync(descriptor);
        };
        calls.ftruncate = [](int descriptor, off_t length) {
            s_current->Log({"ftruncate", descriptor, "", 0});
            return s_current->m_saved.ftruncate(descriptor, length);
        };
        calls.fallocate = [](int descriptor, int mode, off_t offset, off_t length) {
            s_current->Log({"fallocate", descriptor, "", mode});
            // A nonzero value makes every fallocate fail with that errno and reserve nothing.
            // ENOSPC stands for a full disk and EOPNOTSUPP for a filesystem that cannot reserve.
            if (s_current->failReservingWith != 0) {
                errno = s_current->failReservingWith;
                return -1;
            }
            return s_current->m_saved.fallocate(descriptor, mode, offset, length);
        };
        calls.flock = [](int descriptor, int operation) {
            s_current->Log({"flock", descriptor, "", operation});
            return s_current->m_saved.flock(descriptor, operation);
        };
        calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
            // Only the source folder and the target name are kept; the source name is not
            // recorded.
            s_current->Log({"renameat", fromFolder, to});
            return s_current->m_saved.renameat(fromFolder, from, toFolder, to);
        };
    }
    ~CallWatcher() {
        // After this, calls go to whatever table was in place when the watcher was made.
        RewritableFileSystemCalls() = m_saved;
        s_current = nullptr;
    }
    CallWatcher(const CallWatcher&) = delete;
    CallWatcher& operator=(const CallWatcher&) = delete;

    // The position of the first call `what` on `descriptor` (-1: any) at or after `from`; -1 if none.
    int Find(const std::string& what, int descriptor = -1, int from = 0) const {
        // Scans forward from `from`, so passing a previous hit plus one finds the next matching
        // call.
        for (int index = from; index < static_cast<int>(calls.size()); ++index) {
            const Call& call = calls[static_cast<std::size_t>(index)];
            if (call.what == what && (descriptor == -1 || call.descriptor == descriptor)) {
                return index;
            }
        }
        return -1;
    }
    // Returns the first openat whose name ends with the suffix, refused ones included. The pointer
    // points into calls and stays valid only until calls grows.
    const Call* Opened(const std::string& nameSuffix) const {
        for (const Call& call : calls) {
            if (call.what == "openat" && call.name.ends_with(nameSuffix)) {
                return &call;
            }
        }
        return nullptr;
    }

    std::vector<Call> calls;
    bool refuseNewFiles = false;  // the folder is read-only: the save rewrites in place
    // Gives the errno that every fallocate returns instead of reaching the system; 0 forwards the
    // call.
    int failReservingWith = 0;
    int failWritesWith = 0;

private:
    void Log(Call call) { calls.push_back(std::move(call)); }

    static inline CallWatcher* s_current = nullptr;
    RewritableFileCalls m_saved;
};

// Reads the file as raw bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    // Gives 0 when stat fails, so two missing paths compare equal.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

// The save under test runs with the watcher in place from before Open, so every call it makes, the
// lock included, lands in watcher.calls in the order it was made.
TEST(RewritableFile, TheFreshFileIsOursAloneAndOnTheDiskBeforeTheRenameAndTheFolderAfter) {
    TempFolder folder;
    const std::string path = folder.Write("RecordGame.gms", "old");
    CallWatcher watcher;
    RewritableFile file;
    ASSERT_EQ(file.Open(path.c_str()), RewritableFile::Status::Open);
    ASSERT_TRUE(file.Replace("new content"));
    file.Close();
    EXPECT_EQ(ReadAll(path), "new content");

    const Call* fresh = watcher.Opened(".tmp");
    const Call* parent = nullptr;
    // Keeps the last directory opened, taken as the folder that the rename and the folder sync go
    // through.
    for (const Call& call : watcher.calls) {
        parent = call.what == "openat" && (call.flags & O_DIRECTORY) != 0 ? &call : parent;
    }
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(parent, nullptr);
    // Made by us alone: nothing planted under the name, not even a link, is opened instead.
    EXPECT_EQ(fresh->flags & (O_CREAT | O_EXCL), O_CREAT | O_EXCL);
    EXPECT_NE(fresh->flags & O_NOFOLLOW, 0);
    const int written = watcher.Find("pwrite", fresh->descriptor);
    const int synced = watcher.Find("fsync", fresh->descriptor);
    const int renamed = watcher.Find("renameat");
    // The search starts after the rename, so a sync of the folder before it does not count.
    const int folderSynced = watcher.Find("fsync", parent->descriptor, renamed + 1);
    EXPECT_GE(written, 0);
    EXPECT_GT(synced, written) << "the fresh file is synced after its bytes";
    EXPECT_GT(renamed, synced) << "and before the rename";
    EXPECT_GT(folderSynced, renamed) << "the folder is synced after the rename";
    // The lock is exclusive: a shared one would let two saves overlap.
    const int locked = watcher.Find("flock");
    ASSERT_GE(locked, 0);
    // For flock, the flags field holds the operation.
    EXPECT_NE(watcher.calls[static_cast<std::size_t>(locked)].flags & LOCK_EX, 0);
}

TEST(RewritableFile, InPlaceTheRoomIsReservedBeforeAByteChangesAndAFailureLeavesTheOldBytes) {
    const std::string old(100, 'o');
    struct Case {
        const char* what;
        int reserving;  // errno of the reservation, 0 for the system's answer
        int writing;    // errno of every write, 0 for the system's answer
        std::string content;
        int error;      // 0: saved
    };
    // The in-place limits can be read off the cases. With the 100-byte old file and no
    // reservation, 40 bytes still save, because they fit in the room already there. 150 bytes fail
    // with EOPNOTSUPP.
    const Case cases[] = {
        {"reserved, written, cut to its length, synced", 0, 0, std::string(150, 'n'), 0},
        {"a full disk refuses the room", ENOSPC, 0, std::string(150, 'n'), ENOSPC},
        {"no reserving, longer content", EOPNOTSUPP, 0, std::string(150, 'n'), EOPNOTSUPP},
        {"no reserving, content no longer than the old", EOPNOTSUPP, 0, std::string(40, 'n'), 0},
        {"the first write fails", 0, EIO, std::string(40, 'n'), EIO},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TempFolder folder;
        const std::string path = folder.Write("RecordGame.gms", old);
        CallWatcher watcher;
        // Refusing new files forces the in-place path for every case.
        watcher.refuseNewFiles = true;
        watcher.failReservingWith = each.reserving;
        watcher.failWritesWith = each.writing;
        RewritableFile file;
        ASSERT_EQ(file.Open(path.c_str()), RewritableFile::Status::Open);
        const bool saved = file.Replace(each.content) != FALSE;
        const int error = file.Error();
        file.Close();
        EXPECT_EQ(saved, each.error == 0);
        EXPECT_EQ(error, each.error);
        // On failure, all 100 'o' bytes must still be there, not a partly written mix.
        EXPECT_EQ(ReadAll(path), saved ? each.content : old);
        if (saved) {
            const int written = watcher.Find("pwrite");
            const int cut = watcher.Find("ftruncate");
            EXPECT_GE(written, 0);
            EXPECT_GT(cut, written) << "the length is cut only after the write";
            // The sync is searched from the cut, so only a sync that follows the length change
            // counts.
            EXPECT_GT(watcher.Find("fsync", -1, cut), cut);
            // When the reservation failed, fallocate was still logged, so its order is checked
            // only when it succeeded.
            if (each.reserving == 0) {
                EXPECT_LT(watcher.Find("fallocate"), written) << "the room is reserved before the write";
            }
        }
    }
}

TEST(RewritableFile, TheSaveWaitsForAnyLockOnTheFileItWillWrite) {
    struct Case {
        const char* what;
        int lock;       // what the other program holds
        bool replaced;  // whether it puts a new file under the name while the save waits
    };
    const Case cases[] = {
        {"a reader's shared lock", LOCK_SH, false},
        {"a writer that replaces the file and locks the new one", LOCK_EX, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TempFolder folder;
        const std::string path = folder.Write("RecordGame.gms", "old");
        // This descriptor stands for the other program. flock locks belong to each open file
        // description, so this lock blocks the save's own open of the same file, even within one
        // process.
        const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, each.lock), 0);
        Clock::time_point released;
        std::thread other([&] {
            // The delay gives Open time to block on the held lock first.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            int last = held;
            // The writer locks its fresh file, renames it over the path, then drops the old file.
            // A save that locked only the old file would go on too early; it must move on to the
            // new file and wait another 300 ms.
            if (each.replaced) {
                const std::string fresh = folder.Write("fresh", "theirs");
                last = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
                ::flock(last, LOCK_EX);
                std::rename(fresh.c_str(), path.c_str());
                ::close(held);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            // The time is taken just before the last lock drops, so opened >= released shows that
            // Open returned only after that.
            released = Clock::now();
            ::close(last);
        });
        RewritableFile file;
        const RewritableFile::Status status = file.Open(path.c_str());
        const Clock::time_point opened = Clock::now();
        other.join();
        ASSERT_EQ(status, RewritableFile::Status::Open);
        EXPECT_GE(opened, released) << "the save went on while the other program held its lock";
        // The file the save holds must be the one now under the name, which in the second case is
        // the replacement.
        EXPECT_EQ(InodeOf(file.RealPath()), InodeOf(path));
        ASSERT_TRUE(file.Replace("ours"));
        EXPECT_EQ(ReadAll(path), "ours");
    }
}
