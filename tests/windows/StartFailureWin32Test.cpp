// A program that cannot start on Windows says why in a message box: started from the Start menu it
// has no console where the line on stderr could be read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "NativeWindowProbe.h"
#include "platform/backend/win32/Win32Backend.h"

TEST(Win32StartFailure, TheReasonShowsInAMessageBoxTitledWithTheProgram) {
    if (std::getenv("PYATNASHKI_REAL_WINDOWS") == nullptr) {
        GTEST_SKIP() << "no real window without an X server under wine; the run on Xvfb shows them";
    }
    const BackendOptions options{"Пятнашки", std::nullopt};
    const std::string reason = "cannot register the window class (error 5)";
    // The box waits for the player, so the test reads and closes it from here.
    std::thread failing([&] { Win32Backend::ShowStartFailure(options, reason); });
    void* box = nullptr;
    for (int attempt = 0; attempt < 500 && box == nullptr; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        box = FindOwnWindow("Пятнашки");
    }
    std::string texts;
    if (box != nullptr) {
        texts = ChildTexts(box);
        Dismiss(box);
    }
    failing.join();
    ASSERT_NE(box, nullptr) << "no message box titled with the program's name";
    EXPECT_NE(texts.find(reason), std::string::npos) << texts;
}
