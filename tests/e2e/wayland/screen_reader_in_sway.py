#!/usr/bin/env python3
"""Reads and plays the real pyatnashki as a screen reader does, over AT-SPI on a private session bus,
with the game in its native windows in a private sway headless: the same reader as in Xvfb."""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_sway import SKIP, SWAY_TOOLS, Walkthrough, missing_tool, play_in_sway  # noqa: E402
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
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, help="the pyatnashki executable")
    parser.add_argument("--pointer", required=True, help="the virtual pointer client")
    parser.add_argument("--failure-shot", default="e2e-sway-screen-reader-failure.png",
                        help="where the screen goes on failure")
    arguments = parser.parse_args()
    missing = missing_tool(SWAY_TOOLS + ("dbus-daemon",))
    if missing:
        print(f"SKIP: {missing}")
        return SKIP
    missing = missing_reader()
    if missing:
        print(f"SKIP: {missing}")
        return SKIP
    return play_in_sway(arguments.game, arguments.pointer, 1, arguments.failure_shot, run)


if __name__ == "__main__":
    sys.exit(main())
