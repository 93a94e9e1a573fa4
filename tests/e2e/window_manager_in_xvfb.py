#!/usr/bin/env python3
"""Plays the real pyatnashki under a real window manager (openbox) in a private Xvfb and reads back
what the manager offers for each window (moving and closing, never maximising or resizing) and
what the game asks of it: the Motif functions without minimising, and the dialog type for the
name prompt, the About box and message boxes.

Openbox keeps minimising and full screen for every normal and dialog window whatever the Motif
hints say, so those two are checked in the hints the game sets, not in the manager's answer."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Failure, Session, run_from_command_line, die_with_parent, wait_until  # noqa: E402

REQUIRED = {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"}
FORBIDDEN = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}
MOTIF_FUNCTIONS = 1 << 0
MOTIF_MOVE, MOTIF_CLOSE = 1 << 2, 1 << 5


class ManagedSession(Session):
    """The private X server with openbox managing it."""

    def __init__(self, game, close_tool):
        super().__init__(game, close_tool)
        self.manager = None

    def __enter__(self):
        super().__enter__()
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        wait_until(lambda: "window id" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"), 15,
                   "openbox to manage the screen")
        # openbox announces itself a moment before it takes on new windows: a prompt mapped in
        # that moment stayed unmanaged and unseen in about one start of forty.
        time.sleep(0.5)
        return self

    def __exit__(self, *exception):
        if self.manager is not None and self.manager.poll() is None:
            self.manager.kill()
            self.manager.wait(timeout=5)
        return super().__exit__(*exception)

    def xprop(self, *arguments):
        result = subprocess.run(["xprop", *arguments], env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout

    def atoms(self, window, name):
        """The atoms of a property as a set; empty while the property is not there."""
        line = self.xprop("-id", str(window), name).strip()
        if "=" not in line:
            return set()
        return {atom.strip() for atom in line.split("=", 1)[1].split(",")}

    def atoms_in_order(self, window, name):
        line = self.xprop("-id", str(window), name).strip()
        return [value.strip() for value in line.split("=", 1)[1].split(",")] if "=" in line else []

    def game_windows(self):
        return self.visible_windows("--pid", str(self.game.pid))


def check_window(session, window, what, window_type):
    # The manager writes the allowed actions once it has read the window's hints.
    actions = wait_until(lambda: session.atoms(window, "_NET_WM_ALLOWED_ACTIONS"), 5,
                         f"openbox to list the actions of the {what}")
    missing = REQUIRED - actions
    offered = FORBIDDEN & actions
    if missing or offered:
        raise Failure(f"the {what}: missing {sorted(missing)}, offered {sorted(offered)} (all: {sorted(actions)})")
    types = session.atoms(window, "_NET_WM_WINDOW_TYPE")
    if types != {window_type}:
        raise Failure(f"the {what} has the window type {sorted(types)}, not {window_type}")
    motif = [int(value, 0) for value in session.atoms_in_order(window, "_MOTIF_WM_HINTS")]
    if len(motif) < 2 or not motif[0] & MOTIF_FUNCTIONS or motif[1] != MOTIF_MOVE | MOTIF_CLOSE:
        raise Failure(f"the {what} asks for the Motif hints {motif}, not moving and closing alone")
    print(f"  {what}: {', '.join(sorted(actions))}", flush=True)


def new_window(session, known, what):
    def appeared():
        fresh = [window for window in session.game_windows() if window not in known]
        return fresh[0] if fresh else None
    return wait_until(appeared, 10, what)


def run(session):
    session.start_game()
    prompt = wait_until(session.game_windows, 15, "the name prompt")[0]
    check_window(session, prompt, "name prompt", "_NET_WM_WINDOW_TYPE_DIALOG")
    name = session.xprop("-id", str(prompt), "_NET_WM_NAME")
    if '"pyatnashki"' not in name:
        raise Failure(f"the name prompt is not named after the game: {name.strip()}")
    wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
    session.xdotool("type", "--delay", "20", "Tester")
    session.xdotool("key", "Return")

    main = wait_until(lambda: session.visible_windows("--name", "^Game$"), 10, "the main window")[0]
    check_window(session, main, "main window", "_NET_WM_WINDOW_TYPE_NORMAL")
    wait_until(lambda: session.focused_window() == main, 5, "the keyboard to go to the main window")

    # The About box through the menu bar: a click on its first item, then Left to the system
    # menu (or "?") and Up to its last entry, which is the About entry in both.
    session.xdotool("mousemove", "--window", str(main), "30", "8", "click", "1")
    time.sleep(0.3)
    session.xdotool("key", "Left")
    time.sleep(0.2)
    session.xdotool("key", "Up", "Return")
    about = wait_until(lambda: session.visible_windows("--name", "^About Game$"), 10, "the About box")[0]
    check_window(session, about, "About box", "_NET_WM_WINDOW_TYPE_DIALOG")
    session.xdotool("key", "Return")
    wait_until(lambda: not session.visible_windows("--name", "^About Game$"), 5, "the About box to close")

    check_popup_follows_a_moved_frame(session, main)

    # A message box: "OK!" beside the empty password field says the code is wrong.
    known = set(session.game_windows())
    session.xdotool("key", "Tab")  # no effect on the main window; only makes sure it has the keyboard
    x, y = unlock_button_centre(session, main)
    session.xdotool("mousemove", "--window", str(main), str(x), str(y), "click", "1")
    box = new_window(session, known, "the message box")
    check_window(session, box, "message box", "_NET_WM_WINDOW_TYPE_DIALOG")
    session.xdotool("key", "Return")


def position(session, window):
    """The window's own top-left on the screen, as the server translates it (xdotool's answer
    under a reparenting manager is off by the frame)."""
    result = subprocess.run(["xwininfo", "-id", str(window)], env=session.env, capture_output=True, text=True,
                            timeout=10)
    values = {}
    for line in result.stdout.splitlines():
        if "Absolute upper-left" in line:
            name, value = line.split(":", 1)
            values[name.strip()[-1]] = int(value)
    return values["X"], values["Y"]


def check_popup_follows_a_moved_frame(session, main):
    """Moves the main window inside openbox's frame, opens the first menu of the bar, and finds
    the popup right under the bar: the window's place is its own on the screen, not the one
    inside the frame that the frame's configure notices give."""
    _, height = session.geometry(main)
    menu_height = height - 582
    expect_popup_under_the_bar(session, main, position(session, main), menu_height)
    before = position(session, main)
    session.xdotool("windowmove", str(main), "300", "200")
    moved = wait_until(lambda: (lambda now: now if now != before else None)(position(session, main)), 5,
                       "openbox to move the main window")
    time.sleep(0.3)  # the manager's notice of the new place reaches the game
    expect_popup_under_the_bar(session, main, moved, menu_height)


def expect_popup_under_the_bar(session, main, moved, menu_height):
    known = set(session.game_windows())
    session.xdotool("mousemove", "--window", str(main), "30", "8", "click", "1")
    popup = new_window(session, known, "the popup menu")
    x, y = position(session, popup)
    session.xdotool("key", "Escape")
    wait_until(lambda: popup not in session.game_windows(), 5, "the popup menu to close")
    if not (moved[0] <= x <= moved[0] + 60 and abs(y - (moved[1] + menu_height)) <= 3):
        raise Failure(f"the popup menu opened at {x},{y}, not under the menu bar of the window at "
                      f"{moved[0]},{moved[1]} (bar {menu_height} pixels high)")
    print(f"  popup menu under the menu bar of the window at {moved[0]},{moved[1]}: {x},{y}", flush=True)


def unlock_button_centre(session, main):
    # "OK!" is 43 x 17 dialog units at (37, 332); base units 6 x 13; below the menu bar.
    _, height = session.geometry(main)
    menu_height = height - 582
    left, top = round(37 * 6 / 4 + 1e-9), round(332 * 13 / 8 + 1e-9)
    return left + 32, menu_height + top + 14


def main():
    return run_from_command_line(__doc__, run, "e2e-wm-failure.png", tools=("Xvfb", "xdotool", "xwd", "xprop", "openbox"),
                                 session_class=ManagedSession)


if __name__ == "__main__":
    sys.exit(main())
