#!/usr/bin/env python3
"""Plays the real pyatnashki natively in a private sway headless, as a player would: a Cyrillic name
typed on the keyboard, tiles slid by pointer clicks, the unlock code and auto-assembly to a win and
a record, a menu opened as a popup, message boxes as windows of their own; and checks that the
compositor shows the game's pixels as they are at the output's scale."""

import argparse
import glob
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_xvfb import Failure, die_with_parent, wait_until  # noqa: E402

SKIP = 77
SCREEN = (1280, 1024)          # the output in logical pixels, at every scale
MENU_BAR = 19                  # the menu bar above the client area, logical pixels
TILE_LEFT, TILE_TOP = 11, 11   # the first tile, in client pixels at factor 1
TILE_WIDTH, TILE_HEIGHT = 45, 49
BOARD = (11, 11, 191, 207)     # the sixteen tiles: left, top, right, bottom
PASSWORD_EDIT = (90, 521)      # the Crack group's field, button OK! and auto-assembly
UNLOCK_BUTTON = (88, 553)
AUTO_ASSEMBLE = (100, 468)
HELP_MENU = (132, -10)         # "?" on the menu bar, above the client area
UNLOCK_CODE = "GolemWakesNow"
CAPTIONED_SIZE = (626, 625)    # the main window with the drawn frame: 3 around, 18 of caption
CLOSE_BOX = (613, 12)          # the close box's middle, from the window's top-left
NAME = "Тестер"


class Picture:
    """A screenshot from grim as binary PPM: its size and its pixels as RGB triples."""

    def __init__(self, data):
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("grim gave no 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[position + 1:]

    def pixel(self, x, y):
        start = 3 * (y * self.width + x)
        return self.pixels[start:start + 3]

    def is_pixel_doubled(self):
        """True when every aligned 2 x 2 block is one colour: a picture stretched to twice its size."""
        for y in range(0, self.height - 1, 2):
            for x in range(0, self.width - 1, 2):
                colour = self.pixel(x, y)
                if self.pixel(x + 1, y) != colour or self.pixel(x, y + 1) != colour or \
                        self.pixel(x + 1, y + 1) != colour:
                    return False
        return True


class SwaySession:
    """A private sway headless run by an unprivileged user, a private home, the game and its helpers."""

    def __init__(self, game, pointer, scale):
        self.game_path = os.path.abspath(game)
        self.pointer_path = os.path.abspath(pointer)
        self.scale = scale
        self.folder = tempfile.mkdtemp(prefix="pyatnashki-sway-")
        os.chmod(self.folder, 0o755)
        self.processes = []
        self.game = None
        self.pointer = None
        self.log_path = os.path.join(self.folder, "game.log")

    def __enter__(self):
        self.env = self.private_environment()
        self.start_sway()
        return self

    def __exit__(self, *exception):
        for process in reversed(self.processes):
            for signal_number in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, signal_number)
                except (ProcessLookupError, PermissionError):
                    break
                try:
                    process.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    continue
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def private_environment(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "LC_", "SWAY")) and
               key not in ("HOME", "DISPLAY", "XMODIFIERS", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        for name in ("home", "config", "data", "cache"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        nowhere = "unix:path=" + os.path.join(self.folder, "no-bus")
        env.update(HOME=os.path.join(self.folder, "home"), XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_DATA_HOME=os.path.join(self.folder, "data"), XDG_CACHE_HOME=os.path.join(self.folder, "cache"),
                   XDG_RUNTIME_DIR=runtime,
                   DBUS_SESSION_BUS_ADDRESS=nowhere, DBUS_SYSTEM_BUS_ADDRESS=nowhere, LANG="C.UTF-8")
        return env

    def start(self, command, log=subprocess.DEVNULL, errors=subprocess.STDOUT, **options):
        process = subprocess.Popen(command, env=self.env, cwd=self.folder, stdout=log, stderr=errors,
                                   preexec_fn=die_with_parent, **options)
        self.processes.append(process)
        return process

    def start_sway(self):
        # sway refuses to run as root; an unprivileged user gets the runtime folder in that case.
        user = None
        if os.getuid() == 0:
            user = pwd.getpwnam("nobody")
            os.chown(self.env["XDG_RUNTIME_DIR"], user.pw_uid, user.pw_gid)
        config = os.path.join(self.folder, "sway.conf")
        with open(config, "w") as file:
            file.write(f"output HEADLESS-1 resolution {SCREEN[0] * self.scale}x{SCREEN[1] * self.scale} "
                       f"scale {self.scale}\n")
        os.chmod(config, 0o644)
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.sway = subprocess.Popen(
            ["sway", "--config", config, "--unsupported-gpu"], env=sway_env, cwd=self.folder,
            stdout=open(os.path.join(self.folder, "sway.log"), "wb"), stderr=subprocess.STDOUT,
            preexec_fn=lambda: self.become(user))
        self.processes.append(self.sway)
        runtime = self.env["XDG_RUNTIME_DIR"]
        # sway names its display socket itself, the first free wayland-N in the private folder.
        wait_until(lambda: glob.glob(os.path.join(runtime, "wayland-[0-9]")) and
                   glob.glob(os.path.join(runtime, "sway-ipc.*.sock")), 15, "sway to start")
        self.env["WAYLAND_DISPLAY"] = os.path.basename(glob.glob(os.path.join(runtime, "wayland-[0-9]"))[0])
        self.env["SWAYSOCK"] = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))[0]
        # One virtual keyboard held open: the compositor takes the first one's keymap late, and
        # without it the first letter typed is lost.
        self.start(["wtype", "-s", "600000"])
        self.pointer = self.start([self.pointer_path, str(SCREEN[0]), str(SCREEN[1])], log=subprocess.PIPE,
                                  errors=subprocess.DEVNULL, stdin=subprocess.PIPE, text=True)

    @staticmethod
    def become(user):
        die_with_parent()
        if user is not None:
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)

    def start_game(self, preload=None):
        saved = dict(self.env)
        if preload:
            self.env["LD_PRELOAD"] = preload
            # A game built with AddressSanitizer wants its runtime first among the libraries; the
            # preloaded one only filters the registry and allocates nothing the sanitizer watches.
            sanitizer = self.env.get("ASAN_OPTIONS")
            self.env["ASAN_OPTIONS"] = (sanitizer + ":" if sanitizer else "") + "verify_asan_link_order=0"
        with open(self.log_path, "wb") as log:
            self.game = self.start([self.game_path], log=log)
        self.env = saved

    def game_log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def expect_game_running(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended with status {self.game.returncode}:\n{self.game_log()}")

    def swaymsg(self, *arguments):
        result = subprocess.run(["swaymsg", *arguments], env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout

    def windows(self):
        """The game's windows as sway lists them: name, floating, focused and place."""
        self.expect_game_running()
        found = []

        def walk(node, floating):
            if node.get("pid") == self.game.pid:
                rect, inner = node["rect"], node["window_rect"]
                found.append({"id": node["id"], "name": node.get("name") or "", "floating": floating, "focused": node["focused"],
                              "x": rect["x"] + inner["x"], "y": rect["y"] + inner["y"],
                              "width": inner["width"], "height": inner["height"]})
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(json.loads(self.swaymsg("-t", "get_tree")), False)
        return found

    def window_named(self, name):
        return next((window for window in self.windows() if window["name"] == name), None)

    def type_text(self, text):
        subprocess.run(["wtype", text], env=self.env, timeout=10, check=True)

    def press_key(self, key):
        subprocess.run(["wtype", "-k", key], env=self.env, timeout=10, check=True)

    def pointer_command(self, command):
        self.pointer.stdin.write(command + "\n")
        self.pointer.stdin.flush()
        answer = self.pointer.stdout.readline().strip()
        if answer != "ok":
            raise Failure(f"the virtual pointer did not take {command!r}: {answer!r}")

    def click(self, x, y):
        self.pointer_command(f"click {int(x)} {int(y)}")

    def drag(self, start, end):
        self.pointer_command(f"move {int(start[0])} {int(start[1])}")
        self.pointer_command("press")
        # A hand takes its time: the compositor starts the move only once the game asks for it.
        time.sleep(0.3)
        for step in range(1, 5):
            self.pointer_command(f"move {int(start[0] + (end[0] - start[0]) * step / 4)} "
                                 f"{int(start[1] + (end[1] - start[1]) * step / 4)}")
            time.sleep(0.05)
        self.pointer_command("release")

    def screenshot(self, x, y, width, height):
        """The screen's pixels under a rectangle of logical pixels, at the output's scale."""
        data = subprocess.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"], env=self.env,
                              capture_output=True, timeout=10, check=True).stdout
        return Picture(data)

    def save_screen(self, path):
        subprocess.run(["grim", path], env=self.env, timeout=10, check=False)


class Walkthrough:
    """The steps of a game, each checked on the screen, in sway's tree or in the process."""

    def __init__(self, session):
        self.session = session
        self.main = None

    @staticmethod
    def step(text):
        print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)

    def client_point(self, point):
        x, y = point
        return self.main["x"] + x, self.main["y"] + MENU_BAR + y

    def board(self):
        left, top, right, bottom = BOARD
        x, y = self.client_point((left, top))
        return self.session.screenshot(x, y, right - left, bottom - top).pixels

    def settled(self, board):
        def still():
            nonlocal board
            now = self.board()
            if now == board:
                return now
            board = now
            return None
        return wait_until(still, 2, "the board to stop changing", interval=0.05)

    def wait_for_board_change(self, before, timeout, what):
        return self.settled(wait_until(lambda: (lambda now: now if now != before else None)(self.board()),
                                       timeout, what))

    def placed_window(self, name):
        """The window once the compositor has placed it: sway maps a floating window first and
        centres it when its size is known."""
        last = None

        def still():
            nonlocal last
            now = self.session.window_named(name)
            if now is not None and now == last:
                return now
            last = now
            return None
        return wait_until(still, 10, f"the window {name!r} to be placed", interval=0.2)

    def answer_message_boxes(self, at_least):
        """Answers each message box of the game with Enter until none is left; each must float as a
        window of its own above the main window."""
        answered = 0
        while True:
            try:
                box = wait_until(lambda: next((window for window in self.session.windows()
                                               if window["name"] != "Game"), None),
                                 5 if answered < at_least else 1, "a message box")
            except Failure:
                if answered < at_least:
                    raise
                return answered
            if not box["floating"]:
                raise Failure(f"the message box {box['name']!r} is not a floating window of its own")
            wait_until(lambda: any(window["focused"] and window["name"] != "Game"
                                   for window in self.session.windows()), 5, "the message box to take the keyboard")
            self.session.press_key("Return")
            wait_until(lambda: all(window["id"] != box["id"] for window in self.session.windows()), 5,
                       "the message box to close")
            answered += 1

    def run(self):
        session = self.session
        self.step("start the game and type a Cyrillic name into the prompt")
        session.start_game()
        wait_until(lambda: any(window["focused"] for window in session.windows()), 15,
                   "the name prompt to take the keyboard")
        session.type_text(NAME)
        session.press_key("Return")

        self.step("the main window shows its buffer as it is at the output's scale")
        self.main = self.placed_window("Game")
        if (self.main["width"], self.main["height"]) != (620, 601):
            raise Failure(f"the main window is {self.main['width']}x{self.main['height']} logical pixels, not 620x601")
        if not self.main["floating"]:
            raise Failure("the main window of a fixed size is tiled instead of floating")
        wait_until(lambda: session.window_named("Game")["focused"], 5, "the main window to take the keyboard")
        shot = session.screenshot(self.main["x"], self.main["y"], 620, 601)
        expected = (620 * session.scale, 601 * session.scale)
        if (shot.width, shot.height) != expected:
            raise Failure(f"the window covers {shot.width}x{shot.height} output pixels, not {expected}")
        if session.scale > 1 and shot.is_pixel_doubled():
            raise Failure("the compositor stretched a picture drawn at factor 1 instead of showing the game's own")

        self.step("the unlock code opens auto-assembly, with a message box on top")
        session.click(*self.client_point(PASSWORD_EDIT))
        session.type_text(UNLOCK_CODE)
        session.click(*self.client_point(UNLOCK_BUTTON))
        self.answer_message_boxes(at_least=1)

        self.step("F2 deals a game; a click slides a tile")
        ordered = self.settled(self.board())
        session.press_key("F2")
        self.wait_for_board_change(ordered, 5, "F2 to deal the tiles")
        self.slide_a_tile()

        self.step("auto-assembly wins the game and the record is saved with the Cyrillic name")
        session.click(*self.client_point(AUTO_ASSEMBLE))
        self.answer_message_boxes(at_least=2)
        records = os.path.join(session.env["XDG_DATA_HOME"], "pyatnashki", "RecordGame.gms")
        wait_until(lambda: os.path.isfile(records) and NAME.encode("cp1251") in open(records, "rb").read(), 5,
                   "the record with the player's name")

        self.step("the help menu opens as a popup and its item opens the About box")
        x, y = self.client_point(HELP_MENU)
        below = session.screenshot(x, y + 12, 120, 40).pixels
        session.click(x, y)
        wait_until(lambda: session.screenshot(x, y + 12, 120, 40).pixels != below, 5, "the popup menu to show")
        session.click(x + 30, y + 21)
        about = wait_until(lambda: next((window for window in session.windows() if window["name"] != "Game"), None),
                           5, "the About box")
        if not about["floating"]:
            raise Failure("the About box is not a floating window of its own")
        session.press_key("Escape")
        wait_until(lambda: len(session.windows()) == 1, 5, "the About box to close")

        self.step("the compositor's close request ends the program and keeps the record")
        for _ in range(2):  # the first only stops a game the play-again answer may have dealt
            session.swaymsg(f"[pid={session.game.pid}] kill")
            try:
                session.game.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                continue
        if session.game.poll() != 0:
            raise Failure(f"the program did not end well on the close request:\n{session.game_log()}")
        if NAME.encode("cp1251") not in open(records, "rb").read():
            raise Failure("the record lost the player's name")

    def slide_a_tile(self):
        for row in range(4):
            for column in range(4):
                before = self.board()
                self.session.click(*self.client_point((TILE_LEFT + column * TILE_WIDTH + TILE_WIDTH // 2,
                                                       TILE_TOP + row * TILE_HEIGHT + TILE_HEIGHT // 2)))
                try:
                    self.wait_for_board_change(before, 1.0, "a slide")
                    return
                except Failure:
                    continue
        raise Failure("no click on any tile changed the board")


class CaptionWalk(Walkthrough):
    """Where the compositor draws no title bars (the game is kept from seeing sway's offer of
    them), the game draws the classic caption: the title on the active colours, the boxes, a
    press-and-drag that moves the window, and the close box."""

    def __init__(self, session, preload):
        super().__init__(session)
        self.preload = preload

    def run(self):
        session = self.session
        self.step("start the game where the compositor draws no frames")
        session.start_game(preload=self.preload)
        wait_until(lambda: any(window["focused"] for window in session.windows()), 15, "the name prompt")
        session.type_text(NAME)
        session.press_key("Return")
        main = self.placed_window("Game")
        wait_until(lambda: session.window_named("Game")["focused"], 5, "the main window to take the keyboard")

        self.step("the caption frames the window, with the title on the active colours")
        if (main["width"], main["height"]) != CAPTIONED_SIZE:
            raise Failure(f"the captioned window is {main['width']}x{main['height']}, not {CAPTIONED_SIZE}")
        scale = session.scale
        shot = session.screenshot(main["x"], main["y"], CAPTIONED_SIZE[0], 24)
        left = shot.pixel(3 * scale, 20 * scale)  # the bar's first column, below the icon
        if left != bytes((10, 36, 106)):
            raise Failure(f"the caption's left end is {tuple(left)}, not the active colour (10, 36, 106)")
        title = sum(shot.pixel(x, y) == b"\xff\xff\xff" for y in range(3 * scale, 21 * scale)
                    for x in range(21 * scale, 200 * scale))
        if title < 20 * scale * scale:
            raise Failure(f"the caption shows no title ({title} white pixels)")
        close = shot.pixel(CLOSE_BOX[0] * scale, CLOSE_BOX[1] * scale)
        if close != bytes((0, 0, 0)) and close != bytes((212, 208, 200)):
            raise Failure(f"no close box at the caption's right end ({tuple(close)})")

        self.step("a press-and-drag on the caption moves the window")
        start = (main["x"] + 300, main["y"] + 10)
        session.drag(start, (start[0] + 100, start[1] + 80))
        moved = wait_until(lambda: (lambda now: now if (now["x"], now["y"]) != (main["x"], main["y"]) else None)(
            session.window_named("Game")), 5, "the window to move")
        # The compositor follows the pointer from the moment it takes the game's request: on a
        # busy machine after the drag's first steps, so the window goes the drag's way, not as far.
        dx, dy = moved["x"] - main["x"], moved["y"] - main["y"]
        if not (0 < dx <= 104 and 0 < dy <= 84):
            raise Failure(f"the window moved from {main['x']},{main['y']} to {moved['x']},{moved['y']}")

        self.step("the close box ends the idle program")
        session.click(moved["x"] + CLOSE_BOX[0], moved["y"] + CLOSE_BOX[1])
        try:
            status = session.game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            raise Failure("the close box did not end the idle program") from None
        if status != 0:
            raise Failure(f"the program ended with status {status}:\n{session.game_log()}")


SWAY_TOOLS = ("sway", "swaymsg", "wtype", "grim")


def missing_tool(tools=SWAY_TOOLS):
    """Why a test cannot run here: the first of `tools` that is not installed; None when all are."""
    for tool in tools:
        if shutil.which(tool) is None:
            return f"{tool} is not installed (scripts/install-deps.sh installs it)"
    return None


def end_on_signals():
    """A signal ends the test as a failure, through the sessions' clean-up."""
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))


def played_in_sway(game, pointer, scale, failure_shot, play):
    """Runs `play(session)` in a private sway at `scale`: True when it passes; on a Failure the
    screen goes to `failure_shot`, the game's output is printed, and it is False."""
    with SwaySession(game, pointer, scale) as session:
        try:
            play(session)
        except Failure as failure:
            print(f"FAILED: {failure}", flush=True)
            session.save_screen(failure_shot)
            print(f"the screen is in {os.path.abspath(failure_shot)}")
            if session.game is not None:
                print(session.game_log())
            return False
    return True


def play_in_sway(game, pointer, scale, failure_shot, play):
    """A whole test of one session: its exit status."""
    end_on_signals()
    if not played_in_sway(game, pointer, scale, failure_shot, play):
        return 1
    print("PASSED")
    return 0


def sway_arguments(description, failure_shot):
    """The command line every walk in sway shares: --game, --pointer and --failure-shot."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", required=True, help="the pyatnashki executable")
    parser.add_argument("--pointer", required=True, help="the virtual pointer client")
    parser.add_argument("--failure-shot", default=failure_shot, help="where the screen goes on failure")
    return parser


def skip_reason(*reasons):
    """SKIP, said on the output, when one of `reasons` (a text, or None) is given; else None."""
    for reason in reasons:
        if reason:
            print(f"SKIP: {reason}")
            return SKIP
    return None


def walk_from_command_line(description, failure_shot, walk, tools=SWAY_TOOLS, more_arguments=None, skip=None):
    """A whole walk in one private sway, from its command line (`sway_arguments` and what
    `more_arguments(parser)` adds, --scale among them if the walk takes one): SKIP when a tool is
    missing or `skip()` gives a reason; else `walk(session, arguments)` and its exit status."""
    parser = sway_arguments(description, failure_shot)
    if more_arguments is not None:
        more_arguments(parser)
    arguments = parser.parse_args()
    skipped = skip_reason(missing_tool(tools), skip() if skip is not None else None)
    if skipped is not None:
        return skipped
    return play_in_sway(arguments.game, arguments.pointer, getattr(arguments, "scale", 1), arguments.failure_shot,
                        lambda session: walk(session, arguments))


def main():
    def more_arguments(parser):
        parser.add_argument("--scale", type=int, default=1, help="the output's scale")
        parser.add_argument("--hide-decorations", help="the library that hides the compositor's frames from the "
                            "game: the walk then checks the caption the game draws")

    def walk(session, arguments):
        if arguments.hide_decorations:
            CaptionWalk(session, os.path.abspath(arguments.hide_decorations)).run()
        else:
            Walkthrough(session).run()

    return walk_from_command_line(__doc__, "e2e-sway-failure.png", walk, more_arguments=more_arguments)


if __name__ == "__main__":
    sys.exit(main())
