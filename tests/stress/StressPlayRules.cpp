// StressPlay's rules: what must hold after every step of the random play.
#include <algorithm>
#include <cstdlib>

#include "StressPlay.h"
#include "platform/windowing/Window.h"
#include "dialogs/ProgressGame.h"

namespace {

// Takes the captions by value so that sorting leaves the caller's board alone, and compares them
// with the set "" and "1" to "15" after sorting that too. Both sides sort as strings ("10" before
// "2"), so the order agrees. A duplicate "3" or a "16" makes the two lists differ.
bool IsPermutationWithOneBlank(Layout captions) {
    std::sort(captions.begin(), captions.end());
    Layout expected;
    expected[0] = "";
    for (int value = 1; value <= 15; ++value) {
        expected[static_cast<std::size_t>(value)] = std::to_string(value);
    }
    std::sort(expected.begin(), expected.end());
    return captions == expected;
}

// The one slide that turns `before` into `after`: a tile beside the blank moved into it.
bool IsOneSlide(const Layout& before, const Layout& after) {
    // A single slide changes exactly two cells.
    std::vector<int> changed;
    for (int index = 0; index < 16; ++index) {
        if (before[static_cast<std::size_t>(index)] != after[static_cast<std::size_t>(index)]) {
            changed.push_back(index);
        }
    }
    // No change or more than two changes cannot be one slide.
    if (changed.size() != 2) {
        return false;
    }
    const auto& b = before;
    const auto& a = after;
    // `slid(from, to)`: the blank was at `to` before and is at `from` after, and `to` now holds
    // what `from` held.
    const auto slid = [&](int from, int to) {
        return b[static_cast<std::size_t>(to)].empty() && a[static_cast<std::size_t>(from)].empty() &&
               a[static_cast<std::size_t>(to)] == b[static_cast<std::size_t>(from)];
    };
    const int first = changed[0];
    const int second = changed[1];
    // Cells are neighbours when they are in the same row and one apart, or four apart, which means
    // the same column and adjacent rows. For example, 3 and 4 differ by one but lie in rows 0 and
    // 1, so they are not neighbours, while 2 and 6 are.
    const bool neighbours =
        (first / 4 == second / 4 && std::abs(first - second) == 1) || std::abs(first - second) == 4;
    return neighbours && (slid(first, second) || slid(second, first));
}

// Brackets each caption so that a blank shows as "[]" in failure messages.
std::string Joined(const Layout& layout) {
    std::string text;
    for (const std::string& caption : layout) {
        text += "[" + caption + "]";
    }
    return text;
}

}  // namespace

// Feeds the events logged since `firstEvent` into the model first, since every later check asks
// the model what the dialog should show. `Apply` returns an empty string when an event agrees with
// the model, and otherwise the text of the mismatch. The end of the game is settled before the
// board is read, because nothing is left to inspect once the dialog has ended.
void StressPlay::CheckStep(const Layout& before, std::size_t firstEvent) {
    for (std::size_t index = firstEvent; index < m_events.size(); ++index) {
        const std::string fault = m_model->Apply(m_events[index]);
        EXPECT_TRUE(fault.empty()) << fault;
    }
    // When the model has seen Exit, the dialog must have ended its modal run, and the remaining
    // checks are skipped.
    if (m_model->Ended()) {
        EXPECT_TRUE(Game().IsModalEnded()) << "Exit left the game open";
        EndSession();
        return;
    }
    // The reverse case is a failure too: the dialog closed although the model never saw Exit.
    if (Game().IsModalEnded()) {
        ADD_FAILURE() << "the game ended without Exit";
        EndSession();
        return;
    }

    const Layout captions = TileCaptions();
    // No command was given at this step, so the only change the board may show is one tile sliding
    // into the blank. That slide is logged as a `Moved` event at the current virtual time and
    // applied, so that the model's move count and clock keep up with the board.
    if (firstEvent == m_events.size() && captions != before) {
        // Nothing was commanded, so only a tile may have slid.
        EXPECT_TRUE(IsOneSlide(before, captions))
            << "the board changed without a command, and not by one slide:\n  " << Joined(before) << "\n  "
            << Joined(captions);
        m_events.push_back(LoggedEvent{PlayEvent::Moved, Session().Backend().NowMilliseconds(), 0});
        m_model->Apply(m_events.back());
    }

    // Running and idle each have their own state value and their own captions for the Start and
    // Exit buttons, so one `Running()` answer decides several expectations.
    EXPECT_EQ(Game().m_nGameState, m_model->Running() ? CGameDlg::kGameRunning : CGameDlg::kGameIdle) << "state of play";
    EXPECT_EQ(Game().m_nMode, m_model->Mode()) << "display mode";
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), m_model->Running() ? "Restart" : "Start game");
    EXPECT_EQ(Game().m_btnExit.GetWindowText().ToUtf8(), m_model->Running() ? "Stop" : "Exit");
    EXPECT_EQ(Game().m_btnAutoAssemble.IsWindowEnabled() != FALSE, m_model->Unlocked()) << "auto-assembly button";
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), m_user->PlayerName()) << "player's name";
    EXPECT_EQ(Session().Backend().LogOffRequests(), m_user->LogOffsAnswered()) << "log-off requests";
    CheckBoard(captions);
    // The move and time displays, the bar and the pictures are checked only while a game runs.
    if (!m_model->Running()) {
        return;
    }
    const int moves = m_model->MovesSinceDeal();
    // The move display is "0" with no moves, and otherwise has a leading space: 5 moves give " 5".
    EXPECT_EQ(TextOf(IDC_MOVES), moves == 0 ? std::string("0") : " " + std::to_string(moves))
        << "the move display after " << moves << " moves since the deal";
    const int seconds = m_model->SecondsSinceDeal(Session().Backend().NowMilliseconds());
    EXPECT_EQ(TextOf(IDC_TIME), " " + std::to_string(seconds) + " с") << "the time display";
    CheckBar(captions);
    // Pictures are compared only when the model says the images follow the captions, and each such
    // check is counted.
    if (m_model->PicturesFollowCaptions()) {
        ++m_counts.pictureChecks;
        CheckPictures(captions);
    }
}

// A running board must hold 1 to 15 and one blank. An idle board may also show 1 to 16, or the
// template whose last caption is " 16".
void StressPlay::CheckBoard(const Layout& captions) {
    if (m_model->Running()) {
        EXPECT_TRUE(IsPermutationWithOneBlank(captions))
            << "a running game's board is not 1 to 15 and one blank: " << Joined(captions);
        return;
    }
    EXPECT_TRUE(captions == IdleFace() || captions == TemplateFace() || IsPermutationWithOneBlank(captions))
        << "an idle board that no rule lays out: " << Joined(captions);
}

void StressPlay::CheckPictures(const Layout& captions) {
    for (int position = 1; position <= 16; ++position) {
        const std::string& caption = captions[static_cast<std::size_t>(position - 1)];
        // A caption "7" expects image slot 6, and the blank expects `kBlankSlot`.
        const int expected = caption.empty() ? CGameDlg::kBlankSlot : std::atoi(caption.c_str()) - 1;
        EXPECT_TRUE(ShowsBitmap(kTileIds[static_cast<std::size_t>(position - 1)]))
            << "tile " << position << " shows text in a picture game";
        EXPECT_EQ(SlotShownByTile(position), expected) << "tile " << position << " with caption \"" << caption << "\"";
    }
}

void StressPlay::CheckBar(const Layout& captions) {
    // Counts the tiles whose caption equals their position. On a board of 1 to 15 with one blank,
    // position 16 never matches "16", so a blank in the last cell is counted instead. A solved
    // board gives 15 + 1 = 16.
    int count = 0;
    for (int position = 1; position <= 16; ++position) {
        count += captions[static_cast<std::size_t>(position - 1)] == std::to_string(position) ? 1 : 0;
    }
    count += captions[15].empty() ? 1 : 0;
    // Integer percent: 5 tiles in place give 500 / 16 = 31, and 16 give 100.
    const int position = count * 100 / 16;
    EXPECT_EQ(Game().m_progressGame.GetPos(), position) << "the bar for " << count << " tiles in place";

    // The painted bar: its colour up to position x 1.75 pixels, and not one pixel further.
    const Image screen = Session().Screenshot(&Game());
    Window& bar = *Game().m_progressGame.m_hWnd;
    const POINT origin = window_system::ClientOriginInFramebuffer(bar);
    const RECT client = window_system::ClientRect(bar);
    // Truncated to whole pixels. At the 1.75 pixels per percent named above, position 31 gives
    // 54.25, so 54 pixels.
    const int filled = static_cast<int>(position * CProgressGame::kPixelsPerPercent);
    const std::uint32_t barColour = ArgbFromColorref(CProgressGame::kBarColor);
    // Every pixel is sampled one row below the top of the client area.
    const int row = origin.y + 1;
    // At zero fill nothing is painted, so there is no bar colour to find.
    if (filled > 0) {
        EXPECT_EQ(screen.Pixel(origin.x + filled - 1, row), barColour) << "the bar's last pixel at " << position;
        EXPECT_EQ(screen.Pixel(origin.x, row), barColour) << "the bar's first pixel at " << position;
    }
    // When the fill reaches the client's right edge, no pixel inside the bar is left to show the
    // background.
    if (filled < client.right) {
        EXPECT_NE(screen.Pixel(origin.x + filled, row), barColour) << "the bar runs past " << position;
    }
}
