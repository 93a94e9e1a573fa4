#!/usr/bin/env python3
"""Ends the session of the real pyatnashki while a record's box is open, as a desktop does at
log-out (SIGTERM, SIGHUP), a terminal does (SIGINT) or a display does that goes away, and reads
the records file afterwards: the new record is in it, whole, and the program ended by itself.

A record can be left unsaved only when its save failed: the test holds the file's lock, so the
save at the win gives up and says so; with that box open the lock is let go and the session ends,
and the record must reach the file on the way out."""

import fcntl
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Failure, Session, run_from_command_line, wait_until  # noqa: E402
from record_on_disk import OLD_RECORD, holds_new_record, plant_old_record, saved_and_ended_problem  # noqa: E402

UNLOCK_CODE = "GolemWakesNow"
# Client pixels at factor 1 of the unlock field, its button and the auto-assembly button.
PASSWORD_FIELD = (90, 521)
UNLOCK_BUTTON = (88, 553)
AUTO_ASSEMBLE = (100, 468)
CLIENT_HEIGHT = 582


class Game:
    """One run of the game in its own X server, won by auto-assembly up to the record's box."""

    def __init__(self, session):
        self.session = session
        self.window = 0
        self.menu_height = 19
        self.records = plant_old_record(session.env["XDG_DATA_HOME"])

    def boxes(self):
        """The game's visible windows other than the main one."""
        return set(self.session.visible_windows("--pid", str(self.session.game.pid))) - {self.window}

    def next_box(self, known, what):
        def appeared():
            fresh = self.boxes() - known
            return fresh if fresh else None
        return wait_until(appeared, 15, what)

    def click(self, point):
        x, y = point
        self.session.xdotool("mousemove", "--window", str(self.window), str(x), str(y + self.menu_height),
                             "click", "1")

    def win_up_to_the_record_box(self):
        session = self.session
        session.start_game()
        prompt = wait_until(lambda: session.visible_windows("--pid", str(session.game.pid)), 15, "the name prompt")[0]
        wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
        session.xdotool("type", "--delay", "20", "Tester")
        session.xdotool("key", "Return")
        self.window = wait_until(lambda: session.visible_windows("--name", "^Game$"), 10, "the main window")[0]
        _, height = session.geometry(self.window)
        if 0 < height - CLIENT_HEIGHT < 60:
            self.menu_height = height - CLIENT_HEIGHT
        wait_until(lambda: session.focused_window() == self.window, 5, "the keyboard to go to the main window")

        self.click(PASSWORD_FIELD)
        session.xdotool("type", "--delay", "20", UNLOCK_CODE)
        self.click(UNLOCK_BUTTON)
        unlocked = self.next_box(set(), "the box that says the code was right")
        session.xdotool("key", "Return")
        wait_until(lambda: not self.boxes(), 5, "the unlock box to close")
        wait_until(lambda: session.focused_window() == self.window, 5, "the keyboard to come back")
        del unlocked

        session.xdotool("key", "F2")
        time.sleep(0.3)
        self.click(AUTO_ASSEMBLE)
        won = self.next_box(set(), "the box that says the game is won")
        wait_until(lambda: session.focused_window() in won, 5, "the keyboard to go to the win box")
        session.xdotool("key", "Return")
        return self.next_box(won, "the record's box")

    def expect_saved_and_ended(self, status):
        problem = saved_and_ended_problem(self.records, status, self.session.game_log())
        if problem:
            raise Failure(problem)


def end_session(session, how):
    if how == "X server killed":
        session.xvfb.kill()
        session.xvfb.wait(timeout=10)
    else:
        os.kill(session.game.pid, getattr(signal, how))
    try:
        return session.game.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end after {how}") from None


def run(game_path, close_tool):
    cases = [(how, False) for how in ("SIGTERM", "SIGHUP", "SIGINT", "X server killed")]
    cases += [("SIGTERM", True), ("X server killed", True)]
    for how, save_fails_first in cases:
        what = how + (", the first save refused by a held lock" if save_fails_first else "")
        print(f"[{time.strftime('%H:%M:%S')}] the session ends with the record's box open: {what}", flush=True)
        with Session(game_path, close_tool) as session:
            game = Game(session)
            held = None
            if save_fails_first:
                held = open(game.records, "rb")
                fcntl.flock(held, fcntl.LOCK_EX)
            record_box = game.win_up_to_the_record_box()
            if save_fails_first:
                with open(game.records, "rb") as records:
                    if records.read() != OLD_RECORD:
                        raise Failure("the save went on while another program held the lock")
                wait_until(lambda: session.focused_window() in record_box, 5, "the keyboard to go to the record's box")
                session.xdotool("key", "Return")
                game.next_box(record_box, "the box that says the record could not be saved")
                held.close()
            else:
                # Saved before the box congratulates.
                if not holds_new_record(game.records):
                    raise Failure("the record's box is open but the record is not in the file")
            game.expect_saved_and_ended(end_session(session, how))


def main():
    # Every case starts a server of its own; the one the harness makes hosts only the failure shot.
    return run_from_command_line(__doc__, lambda session: run(session.game_path, session.close_tool),
                                 "e2e-end-of-session-failure.png")


if __name__ == "__main__":
    sys.exit(main())
