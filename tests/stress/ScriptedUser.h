// ScriptedUser: answers every modal window of the randomised play at random, as a player might,
// and notes what the answers set going.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PlayModel.h"
#include "app/GameDlg.h"
#include "tests/support/HeadlessSession.h"

class ScriptedUser {
public:
    ScriptedUser(HeadlessSession& session, std::mt19937_64& random, std::vector<LoggedEvent>& events)
        : m_session(session), m_random(random), m_events(events) {}

    // Makes sure that one answer waits for the next modal window; every answer arms the next
    // one before it acts, so windows that open from inside an answer are served too.
    void Arm();
    // Uses up an answer still waiting, on a message box of its own, so that none is left over
    // when the game ends or a new one boots.
    void Drain();

    void SetGame(CGameDlg* game) { m_game = game; }
    // UTF-8, as the player types it.
    void SetUnlockCode(const std::string& code) { m_unlockCode = code; }
    const std::string& UnlockCode() const { return m_unlockCode; }
    const std::string& PlayerName() const { return m_playerName; }
    void SetPlayerName(const std::string& name) { m_playerName = name; }
    // The log-off questions answered Yes: each must have asked the session to log off.
    int LogOffsAnswered() const { return m_logOffsAnswered; }
    // A name from letters both alphabets, digits and a few signs; now and then an empty one.
    std::string RandomName();

private:
    void Serve(ModalWindow& window);
    void ServePopupMenu(ModalWindow& popup);
    void ServeMessageBox(ModalWindow& box);
    void ServeNameDialog(ModalWindow& dialog);
    void ServeOtherDialog(ModalWindow& dialog);
    // A click off the modal window must reach nothing: its owner is disabled meanwhile.
    void ClickBesides(ModalWindow& window);
    // A click on the window's background, texts or fields must leave it open.
    void ClickInsideBesideItsButtons(ModalWindow& window);
    void Log(PlayEvent kind, int value = 0);
    void LogOnArrival(PlayEvent kind, int value);
    bool Chance(int percent);

    HeadlessSession& m_session;
    std::mt19937_64& m_random;
    std::vector<LoggedEvent>& m_events;
    CGameDlg* m_game = nullptr;
    std::string m_unlockCode;
    std::string m_playerName;
    int m_pending = 0;
    std::uint64_t m_arrivedAt = 0;  // when the window being served opened
    int m_logOffsAnswered = 0;
    bool m_draining = false;
    // What the window showed when the congratulation came: the record rule reads these.
    int m_winTime = 0;
    int m_winMoves = 0;
    bool m_recordExpected = false;
    bool m_recordShown = false;
};
