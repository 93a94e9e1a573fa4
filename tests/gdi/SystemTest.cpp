// Settings files, the user's folders from the environment, and PNG files of images.
// GetCalendarTime and ExitWindowsEx only forward to the backend; the platform tests cover them.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/win/Png.h"
#include "platform/win/System.h"
#include "tests/gdi/TempFolder.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
public:
    // The old value, if any, is saved before the change so that the destructor can restore it. A
    // null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // No saved value means the variable did not exist, so it is unset rather than set to
        // empty.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // The pointer is stored, not the text, so the name must outlive the object; the tests pass
    // string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

// Each case writes settings.ini again in one temporary folder, so each read sees only that case's
// content. The cases cover trimming, comments, sections, first match, case and the byte order
// mark.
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
    // A missing file and a folder path both give no value rather than an error.
    EXPECT_EQ(ReadSetting(folder.File("missing.ini"), "unlock-code"), std::nullopt);
    EXPECT_EQ(ReadSetting(folder.Path(), "unlock-code"), std::nullopt);  // a folder, not a file
}

// Each block restores its variables when it closes, so the settings in one block do not carry into
// the next.
TEST(System, FoldersFollowXdgVariablesAndHome) {
    {
        ScopedVariable data("XDG_DATA_HOME", "/srv/data");
        ScopedVariable config("XDG_CONFIG_HOME", "/srv/config");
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
    {
        // With HOME and XDG_DATA_HOME both unset, the data folder comes from this user's password
        // database entry.
        ScopedVariable home("HOME", nullptr);
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        const passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(GetUserDataFolder(), std::filesystem::path(entry->pw_dir) / ".local/share");
    }
}

TEST(System, ExecutableFolderHoldsThisTest) {
    EXPECT_TRUE(std::filesystem::exists(GetExecutableFolder() / "test_gdi")) << GetExecutableFolder();
}

TEST(Png, RoundTripKeepsPixelsWithAndWithoutAlpha) {
    TempFolder folder;
    // The top byte is alpha, as the >> 24 check below reads it. The opaque image must load back
    // with every pixel equal.
    Image opaque(3, 2, 0xFF102030);
    opaque.SetPixel(2, 1, 0xFFFEDCBA);
    ASSERT_TRUE(SavePng(opaque, folder.File("opaque.png")));
    EXPECT_EQ(LoadPng(folder.File("opaque.png")).Pixels(), opaque.Pixels());

    // Alpha 0 and 0x80 exercise the alpha path. For the fully clear pixel only alpha is checked,
    // while the half-clear red must come back exactly.
    Image seeThrough = opaque;
    seeThrough.SetPixel(0, 0, 0x00000000);
    seeThrough.SetPixel(1, 0, 0x80FF0000);
    ASSERT_TRUE(SavePng(seeThrough, folder.File("alpha.png")));
    const Image loaded = LoadPng(folder.File("alpha.png"));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(loaded.Pixel(1, 0), 0x80FF0000u);
    EXPECT_EQ(loaded.Pixel(2, 1), 0xFFFEDCBAu);

    // A failed load gives an empty image, and saving into a folder that does not exist returns
    // false.
    EXPECT_TRUE(LoadPng(folder.File("missing.png")).IsEmpty());
    EXPECT_TRUE(LoadPng(folder.Write("fake.png", "not a picture")).IsEmpty());
    EXPECT_FALSE(SavePng(opaque, folder.File("no/such/folder/x.png")));
}
