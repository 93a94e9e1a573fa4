#!/usr/bin/env python3
"""Reads and plays the real pyatnashki as a screen reader does, over AT-SPI on a private session bus,
with the game in its native windows in a private sway headless: the same reader as in Xvfb."""

import argparse
import os
import shutil
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_sway import SKIP, SwaySession, Walkthrough  # noqa: E402
from play_in_xvfb import Failure, wait_until  # noqa: E402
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
    for tool in ("sway", "swaymsg", "wtype", "grim", "dbus-daemon"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (scripts/install-deps.sh installs it)")
            return SKIP
    missing = missing_reader()
    if missing:
        print(f"SKIP: {missing}")
        return SKIP
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))
    with SwaySession(arguments.game, arguments.pointer, 1) as session:
        try:
            run(session)
        except Failure as failure:
            print(f"FAILED: {failure}", flush=True)
            session.save_screen(arguments.failure_shot)
            print(f"the screen is in {os.path.abspath(arguments.failure_shot)}")
            if session.game is not None:
                print(session.game_log())
            return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
