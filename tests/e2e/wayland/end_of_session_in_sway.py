#!/usr/bin/env python3
"""Ends the session of the real pyatnashki, played natively in sway headless, while a record's box
is open: a desktop's signal, or the compositor itself going away. The program must end by itself
with status 0 and the new record whole in the file.

The record is saved before the box congratulates, so a save that cannot fail proves little: in
the cases marked so the test holds the file's lock, the save at the win gives up and says so, the
lock is let go with that box open, and the record must reach the file on the way out."""

import fcntl
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_sway import (AUTO_ASSEMBLE, PASSWORD_EDIT, UNLOCK_BUTTON, UNLOCK_CODE, Walkthrough,  # noqa: E402
                          end_on_signals, missing_tool, played_in_sway, skip_reason, sway_arguments)
from play_in_xvfb import Failure, wait_until  # noqa: E402
from record_on_disk import OLD_RECORD, holds_new_record, plant_old_record, saved_and_ended_problem  # noqa: E402

# How the session ends, and whether the first save is refused by a held lock.
CASES = [("SIGTERM", True), ("SIGHUP", False), ("compositor killed", True)]


class RecordWalk(Walkthrough):
    """A win by the unlock code and auto-assembly, up to the record's box."""

    def boxes(self):
        return {window["id"] for window in self.session.windows() if window["name"] != "Game"}

    def next_box(self, known, what):
        box = wait_until(lambda: next(iter(self.boxes() - known), None), 15, what)
        wait_until(lambda: any(window["id"] == box and window["focused"] for window in self.session.windows()), 5,
                   f"{what} to take the keyboard")
        return box

    def up_to_the_record_box(self):
        session = self.session
        session.start_game()
        wait_until(lambda: any(window["focused"] for window in session.windows()), 15,
                   "the name prompt to take the keyboard")
        session.type_text("Tester")
        session.press_key("Return")
        self.main = self.placed_window("Game")
        wait_until(lambda: session.window_named("Game")["focused"], 5, "the main window to take the keyboard")
        session.click(*self.client_point(PASSWORD_EDIT))
        session.type_text(UNLOCK_CODE)
        session.click(*self.client_point(UNLOCK_BUTTON))
        self.answer_message_boxes(at_least=1)
        ordered = self.settled(self.board())
        session.press_key("F2")
        self.wait_for_board_change(ordered, 5, "F2 to deal the tiles")
        session.click(*self.client_point(AUTO_ASSEMBLE))
        won = self.next_box(set(), "the box that says the game is won")
        session.press_key("Return")
        return self.next_box({won}, "the record's box")


def end_session(session, how):
    if how == "compositor killed":
        session.sway.kill()
        session.sway.wait(timeout=10)
    else:
        os.kill(session.game.pid, getattr(signal, how))
    try:
        return session.game.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end after {how}") from None


def end_with_the_record_box_open(session, how, save_fails_first):
    records = plant_old_record(session.env["XDG_DATA_HOME"])
    walk = RecordWalk(session)
    held = None
    if save_fails_first:
        held = open(records, "rb")
        fcntl.flock(held, fcntl.LOCK_EX)
    record_box = walk.up_to_the_record_box()
    if save_fails_first:
        with open(records, "rb") as file:
            if file.read() != OLD_RECORD:
                raise Failure("the save went on while another program held the lock")
        session.press_key("Return")
        walk.next_box({record_box}, "the box that says the record could not be saved")
        held.close()
    elif not holds_new_record(records):
        raise Failure("the record's box is open but the record is not in the file")
    problem = saved_and_ended_problem(records, end_session(session, how), session.game_log())
    if problem:
        raise Failure(problem)


def run(game, pointer, failure_shot):
    for how, save_fails_first in CASES:
        what = how + (", the first save refused by a held lock" if save_fails_first else "")
        Walkthrough.step(f"the session ends with the record's box open: {what}")
        if not played_in_sway(game, pointer, 1, failure_shot,
                              lambda session: end_with_the_record_box_open(session, how, save_fails_first)):
            return 1
    print("PASSED")
    return 0


def main():
    arguments = sway_arguments(__doc__, "e2e-sway-end-of-session-failure.png").parse_args()
    skipped = skip_reason(missing_tool())
    if skipped is not None:
        return skipped
    end_on_signals()
    started = time.monotonic()
    status = run(arguments.game, arguments.pointer, arguments.failure_shot)
    print(f"{time.monotonic() - started:.0f} s")
    return status


if __name__ == "__main__":
    sys.exit(main())
