#!/usr/bin/env python3
"""Reads and plays the real pyatnashki as a screen reader does, over AT-SPI on a private session bus,
with the game in its native windows in a private sway headless: the same reader as in Xvfb."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_sway import SWAY_TOOLS, Walkthrough, walk_from_command_line  # noqa: E402
from play_in_xvfb import wait_until  # noqa: E402
from screen_reader import PrivateBus, missing_reader, read_with_screen_reader  # noqa: E402


def run(session):
    bus = PrivateBus(session.folder, session.env)
    bus.start()
    try:
        Walkthrough.step("the game on the accessibility bus, past its name prompt")
        session.start_game()
        wait_until(lambda: any(window["focused"] for window in session.windows()), 15,
                   "the name prompt to take the keyboard")
        session.type_text("Tester")
        session.press_key("Return")
        wait_until(lambda: session.window_named("Game"), 10, "the main window")
        Walkthrough.step("a screen reader's client reads and plays it")
        read_with_screen_reader(session.env, session.game_log)
        session.expect_game_running()
    finally:
        bus.stop()


def main():
    return walk_from_command_line(__doc__, "e2e-sway-screen-reader-failure.png", lambda session, arguments: run(session),
                                  tools=SWAY_TOOLS + ("dbus-daemon",), skip=missing_reader)


if __name__ == "__main__":
    sys.exit(main())
