// Modal loops: message boxes and dialogs over the main window, timers that keep ticking under
// them, the disabled owner, and the harness's failure for a window nobody answers.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWindow.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/WindowSystem.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Counts the entries that equal entry exactly.
int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

// Timer 1 ticks every 1000 ms; the box waits 3500 ms, so ticks at 1000, 2000 and 3000 give 3, and
// the later 500 ms wait reaches 4000 for the fourth.
TEST(ModalLoop, TimerTicksGoOnUnderAMessageBoxAndTheOwnerTakesNoInput) {
    TestWindow window;
    window.dialog.SetTimer(1, 1000, nullptr);
    bool ownerEnabled = true;
    window.session.WhenModal([&](ModalWindow& box) {
        // The owner's state is read while the box is up.
        ownerEnabled = window.dialog.IsWindowEnabled() != FALSE;
        // The click on the tile is meant to be lost: the log checks below expect no Tile entry.
        box.Click(window.Item(IDC_TEST_TILE));  // the main window is disabled under the box
        box.Wait(3500);
        box.Press("OK");
    });
    EXPECT_EQ(AfxMessageBox(CString("Игра окончена")), IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(window.dialog.IsWindowEnabled());
    EXPECT_EQ(CountOf(window.dialog.m_log, "Tick 1"), 3);
    EXPECT_EQ(CountOf(window.dialog.m_log, "Tile"), 0);
    // The clock goes on after the box as before it.
    window.session.Wait(500);
    EXPECT_EQ(CountOf(window.dialog.m_log, "Tick 1"), 4);
}

TEST(ModalLoop, MessageBoxesShowTheirTitleIconAndButtons) {
    TestWindow window;
    std::vector<int> results;
    // AfxMessageBox adds the exclamation to OK and the question to Yes/No.
    window.session.WhenModal([](ModalWindow& box) { box.PressKey(VK_RETURN); });
    results.push_back(AfxMessageBox(CString("Вы не ввели имя!")));
    window.session.WhenModal([](ModalWindow& box) {
        // Escape does nothing on a Yes/No box, so only Да answers it and gives IDYES.
        box.PressKey(VK_ESCAPE);  // a question cannot be escaped
        box.Press("Да");
    });
    results.push_back(AfxMessageBox(CString("Ещё раз?"), MB_YESNO));
    window.session.WhenModal([](ModalWindow& box) { box.Press("Нет"); });
    // A given icon replaces the question that AfxMessageBox would add, so box 2 records
    // MB_ICONINFORMATION.
    results.push_back(AfxMessageBox(CString("Ещё раз?"), MB_YESNO | MB_ICONINFORMATION));
    // CWnd::MessageBox shows exactly the flags it is given; Escape answers a box with OK alone.
    window.session.WhenModal([](ModalWindow& box) { box.PressKey(VK_ESCAPE); });
    // Escape answers an OK-only box with IDOK.
    results.push_back(window.dialog.MessageBox(CString("Без значка"), nullptr, MB_OK));
    // Closing an OK-only box also gives IDOK, the last of the five results.
    window.session.WhenModal([](ModalWindow& box) { box.Close(); });
    results.push_back(window.dialog.MessageBox(CString("Ошибка"), CString("Своё"), MB_OK | MB_ICONERROR));

    EXPECT_THAT(results, ElementsAre(IDOK, IDYES, IDNO, IDOK, IDOK));
    const auto& boxes = window.session.MessageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    // AfxMessageBox supplies its own title; the fifth box records the caption passed to
    // CWnd::MessageBox.
    EXPECT_EQ(boxes[0].title, "pyatnashki");
    EXPECT_EQ(boxes[0].text, "Вы не ввели имя!");
    EXPECT_EQ(boxes[0].icon, MB_ICONEXCLAMATION);
    EXPECT_THAT(boxes[0].buttons, ElementsAre("OK"));
    EXPECT_EQ(boxes[1].icon, MB_ICONQUESTION);
    EXPECT_THAT(boxes[1].buttons, ElementsAre("Да", "Нет"));
    EXPECT_EQ(boxes[2].icon, MB_ICONINFORMATION);
    // MB_OK alone records icon 0.
    EXPECT_EQ(boxes[3].icon, 0u);
    EXPECT_EQ(boxes[4].title, "Своё");
    EXPECT_EQ(boxes[4].icon, MB_ICONERROR);
}

TEST(ModalLoop, AMessageBoxOfAnyTextFitsTheScreenWithItsButtonOnIt) {
    TestWindow window;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    std::string manyWords;
    // 100000 copies of слово and a space, 600000 characters.
    for (int word = 0; word < 100000; ++word) {
        manyWords += "слово ";
    }
    const struct {
        const char* what;
        std::string text;
        int minimumHeight;  // a text that wraps makes the box grow downwards
    } cases[] = {
        {"a pasted name of 4500 letters", "Поздравляю, " + std::string(4500, 'W') + "!Ты установил новый рекорд!", 300},
        {"a million letters", std::string(1000000, 'W'), screenHeight / 2},
        {"a hundred thousand words", manyWords, screenHeight / 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        CRect box;
        CRect button;
        // The handler records the box and its OK button before pressing it.
        window.session.WhenModal([&](ModalWindow& modal) {
            modal.Wnd()->GetWindowRect(&box);
            modal.Wnd()->GetDlgItem(IDOK)->GetWindowRect(&button);
            modal.Press("OK");
        });
        EXPECT_EQ(AfxMessageBox(CString(each.text.c_str())), IDOK);
        EXPECT_LE(box.Width(), screenWidth);
        EXPECT_LE(box.Height(), screenHeight);
        // Each text wraps, so the box must reach its minimum height while still fitting the
        // screen, with OK inside it.
        EXPECT_GE(box.Height(), each.minimumHeight);
        EXPECT_TRUE(box.left <= button.left && button.right <= box.right && button.bottom <= box.bottom);
    }
}

TEST(ModalLoop, ADialogOverTheMainWindowReturnsItsCodeAndIsCentredOnIt) {
    TestWindow window;
    CTestDialog second;
    CRect ownerRect;
    CRect secondRect;
    window.session.WhenModal([&](ModalWindow& dialog) {
        window.dialog.GetWindowRect(&ownerRect);
        dialog.Wnd()->GetWindowRect(&secondRect);
        dialog.Press("Отмена");
    });
    // The second dialog's DoModal ends with IDCANCEL from the Отмена button pressed by the
    // handler.
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.m_log, std::vector<std::string>{"Cancel"});
    // The dialog opens centred on the main window.
    EXPECT_EQ(secondRect.CenterPoint(), ownerRect.CenterPoint());
    // After DoModal its window is gone and the owner is enabled again.
    EXPECT_EQ(second.m_hWnd, nullptr);
    EXPECT_TRUE(window.dialog.IsWindowEnabled());
}

TEST(ModalLoop, TimersFireAtTheirOwnPeriodsInOrder) {
    TestWindow window;
    window.dialog.SetTimer(7, 300, nullptr);
    window.dialog.SetTimer(8, 500, nullptr);
    // At 299 ms neither timer has fired yet.
    window.session.Wait(299);
    EXPECT_TRUE(window.dialog.m_log.empty());
    // The wait reaches 1000 ms: ticks at 300 (7), 500 (8), 600 (7), 900 (7) and 1000 (8), in time
    // order.
    window.session.Wait(701);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tick 7", "Tick 8", "Tick 7", "Tick 7", "Tick 8"));
    window.dialog.m_log.clear();
    EXPECT_TRUE(window.dialog.KillTimer(7));
    // The first KillTimer removes timer 7; a second call finds nothing and returns false.
    EXPECT_FALSE(window.dialog.KillTimer(7));
    // Only timer 8 is left, ticking at 1500 and 2000.
    window.session.Wait(1000);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tick 8", "Tick 8"));
}

TEST(ModalLoop, PostedMessagesWaitForTheLoopAndSentOnesDoNot) {
    TestWindow window;
    // A posted command waits in the queue until the pump; a sent one runs at once, so Stop is
    // logged before Start.
    window.dialog.PostMessage(WM_COMMAND, ID_TEST_START);
    EXPECT_TRUE(window.dialog.m_log.empty());
    window.dialog.SendMessage(WM_COMMAND, ID_TEST_STOP);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Stop"));
    window.session.Pump();
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Stop", "Start"));
}

TEST(ModalLoop, AModalWindowNobodyAnswersFailsTheTestAndIsClosed) {
    TestWindow window;
    testing::TestPartResultArray failures;
    int unanswered = 0;
    int halfAnswered = 0;
    {
        // The fake reporter collects the harness's failures, so this test does not fail because of
        // them.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // No handler is queued, so the harness reports a failure naming the text and closes the
        // box with IDCANCEL.
        unanswered = AfxMessageBox(CString("Никто не ответит"));
        // This handler only waits and returns without an answer, which the harness reports as a
        // box that still waits.
        window.session.WhenModal([](ModalWindow& box) { box.Wait(100); });
        halfAnswered = AfxMessageBox(CString("Ответ не дан"), MB_YESNO);
    }
    EXPECT_EQ(unanswered, IDCANCEL);
    EXPECT_EQ(halfAnswered, IDCANCEL);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr("Никто не ответит"));
    EXPECT_THAT(failures.GetTestPartResult(1).message(), HasSubstr("Ответ не дан"));
    EXPECT_THAT(failures.GetTestPartResult(1).message(), HasSubstr("still waits"));
    EXPECT_TRUE(window.dialog.IsWindowEnabled());
}

TEST(ModalLoop, TheEndOfTheSessionIsHeardOnceAndEndsEveryLoopNowAndLater) {
    TestWindow window;
    BackendEvent ending;
    ending.type = BackendEvent::Type::EndSession;
    int inner = 0;
    // The outer box's handler queues the inner box's handler and then opens the inner box from
    // inside the outer loop.
    window.session.WhenModal([&](ModalWindow&) {
        window.session.WhenModal([&](ModalWindow&) {
            // Twice, as a desktop may send it: the windows hear it once.
            window.session.Backend().Inject(ending);
            // The second injected EndSession must not reach the windows again: the log expects one
            // entry.
            window.session.Backend().Inject(ending);
        });
        inner = AfxMessageBox(CString("Внутреннее окно"));
    });
    // The end of the session ends both the inner and the outer loop with IDCANCEL.
    EXPECT_EQ(AfxMessageBox(CString("Внешнее окно"), MB_YESNO), IDCANCEL);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(CountOf(window.dialog.m_log, "EndSession"), 1);
    // The ending stays recorded after the loops have returned.
    EXPECT_TRUE(WindowSystem::Current().SessionEnding());
    // A window opened afterwards ends as soon as its loop starts; no one has to answer it.
    EXPECT_EQ(AfxMessageBox(CString("После конца")), IDCANCEL);
    EXPECT_EQ(window.session.PendingModalHandlers(), 0u);
}

TEST(ModalLoop, ATimerWokenLateEveryTimeKeepsItsGrid) {
    TestWindow window;
    HeadlessBackend& backend = window.session.Backend();
    const std::uint64_t start = backend.NowMilliseconds();
    // Timer 1 at 1000 ms; its deadlines fall at start + 1000, start + 2000 and so on.
    window.dialog.SetTimer(1, 1000, nullptr);
    // The system wakes the loop a few milliseconds after each deadline.
    for (int tick = 1; tick < 100; ++tick) {
        // Each pump comes 7 ms after the deadline of tick number tick.
        backend.SetNow(start + static_cast<std::uint64_t>(tick) * 1000 + 7);
        window.session.Pump();
    }
    ASSERT_EQ(CountOf(window.dialog.m_log, "Tick 1"), 99);
    // The hundredth tick comes at the hundredth second, not 99 delays later.
    EXPECT_EQ(WindowSystem::Current().NextTimerDeadline(), start + 100000);
    backend.SetNow(start + 100000);
    window.session.Pump();
    EXPECT_EQ(CountOf(window.dialog.m_log, "Tick 1"), 100);
}
