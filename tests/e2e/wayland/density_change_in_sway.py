#!/usr/bin/env python3
"""Plays the real pyatnashki natively in a private sway headless with two outputs, of scale 1 and
2, and moves its main window from the first to the second and back while a game runs: on the
second the window is laid out and drawn again at factor 2, so the compositor shows the game's own
pixels there and stretches nothing; back on the first it is drawn at factor 1 again; the clock
goes on throughout."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_sway import NAME, Walkthrough, walk_from_command_line  # noqa: E402
from play_in_xvfb import Failure, wait_until  # noqa: E402

SIZE = (620, 601)  # the main window in logical pixels at either scale
DENSE = "HEADLESS-2"


def move_and_look(walk, output, scale, x_offset):
    session = walk.session
    session.swaymsg(f"[pid={session.game.pid}] move container to output {output}")
    main = wait_until(lambda: (lambda window: window if window["x"] >= x_offset else None)(walk.placed_window("Game")),
                      10, f"the main window to go to {output}")
    if (main["width"], main["height"]) != SIZE:
        raise Failure(f"on {output} the main window is {main['width']}x{main['height']} logical pixels, not {SIZE}")

    def drawn_for_the_output():
        shot = session.screenshot(main["x"], main["y"], *SIZE)
        if (shot.width, shot.height) != (SIZE[0] * scale, SIZE[1] * scale):
            raise Failure(f"on {output} the window covers {shot.width}x{shot.height} output pixels")
        return shot if scale == 1 or not shot.is_pixel_doubled() else None
    # The compositor shows the old buffer one for one at first (smaller); the window system then
    # draws the window again at the output's factor.
    return wait_until(drawn_for_the_output, 10, f"the window to be drawn again at factor {scale} on {output}",
                      interval=0.2)


def run(session):
    walk = Walkthrough(session)
    session.swaymsg("create_output")
    session.swaymsg(f"output {DENSE} resolution {2 * 1280}x{2 * 1024} scale 2 position 1280 0")
    session.start_game()
    wait_until(lambda: any(window["focused"] for window in session.windows()), 15,
               "the name prompt to take the keyboard")
    session.type_text(NAME)
    session.press_key("Return")
    walk.main = walk.placed_window("Game")
    wait_until(lambda: session.window_named("Game")["focused"], 5, "the main window to take the keyboard")
    session.press_key("F2")
    time.sleep(1.2)

    dense = move_and_look(walk, DENSE, 2, 1280)
    if os.environ.get("PYATNASHKI_E2E_SHOT"):
        session.save_screen(os.environ["PYATNASHKI_E2E_SHOT"])
    time.sleep(1.2)
    again = move_and_look(walk, DENSE, 2, 1280)
    if again.pixels == dense.pixels:
        raise Failure("the clock did not go on after the window was drawn again at factor 2")
    move_and_look(walk, "HEADLESS-1", 1, 0)
    # The first close request only stops the game under way, as Stop does; the second is Exit.
    session.swaymsg(f"[pid={session.game.pid}] kill")
    time.sleep(0.5)
    session.swaymsg(f"[pid={session.game.pid}] kill")
    wait_until(lambda: session.game.poll() is not None, 10, "the game to end at the compositor's close request")
    if session.game.returncode != 0:
        raise Failure(f"the game ended with status {session.game.returncode}:\n{session.game_log()}")


def main():
    return walk_from_command_line(__doc__, "e2e-sway-density-failure.png", lambda session, arguments: run(session))


if __name__ == "__main__":
    sys.exit(main())
