#!/usr/bin/env python3
"""Types a few hundred Cyrillic and Latin names into the real name prompt through XTest, with a
fixed keyboard of two layouts (us and ru, switched by group, never remapped while typing), and
compares each with what the edit holds, read back through Ctrl+A, Ctrl+C and the clipboard.

xdotool types a letter that the current layout lacks by remapping a spare key code for a moment,
and a key event still under way can meet the old mapping; this test leaves xdotool out so that
only the game can lose a character."""

import ctypes
import ctypes.util
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Failure, run_from_command_line, wait_until  # noqa: E402

NAMES = 300
LOWER = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
LATIN = "abcdefghijklmnopqrstuvwxyz"
XKB_USE_CORE_KEYBOARD = 0x100


class Keyboard:
    """XTest key events on a fixed keymap: each character is the key code and level that type it
    in one of the two groups."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x11.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
        x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                           ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        x11.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"cannot open {display_name}")
        self.keys = {}
        for group in (1, 0):
            for code in range(8, 256):
                for level in (1, 0):
                    character = self.character(x11.XkbKeycodeToKeysym(self.display, code, group, level))
                    if character:
                        self.keys[character] = (code, group, level)
        self.shift = x11.XKeysymToKeycode(self.display, 0xFFE1)      # Shift_L
        self.control = x11.XKeysymToKeycode(self.display, 0xFFE3)    # Control_L
        self.window = x11.XCreateSimpleWindow(self.display, x11.XDefaultRootWindow(self.display), 0, 0, 1, 1, 0, 0, 0)
        self.clipboard = x11.XInternAtom(self.display, b"CLIPBOARD", 0)
        self.utf8 = x11.XInternAtom(self.display, b"UTF8_STRING", 0)
        self.property = x11.XInternAtom(self.display, b"PYATNASHKI_TYPED", 0)

    @staticmethod
    def character(keysym):
        if 0x20 <= keysym < 0x7F:
            return chr(keysym)
        if 0x6A0 <= keysym <= 0x6FF:  # the Cyrillic keysyms follow KOI8-R
            try:
                return bytes([keysym - 0x600]).decode("koi8_r")
            except UnicodeDecodeError:
                return None
        return None

    def event(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.002)

    def group(self, group):
        self.x11.XkbLockGroup(self.display, XKB_USE_CORE_KEYBOARD, group)
        self.x11.XSync(self.display, 0)

    def type(self, text):
        for character in text:
            code, group, level = self.keys[character]
            self.group(group)
            if level:
                self.event(self.shift, True)
            self.event(code, True)
            self.event(code, False)
            if level:
                self.event(self.shift, False)
        self.group(0)

    def chord(self, letter):
        """Ctrl and a Latin letter, in the Latin group."""
        self.group(0)
        code = self.keys[letter][0]
        self.event(self.control, True)
        self.event(code, True)
        self.event(code, False)
        self.event(self.control, False)

    def key(self, keysym):
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        self.event(code, True)
        self.event(code, False)

    def clipboard_text(self):
        """What the clipboard's owner hands over as UTF-8, or None before it has answered."""
        x11 = self.x11
        x11.XDeleteProperty(self.display, self.window, self.property)
        x11.XConvertSelection(self.display, self.clipboard, self.utf8, self.property, self.window, 0)
        x11.XFlush(self.display)

        def answered():
            kind, size, count, left, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), \
                ctypes.c_void_p()
            x11.XSync(self.display, 0)
            x11.XGetWindowProperty(self.display, self.window, self.property, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                                   ctypes.byref(size), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
            if not data.value or kind.value == 0:
                return None
            text = ctypes.string_at(data.value, count.value).decode("utf-8", errors="replace")
            x11.XFree(data)
            return (text,)
        return wait_until(answered, 5, "the clipboard's answer", interval=0.005)[0]


def names():
    chooser = random.Random(25)
    result = []
    for index in range(NAMES):
        alphabet = LOWER if index % 2 == 0 else LATIN
        length = chooser.randint(2, 9)
        word = "".join(chooser.choice(alphabet) for _ in range(length))
        result.append(word[0].upper() + word[1:])
    return result + ["Аня", "Тестер", "Ёлка Ё", "Mixed Смесь"]


def run(session):
    subprocess.run(["setxkbmap", "-layout", "us,ru"], env=session.env, check=True, timeout=10)
    session.start_game()
    prompt = wait_until(lambda: session.visible_windows("--pid", str(session.game.pid)), 15, "the name prompt")[0]
    wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
    keyboard = Keyboard(session.display)
    lost = []
    typed = names()
    for name in typed:
        keyboard.type(name)
        keyboard.chord("a")
        keyboard.chord("c")
        held = keyboard.clipboard_text()
        if held != name:
            lost.append((name, held))
        keyboard.chord("a")
        keyboard.key(0xFF08)  # BackSpace empties the field for the next name
    print(f"typed {len(typed)} names, {sum(len(name) for name in typed)} characters", flush=True)
    if lost:
        raise Failure(f"{len(lost)} names came out different: " + "; ".join(f"{a!r} as {b!r}" for a, b in lost[:10]))


def main():
    return run_from_command_line(__doc__, run, "e2e-typing-failure.png", tools=("Xvfb", "xdotool", "xwd", "setxkbmap"))


if __name__ == "__main__":
    sys.exit(main())
