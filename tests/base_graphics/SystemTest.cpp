// Settings files, the user's folders, the services asked of the backend, and PNG files of images.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/backend/Backend.h"
#include "platform/base/Png.h"
#include "platform/classlib/System.h"
#include "platform/classlib/CWinApp.h"
#include "tests/base_graphics/TempFolder.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the object; the tests pass literals.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied, since setenv may change what getenv returned.
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the value found at construction, or unsets the variable if it had none.
    ~ScopedVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A backend with a fixed calendar and a log-off answer, and no screen.
class CalendarBackend : public Backend {
public:
    CalendarBackend(std::time_t now, bool logOffTaken) : m_now(now), m_logOffTaken(logOffTaken) {}
    // Counts RequestLogOff calls, so a test can see that ExitWindowsEx reached the backend once.
    int logOffRequests = 0;

    std::uint64_t NowMilliseconds() override { return 0; }
    std::time_t CalendarTime() override { return m_now; }
    SIZE ScreenSize() override { return SIZE{800, 600}; }
    // Every surface gets id 1, and the calls that act on surfaces do nothing: no screen is needed.
    int CreateSurface(const SurfaceDescription&) override { return 1; }
    void DestroySurface(int) override {}
    void ShowSurface(int, bool) override {}
    void MoveSurface(int, int, int) override {}
    void ResizeSurface(int, int, int) override {}
    void SetSurfaceTitle(int, const std::string&) override {}
    void Present(int, const Image&, const RECT&) override {}
    POINT SurfaceOrigin(int) override { return POINT{}; }
    std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t>) override { return std::nullopt; }
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(const std::string&) override {}
    bool RequestLogOff() override {
        ++logOffRequests;
        return m_logOffTaken;
    }

private:
    std::time_t m_now;
    bool m_logOffTaken;
};

}  // namespace

TEST(System, CalendarTimeAndLogOffGoThroughTheBackend) {
    for (const bool taken : {true, false}) {
        auto owned = std::make_unique<CalendarBackend>(1234567890, taken);
        // The raw pointer is taken before ownership moves to AfxSetBackend, and is read only
        // before AfxSetBackend(nullptr).
        CalendarBackend* backend = owned.get();
        AfxSetBackend(std::move(owned));
        EXPECT_EQ(GetCalendarTime(), 1234567890);
        // ExitWindowsEx answers with whatever the backend's RequestLogOff returned.
        EXPECT_EQ(ExitWindowsEx(EWX_LOGOFF, 0), taken ? TRUE : FALSE);
        EXPECT_EQ(backend->logOffRequests, 1);
        AfxSetBackend(nullptr);
    }
}

TEST(System, ReadSettingCases) {
    const struct {
        const char* name;
        std::string content;
        std::optional<std::string> expected;
    } cases[] = {
        {"plain", "unlock-code = 12345\n", "12345"},
        {"no spaces", "unlock-code=abc", "abc"},
        {"spaces and tabs trimmed", "  \tunlock-code \t=   open sesame  \r\n", "open sesame"},
        {"value keeps inner '=' and '#'", "unlock-code = a=b#c\n", "a=b#c"},
        {"empty value", "unlock-code =\n", ""},
        {"comments are skipped", "# unlock-code = hash\n; unlock-code = semi\nunlock-code = real\n", "real"},
        {"sections are ignored", "[game]\nunlock-code = 7\n", "7"},
        {"first wins", "unlock-code = one\nunlock-code = two\n", "one"},
        {"other keys only", "unlock = 1\nunlock-codes = 2\ncode = 3\n", std::nullopt},
        {"key is case-sensitive", "Unlock-Code = 1\n", std::nullopt},
        {"line without '='", "unlock-code\n", std::nullopt},
        {"byte order mark", "\xEF\xBB\xBFunlock-code = bom\n", "bom"},
        {"Cyrillic value", "unlock-code = пароль\n", "пароль"},
        {"empty file", "", std::nullopt},
    };
    TempFolder folder;
    for (const auto& entry : cases) {
        const std::string path = folder.Write("settings.ini", entry.content);
        EXPECT_EQ(ReadSetting(path, "unlock-code"), entry.expected) << entry.name;
    }
    EXPECT_EQ(ReadSetting(folder.File("missing.ini"), "unlock-code"), std::nullopt);
    // A folder, like a missing file, gives no value rather than an error.
    EXPECT_EQ(ReadSetting(folder.Path(), "unlock-code"), std::nullopt);  // a folder, not a file
}

TEST(System, ASettingsFileThatIsNoPlainSmallFileCannotTrapTheReader) {
    TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::filesystem::path zero = folder.Path() / "zero.ini";
    // A link to a device is refused; a link to a regular file is followed.
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::filesystem::path dangling = folder.Path() / "dangling.ini";
    std::filesystem::create_symlink(folder.Path() / "nowhere", dangling);
    const std::filesystem::path linked = folder.Path() / "linked.ini";
    std::filesystem::create_symlink(folder.Write("real.ini", "unlock-code = 1\n"), linked);
    // 300 MB that take no room on the disk: only the first 64 KB are ever read.
    const std::string padding(kMaxSettingsBytes - 32, '#');
    // The key sits in the first line, inside the first kMaxSettingsBytes; resize_file then grows
    // the file to 300 MB.
    const std::string early = folder.Write("early.ini", "unlock-code = early\n" + padding);
    // The key comes only after kMaxSettingsBytes bytes, so it is never seen.
    const std::string late = folder.Write("late.ini", std::string(kMaxSettingsBytes, '#') + "\nunlock-code = late\n");
    // 300u << 20 is 300 × 1,048,576 bytes.
    std::filesystem::resize_file(early, 300u << 20);
    const struct {
        std::filesystem::path path;
        std::optional<std::string> expected;
    } cases[] = {
        {fifo, std::nullopt},           {zero, std::nullopt},   {dangling, std::nullopt},
        {folder.Path(), std::nullopt},  {linked, "1"},          {early, "early"},
        {late, std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ReadSetting(entry.path, "unlock-code"), entry.expected) << entry.path;
    }
}

TEST(System, FoldersFollowXdgVariablesAndHome) {
    {
        ScopedVariable data("XDG_DATA_HOME", "/srv/data");
        ScopedVariable config("XDG_CONFIG_HOME", "/srv/config");
        // Absolute XDG values are taken as they are.
        EXPECT_EQ(GetUserDataFolder(), "/srv/data");
        EXPECT_EQ(GetUserConfigFolder(), "/srv/config");
    }
    {
        // Relative or empty values do not count.
        ScopedVariable home("HOME", "/home/player");
        ScopedVariable data("XDG_DATA_HOME", "relative/data");
        ScopedVariable config("XDG_CONFIG_HOME", "");
        EXPECT_EQ(GetUserDataFolder(), "/home/player/.local/share");
        EXPECT_EQ(GetUserConfigFolder(), "/home/player/.config");
    }
    // Without HOME, or with a relative one that would name a folder under the current one, the
    // account's entry tells.
    for (const char* home : {static_cast<const char*>(nullptr), ".", "player"}) {
        ScopedVariable variable("HOME", home);
        // XDG_DATA_HOME is cleared so that the folder must come from HOME or the account's entry.
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        const passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(GetUserDataFolder(), std::filesystem::path(entry->pw_dir) / ".local/share");
    }
}

TEST(System, ExecutableFolderHoldsThisTest) {
    // The test binary is named test_base_graphics, so finding it proves the folder.
    EXPECT_TRUE(std::filesystem::exists(GetExecutableFolder() / "test_base_graphics")) << GetExecutableFolder();
}

TEST(Png, RoundTripKeepsPixelsWithAndWithoutAlpha) {
    TempFolder folder;
    Image opaque(3, 2, 0xFF102030);
    // One pixel differs, so a swap of rows or columns would show.
    opaque.SetPixel(2, 1, 0xFFFEDCBA);
    ASSERT_TRUE(SavePng(opaque, folder.File("opaque.png")));
    EXPECT_EQ(LoadPng(folder.File("opaque.png")).Pixels(), opaque.Pixels());

    Image seeThrough = opaque;
    seeThrough.SetPixel(0, 0, 0x00000000);
    seeThrough.SetPixel(1, 0, 0x80FF0000);
    ASSERT_TRUE(SavePng(seeThrough, folder.File("alpha.png")));
    const Image loaded = LoadPng(folder.File("alpha.png"));
    EXPECT_EQ(loaded.Width(), 3);
    // For the fully transparent pixel only the alpha is checked.
    EXPECT_EQ(loaded.Pixel(0, 0) >> 24, 0u);
    // A half-transparent pixel keeps its colour exactly.
    EXPECT_EQ(loaded.Pixel(1, 0), 0x80FF0000u);
    EXPECT_EQ(loaded.Pixel(2, 1), 0xFFFEDCBAu);

    EXPECT_TRUE(LoadPng(folder.File("missing.png")).IsEmpty());
    // Bytes that are no PNG give an empty image rather than an error.
    EXPECT_TRUE(LoadPng(folder.Write("fake.png", "not a picture")).IsEmpty());
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(SavePng(opaque, folder.File("no/such/folder/x.png")));
}
