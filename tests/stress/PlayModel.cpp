// PlayModel: the state of play, the face on the board and the clock, as the rules of the game
// make them follow from the commands.
#include "PlayModel.h"

// Gives the label used in violation messages, and "?" for any value outside the enum.
const char* NameOf(PlayEvent kind) {
    switch (kind) {
        case PlayEvent::StartRestart: return "Start/Restart";
        case PlayEvent::ExitStop: return "Exit/Stop";
        case PlayEvent::ModeClicked: return "mode clicked";
        case PlayEvent::AutoAssemble: return "auto-assembly";
        case PlayEvent::Moved: return "move";
        case PlayEvent::Congratulated: return "congratulation";
        case PlayEvent::NewRecord: return "new record";
        case PlayEvent::PlayAgainYes: return "play again: yes";
        case PlayEvent::PlayAgainNo: return "play again: no";
        case PlayEvent::Unlocked: return "unlocked";
    }
    return "?";
}

// Counts whole-second ticks after the deal. With origin 0, a deal at 2500 and now at 5200, the
// result is 5 − 2 = 3, from the ticks at 3000, 4000 and 5000. A deal at exactly 3000 leaves that
// tick out. Both times must be at least m_clockOrigin, or the unsigned difference wraps.
int PlayModel::SecondsSinceDeal(std::uint64_t now) const {
    // Ticks fall on origin + 1000 k; the one at the very moment of the deal came before it.
    const auto ticksUpTo = [this](std::uint64_t time) { return static_cast<int>((time - m_clockOrigin) / 1000); };
    return ticksUpTo(now) - ticksUpTo(m_dealAt);
}

void PlayModel::Deal(std::uint64_t at, bool faceResetFirst) {
    if (faceResetFirst) {
        m_faceMode = m_mode;
    }
    m_running = true;
    m_modeAtDeal = m_mode;
    // Records whether the board showed the current mode's face when the deal happened.
    m_dealtOnOwnFace = m_faceMode == m_mode;
    m_modeChangedSinceDeal = false;
    m_movesSinceDeal = 0;
    m_dealAt = at;
}

// Returns an empty string when the event fits the rules, or else a description of how it breaks
// them. Once Exit has ended the game, every event is a violation.
std::string PlayModel::Apply(const LoggedEvent& event) {
    if (m_ended) {
        return std::string("the game went on after Exit: ") + NameOf(event.kind);
    }
    switch (event.kind) {
        case PlayEvent::StartRestart:
            // Restart puts up the face of the mode before it deals; Start deals on what is there.
            Deal(event.at, m_running);
            return "";
        case PlayEvent::ExitStop:
            // The first Exit stops a running game and restores the face; an Exit with nothing
            // running ends everything.
            if (m_running) {
                m_running = false;
                m_faceMode = m_mode;
            } else {
                m_ended = true;
            }
            return "";
        case PlayEvent::ModeClicked:
            m_mode = event.value;
            // While no game runs, a click changes the face at once. During a game it only marks a
            // change, and clicking back to the dealt mode does not clear that mark.
            if (!m_running) {
                m_faceMode = m_mode;
            } else if (m_mode != m_modeAtDeal) {
                m_modeChangedSinceDeal = true;
            }
            return "";
        case PlayEvent::AutoAssemble:
            if (m_running) {
                m_running = false;
                m_faceMode = m_mode;
                // The mark lets a congratulation after auto-assembly pass, even though the game
                // has already stopped.
                m_autoAssembled = true;
            }
            return "";
        case PlayEvent::Moved:
            // Moves are counted whether or not a game runs.
            ++m_movesSinceDeal;
            return "";
        case PlayEvent::Congratulated: {
            if (!m_running && !m_autoAssembled) {
                return "a win was declared while no game ran";
            }
            const int expected = SecondsSinceDeal(event.at);
            // The state is updated before the seconds are compared, so a mismatch still ends the
            // game and still allows the "play again?" that follows.
            m_running = false;
            m_autoAssembled = false;
            m_winDeclared = true;
            if (event.value != expected) {
                return "the congratulation names " + std::to_string(event.value) + " seconds, the clock ticked " +
                       std::to_string(expected) + " times in that game";
            }
            return "";
        }
        case PlayEvent::NewRecord:
            return m_winDeclared ? "" : "a new record was announced without a win";
        case PlayEvent::PlayAgainYes:
        case PlayEvent::PlayAgainNo:
            if (!m_winDeclared) {
                return "\"play again?\" was asked without a win";
            }
            m_winDeclared = false;
            if (event.kind == PlayEvent::PlayAgainYes) {
                // Yes deals on the face that is already there, without resetting it first.
                Deal(event.at, false);
            } else {
                m_faceMode = m_mode;
            }
            return "";
        case PlayEvent::Unlocked:
            m_unlocked = true;
            return "";
    }
    return "";
}
