// PlayModel: what the randomised play expects of the game, kept from the commands it saw happen.
#pragma once

#include <cstdint>
#include <string>

// Something that happened during a step, as the player's hands or the scripted user saw it.
enum class PlayEvent {
    StartRestart,   // Start button, F2, the menu, or a space bar on the Start button
    ExitStop,       // Exit button, F3, the menu, the close button, Alt+F4, the system menu
    ModeClicked,    // value: the mode of the radio button pressed
    AutoAssemble,   // the enabled auto-assembly button pressed
    Moved,          // a tile slid (counted where the step itself makes the move)
    Congratulated,  // value: the seconds the congratulation names
    NewRecord,
    PlayAgainYes,
    PlayAgainNo,
    Unlocked,
};

struct LoggedEvent {
    PlayEvent kind;
    std::uint64_t at = 0;  // virtual milliseconds
    int value = 0;
};

const char* NameOf(PlayEvent kind);

class PlayModel {
public:
    // `clockOrigin` is when the one-second clock was started: its ticks fall on that grid.
    explicit PlayModel(std::uint64_t clockOrigin) : m_clockOrigin(clockOrigin) {}

    // Follows one event; returns what in it contradicts the game's rules, or "" when nothing.
    std::string Apply(const LoggedEvent& event);

    bool Running() const { return m_running; }
    bool Ended() const { return m_ended; }
    bool Unlocked() const { return m_unlocked; }
    int Mode() const { return m_mode; }
    int MovesSinceDeal() const { return m_movesSinceDeal; }
    // Clock ticks of the running game up to `now`.
    int SecondsSinceDeal(std::uint64_t now) const;
    // While a picture game runs in the mode and on the face it was dealt with, every tile must
    // show the piece its caption names.
    bool PicturesFollowCaptions() const {
        return m_running && m_mode != 0 && m_dealtOnOwnFace && !m_modeChangedSinceDeal;
    }

private:
    void Deal(std::uint64_t at, bool faceResetFirst);

    std::uint64_t m_clockOrigin;
    bool m_running = false;
    bool m_ended = false;
    bool m_unlocked = false;
    bool m_winDeclared = false;  // between the congratulation and the answer to "play again?"
    bool m_autoAssembled = false;
    int m_mode = 0;
    int m_faceMode = 0;          // the mode whose face the last face reset put up
    int m_modeAtDeal = 0;
    bool m_dealtOnOwnFace = false;
    bool m_modeChangedSinceDeal = false;
    int m_movesSinceDeal = 0;
    std::uint64_t m_dealAt = 0;
};
