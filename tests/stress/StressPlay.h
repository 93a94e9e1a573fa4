// StressPlay: long random sessions of the whole game on the headless backend, with the rules of
// the board checked after every step.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PlayModel.h"
#include "ScriptedUser.h"
#include "tests/support/GameFixture.h"

struct Window;

class StressPlay : public GameFixture {
protected:
    StressPlay();

    // Plays `steps` random steps from `seed`, booting the game anew whenever it ends; stops at
    // the first step that breaks a rule, and tells which one it was.
    enum class Trace { Off, EveryStep };
    void Play(std::uint64_t seed, int steps, Trace trace);

private:
    void BootSession();
    void EndSession();
    void TakeRandomStep();

    // The player's actions.
    void ClickRandomTile();
    void ClickAnywhere();
    void PressRandomKey();
    void ChooseRandomMenuItem();
    void ClickRandomMode();
    void TryToUnlock();
    void LetTimePass();
    void PressCloseButton();
    void WinWithTheNextMove();

    // Notes the command that a press on `target` of the main window gives, if any.
    void NoteCommandOf(const Window* target);
    void Log(PlayEvent kind, int value = 0);
    bool Chance(int percent);
    // Adds the events of the session so far to the counts, and forgets them.
    void CountEvents();
    int Pick(int low, int high);

    // The rules, after every step; each failure names the step.
    void CheckStep(const Layout& before, std::size_t firstEvent);
    void CheckBoard(const Layout& captions);
    void CheckPictures(const Layout& captions);
    void CheckBar(const Layout& captions);
    void CheckRecordsFileAfterExit();

    std::mt19937_64 m_random;
    std::vector<LoggedEvent> m_events;
    std::unique_ptr<ScriptedUser> m_user;
    std::unique_ptr<PlayModel> m_model;
    bool m_sessionOpen = false;
    bool m_trace = false;
    std::string m_action;
    struct Counts {
        int deals = 0;
        int moves = 0;
        int wins = 0;
        int records = 0;
        int unlocks = 0;
        int pictureChecks = 0;
    } m_counts;  // what the current step does, for the reports
    int m_step = 0;
    int m_sessions = 0;
    // The record as the last session saved it, to be found again by the next start-up.
    bool m_recordSaved = false;
    std::string m_savedHolder;
    int m_savedTime = 0;
    int m_savedMoves = 0;
};
