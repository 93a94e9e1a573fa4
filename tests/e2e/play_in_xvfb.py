#!/usr/bin/env python3
"""Plays the real pyatnashki in a private Xvfb with xdotool, as a player would, and checks the screen."""

import argparse
import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
CLIENT_HEIGHT = 582            # the main window's client area below the menu bar
TILE_LEFT, TILE_TOP = 11, 11   # the first tile, in client pixels
TILE_WIDTH, TILE_HEIGHT = 45, 49
BOARD = (11, 11, 191, 207)     # the sixteen tiles, in client pixels: left, top, right, bottom


class Failure(Exception):
    """A step of the walk-through did not happen."""


def die_with_parent():
    """Run in each child: its own process group, which the clean-up ends as a whole, and the kernel
    ends the child if this script is killed outright, so nothing outlives the test."""
    os.setpgid(0, 0)
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def wait_until(condition, timeout, what, interval=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class XwdImage:
    """The pixels of an xwd dump (ZPixmap, 32 bits a pixel), enough to compare regions and save a PNG."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, pixmap_format, bits_per_pixel = fields[0], fields[2], fields[11]
        self.width, self.height = fields[4], fields[5]
        self.byte_order, self.bytes_per_line, ncolors = fields[7], fields[12], fields[19]
        if pixmap_format != 2 or bits_per_pixel != 32:
            raise Failure(f"unexpected xwd format {pixmap_format} with {bits_per_pixel} bits a pixel")
        self.pixels = data[header_size + ncolors * 12:]

    def region(self, left, top, right, bottom):
        rows = []
        for y in range(max(top, 0), min(bottom, self.height)):
            start = y * self.bytes_per_line
            rows.append(self.pixels[start + 4 * max(left, 0):start + 4 * min(right, self.width)])
        return b"".join(rows)

    def save_png(self, path):
        order = "<" if self.byte_order == 0 else ">"
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            row = self.pixels[y * self.bytes_per_line:y * self.bytes_per_line + 4 * self.width]
            for (pixel,) in struct.iter_unpack(order + "I", row):
                raw += bytes(((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n")
            png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            png.write(chunk(b"IDAT", zlib.compress(bytes(raw))))
            png.write(chunk(b"IEND", b""))


class Session:
    """A private X server, a private home, the game, and every process started for them."""

    def __init__(self, game, close_tool):
        self.game_path = os.path.abspath(game)
        self.close_tool = os.path.abspath(close_tool)
        self.folder = tempfile.mkdtemp(prefix="pyatnashki-e2e-")
        self.xvfb = None
        self.game = None
        self.env = None
        self.log_path = os.path.join(self.folder, "game.log")

    def __enter__(self):
        self.start_server()
        self.env = self.private_environment()
        return self

    def __exit__(self, *exception):
        for process in (self.game, self.xvfb):
            if process is None:
                continue
            # The whole group: whatever the process started goes with it.
            for signal_number in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, signal_number)
                except ProcessLookupError:
                    break
                try:
                    process.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    continue
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def start_server(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def private_environment(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "LC_")) and key not in ("HOME", "DISPLAY", "XMODIFIERS")}
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        nowhere = "unix:path=" + os.path.join(self.folder, "no-bus")  # a log-off can reach nobody
        env.update(DISPLAY=self.display, HOME=os.path.join(self.folder, "home"),
                   XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_DATA_HOME=os.path.join(self.folder, "data"),
                   XDG_CACHE_HOME=os.path.join(self.folder, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
                   DBUS_SESSION_BUS_ADDRESS=nowhere, DBUS_SYSTEM_BUS_ADDRESS=nowhere, LANG="C.UTF-8")
        return env

    def start_game(self):
        with open(self.log_path, "wb") as log:
            self.game = subprocess.Popen([self.game_path], env=self.env, cwd=self.folder, stdout=log,
                                         stderr=subprocess.STDOUT, preexec_fn=die_with_parent)

    def game_log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                                timeout=10)
        return result.stdout.split()

    def visible_windows(self, *criteria):
        if self.game.poll() is not None:
            raise Failure(f"the game ended with status {self.game.returncode}:\n{self.game_log()}")
        return [int(window) for window in self.xdotool("search", "--onlyvisible", *criteria)]

    def focused_window(self):
        answer = self.xdotool("getwindowfocus")
        return int(answer[0]) if answer else 0

    def geometry(self, window):
        values = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", str(window)))
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, window=None):
        target = ["-id", str(window)] if window else ["-root"]
        data = subprocess.run(["xwd", *target, "-silent"], env=self.env, capture_output=True,
                              timeout=10, check=True).stdout
        return XwdImage(data)

    def close_window(self, window):
        subprocess.run([self.close_tool, str(window)], env=self.env, timeout=10, check=True)

    def close_and_expect_a_clean_end(self, window):
        """Closes the main window as the player's close box does: the program must end with status 0."""
        self.close_window(window)
        if self.game.wait(timeout=10) != 0:
            raise Failure(f"the program ended badly:\n{self.game_log()}")


class Walkthrough:
    """The steps of a short game, each checked on screen or in the process."""

    def __init__(self, session):
        self.session = session
        self.window = 0
        self.menu_height = 19

    def step(self, text):
        print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)

    def board(self):
        left, top, right, bottom = BOARD
        shot = self.session.screenshot(self.window)
        return shot.region(left, top + self.menu_height, right, bottom + self.menu_height)

    def wait_for_board_change(self, before, timeout, what):
        """Waits until the board differs from `before` and stays still; returns what it then shows."""
        def changed():
            now = self.board()
            return now if now != before else None
        return self.settled(wait_until(changed, timeout, what))

    def settled(self, board):
        # A screenshot may fall between two uploads of one repaint; the picture is taken once it holds.
        def still():
            nonlocal board
            now = self.board()
            if now == board:
                return now
            board = now
            return None
        return wait_until(still, 2, "the board to stop changing", interval=0.05)

    def run(self):
        session = self.session
        self.step("start the game and answer the name prompt")
        session.start_game()
        prompt = wait_until(lambda: session.visible_windows("--pid", str(session.game.pid)), 15,
                            "the name prompt")[0]
        wait_until(lambda: session.focused_window() == prompt, 5, "the keyboard to go to the name prompt")
        session.xdotool("type", "--delay", "20", "Tester")
        session.xdotool("key", "Return")

        self.step("the main window shows")
        self.window = wait_until(lambda: session.visible_windows("--name", "^Game$"), 10, "the main window")[0]
        width, height = session.geometry(self.window)
        if 0 < height - CLIENT_HEIGHT < 60:
            self.menu_height = height - CLIENT_HEIGHT
        wait_until(lambda: session.focused_window() == self.window, 5, "the keyboard to go to the main window")

        self.step("F2 deals a game")
        ordered = self.settled(self.board())
        session.xdotool("key", "F2")
        self.wait_for_board_change(ordered, 5, "F2 to deal the tiles")

        self.step("a click slides a tile beside the empty place")
        self.slide_a_tile()

        self.step("F3 stops the game and lays the tiles in order; the program stays")
        dealt = self.settled(self.board())
        session.xdotool("key", "F3")
        self.wait_for_board_change(dealt, 5, "F3 to stop the game")
        self.expect_running("after F3 in a running game")

        self.step("F2 deals again; the window's close request stops that game too")
        ordered = self.settled(self.board())
        session.xdotool("key", "F2")
        dealt = self.wait_for_board_change(ordered, 5, "F2 to deal again")
        session.close_window(self.window)
        self.wait_for_board_change(dealt, 5, "the close request to stop the game")
        self.expect_running("after a close request in a running game")

        self.step("a close request while idle ends the program and saves the records")
        session.close_window(self.window)
        try:
            status = session.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end on a close request while idle") from None
        if status != 0:
            raise Failure(f"the program ended with status {status}:\n{session.game_log()}")
        records = os.path.join(session.env["XDG_DATA_HOME"], "pyatnashki", "RecordGame.gms")
        if not os.path.isfile(records):
            raise Failure(f"no records file at {records}")

    def slide_a_tile(self):
        # The deal is random, so the tiles are tried in turn: two to four of them border the empty place.
        for row in range(4):
            for column in range(4):
                x = TILE_LEFT + column * TILE_WIDTH + TILE_WIDTH // 2
                y = self.menu_height + TILE_TOP + row * TILE_HEIGHT + TILE_HEIGHT // 2
                before = self.board()
                self.session.xdotool("mousemove", "--window", str(self.window), str(x), str(y), "click", "1")
                try:
                    self.wait_for_board_change(before, 1.0, "a slide")
                    return
                except Failure:
                    continue
        raise Failure("no click on any tile changed the board")

    def expect_running(self, when):
        time.sleep(0.3)
        if self.session.game.poll() is not None:
            raise Failure(f"the program ended {when}:\n{self.session.game_log()}")
        if self.window not in self.session.visible_windows("--name", "^Game$"):
            raise Failure(f"the main window went away {when}")


def run_from_command_line(description, run, failure_shot, tools=("Xvfb", "xdotool", "xwd"), session_class=None):
    """The command line that every walk in real windows shares: --game, --close-tool and
    --failure-shot; SKIP when a tool is missing; `run(session)`, and the screen saved when it fails."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", required=True, help="the pyatnashki executable")
    parser.add_argument("--close-tool", required=True, help="the program that sends WM_DELETE_WINDOW")
    parser.add_argument("--failure-shot", default=failure_shot, help="where the screen goes on failure")
    arguments = parser.parse_args()
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (scripts/install-deps.sh installs it)")
            return SKIP

    # A polite stop from CTest or the terminal still runs the clean-up below.
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))

    with (session_class or Session)(arguments.game, arguments.close_tool) as session:
        try:
            run(session)
        except Failure as failure:
            print(f"FAILED: {failure}", flush=True)
            try:
                session.screenshot().save_png(arguments.failure_shot)
                print(f"the screen is in {os.path.abspath(arguments.failure_shot)}")
            except (subprocess.SubprocessError, Failure, OSError):
                pass
            return 1
    print("PASSED")
    return 0


def main():
    return run_from_command_line(__doc__, lambda session: Walkthrough(session).run(), "e2e-failure.png")


if __name__ == "__main__":
    sys.exit(main())
