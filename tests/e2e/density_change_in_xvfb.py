#!/usr/bin/env python3
"""Plays the real pyatnashki on a private Xvfb whose desktop changes its density while a game
runs (Xft.dpi from none to 144, as a settings daemon sets it): the main window is laid out and
drawn again at 150 %, its template's size at that factor, and the game goes on there: the clock
ticks in the time field where the new layout puts it."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from high_density_in_xvfb import dialog_rect, expect_on_screen, set_density  # noqa: E402
from play_in_xvfb import Failure, run_from_command_line, wait_until  # noqa: E402

TEMPLATE = (413, 358)          # the main window's client area in dialog units
TIME_FIELD = (21, 207, 66, 12)  # where the template puts the clock
WIDTH_AT_ONE = 620             # that template at 96 dots per inch


def run(session):
    session.start_game()
    prompt = wait_until(lambda: session.visible_windows("--pid", str(session.game.pid)), 15, "the name prompt")[0]
    wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
    session.xdotool("type", "--delay", "20", "Tester")
    session.xdotool("key", "Return")
    main = wait_until(lambda: session.visible_windows("--name", "^Game$"), 10, "the main window")[0]
    width, _ = session.geometry(main)
    if width != WIDTH_AT_ONE:
        raise Failure(f"the main window starts {width} pixels wide, not the {WIDTH_AT_ONE} of factor 1")
    wait_until(lambda: session.focused_window() == main, 5, "the keyboard to go to the main window")
    session.xdotool("key", "F2")
    time.sleep(1.2)

    set_density(session.display, 144)
    client = dialog_rect(0, 0, *TEMPLATE)
    wait_until(lambda: session.geometry(main)[0] == client[2], 10,
               f"the main window to be laid out again {client[2]} pixels wide")
    _, _, width, height = expect_on_screen(session, main, "main window at 150 %")
    menu = height - client[3]
    if not 0 < menu < 40:
        raise Failure(f"the main window is {height} pixels high for a client area of {client[3]}")

    left, top, right, bottom = dialog_rect(*TIME_FIELD)
    field = (left + 3, menu + top + 3, right - 3, menu + bottom - 3)
    before = session.screenshot(main).region(*field)
    wait_until(lambda: session.screenshot(main).region(*field) != before, 3,
               "the clock to tick in the time field of the new layout", interval=0.2)
    if os.environ.get("PYATNASHKI_E2E_SHOT"):
        session.screenshot(main).save_png(os.environ["PYATNASHKI_E2E_SHOT"])

    session.xdotool("key", "F3")  # stops the game; then closing is Exit
    time.sleep(0.3)
    session.close_and_expect_a_clean_end(main)


def main():
    return run_from_command_line(__doc__, run, "e2e-density-change-failure.png")


if __name__ == "__main__":
    sys.exit(main())
