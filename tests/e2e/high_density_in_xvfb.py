#!/usr/bin/env python3
"""Plays the real pyatnashki on a 1280 x 1024 private Xvfb whose desktop asks for 150 %
(Xft.dpi: 144): every window of the game must lie inside the screen, and a click on the password
field must reach it at the scaled layout."""

import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Failure, run_from_command_line, wait_until  # noqa: E402

SCREEN = (1280, 1024)
FONT_PIXELS = 17                  # round(11 x 1.5)
BASE_X = round(6 * FONT_PIXELS / 11 + 1e-9)    # 9: the dialog base units of that font
BASE_Y = round(13 * FONT_PIXELS / 11 + 1e-9)   # 20


def mul_div(number, numerator, denominator):
    """Rounded to the nearest, halves away from zero, as the game's dialog units are."""
    return (number * numerator * 2 + denominator) // (denominator * 2)


def dialog_rect(x, y, cx, cy):
    left, top = mul_div(x, BASE_X, 4), mul_div(y, BASE_Y, 8)
    return left, top, left + mul_div(cx, BASE_X, 4), top + mul_div(cy, BASE_Y, 8)


def set_density(display, dpi):
    """Puts Xft.dpi into the root window's resources, as a desktop's settings daemon does."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure(f"cannot open {display} to set the density")
    text = f"Xft.dpi:\t{dpi}\n".encode()
    xa_string = 31
    xlib.XChangeProperty(connection, xlib.XDefaultRootWindow(connection),
                         xlib.XInternAtom(connection, b"RESOURCE_MANAGER", 0), xa_string, 8, 0, text, len(text))
    xlib.XCloseDisplay(connection)


def place(session, window):
    values = dict(line.split("=", 1) for line in session.xdotool("getwindowgeometry", "--shell", str(window)))
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def expect_on_screen(session, window, what):
    x, y, width, height = place(session, window)
    if x < 0 or y < 0 or x + width > SCREEN[0] or y + height > SCREEN[1]:
        raise Failure(f"the {what} at {x},{y} sized {width} x {height} does not fit the {SCREEN[0]} x {SCREEN[1]} screen")
    print(f"  {what}: {width} x {height} at {x},{y}", flush=True)
    return x, y, width, height


def new_window(session, known, what):
    def appeared():
        fresh = [window for window in session.visible_windows("--pid", str(session.game.pid)) if window not in known]
        return fresh[0] if fresh else None
    return wait_until(appeared, 10, what)


def run(session):
    set_density(session.display, 144)
    session.start_game()
    prompt = wait_until(lambda: session.visible_windows("--pid", str(session.game.pid)), 15, "the name prompt")[0]
    expect_on_screen(session, prompt, "name prompt")
    wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
    session.xdotool("type", "--delay", "20", "Tester")
    session.xdotool("key", "Return")

    main = wait_until(lambda: session.visible_windows("--name", "^Game$"), 10, "the main window")[0]
    _, _, width, height = expect_on_screen(session, main, "main window")
    client = dialog_rect(0, 0, 413, 358)
    if width != client[2]:
        raise Failure(f"the main window is {width} pixels wide, not the {client[2]} of its template at 150 %")
    menu = height - client[3]
    wait_until(lambda: session.focused_window() == main, 5, "the keyboard to go to the main window")

    # The password field: a click there gives it the keyboard, and what is typed shows in it.
    left, top, right, bottom = dialog_rect(15, 313, 90, 16)
    field = (left + 4, menu + top + 4, right - 4, menu + bottom - 4)

    def field_pixels():
        return session.screenshot(main).region(*field)
    empty = field_pixels()
    session.xdotool("mousemove", "--window", str(main), str((left + right) // 2), str(menu + (top + bottom) // 2),
                    "click", "1")
    time.sleep(0.3)
    session.xdotool("type", "--delay", "20", "abc")
    wait_until(lambda: field_pixels() != empty, 5, "the typed code to show in the password field")

    # "OK!" with a wrong code: a message box, inside the screen.
    known = set(session.visible_windows("--pid", str(session.game.pid)))
    left, top, right, bottom = dialog_rect(37, 332, 43, 17)
    session.xdotool("mousemove", "--window", str(main), str((left + right) // 2), str(menu + (top + bottom) // 2),
                    "click", "1")
    box = new_window(session, known, "the wrong-code message box")
    expect_on_screen(session, box, "message box")
    session.xdotool("key", "Return")
    wait_until(lambda: box not in session.visible_windows("--pid", str(session.game.pid)), 5, "the box to close")

    # The About box: the menu bar's first item, Left to the system menu, Up to its last entry.
    session.xdotool("mousemove", "--window", str(main), "45", str(menu // 2), "click", "1")
    time.sleep(0.3)
    session.xdotool("key", "Left")
    time.sleep(0.2)
    session.xdotool("key", "Up", "Return")
    about = wait_until(lambda: session.visible_windows("--name", "^About Game$"), 10, "the About box")[0]
    expect_on_screen(session, about, "About box")
    session.xdotool("key", "Return")
    wait_until(lambda: not session.visible_windows("--name", "^About Game$"), 5, "the About box to close")

    session.close_and_expect_a_clean_end(main)


def main():
    return run_from_command_line(__doc__, run, "e2e-density-failure.png")


if __name__ == "__main__":
    sys.exit(main())
