#!/usr/bin/env python3
"""Plays the real pyatnashki.exe under wine in a private Xvfb and wine prefix, as a player would:
a player whose roaming folder has Cyrillic letters and who kept a record with the classic program in
C:\WINDOWS; a Cyrillic name typed with a Russian layout, a deal, slides, a won game whose record is
saved in code page 1251; the session ended with the record's box open; two copies winning at once;
compares its main window with the Linux build's; installs and uninstalls it."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_xvfb import (SKIP, TILE_HEIGHT, TILE_LEFT, TILE_TOP, TILE_WIDTH, BOARD,  # noqa: E402
                          Failure, Session, die_with_parent, wait_until)

MENU_HEIGHT = 19        # the menu bar drawn at the top of the main window's client area
NAME = "Вася"
UNLOCK_CODE = "GolemWakesNow"
SECOND_NAME = "Маша"
# A record any win beats, in the file's own form; the classic program's left in C:\WINDOWS is one.
WORSE_RECORD = "Петя\r\n за \r\n9999 \r\nсекунд \r\n9999 \r\nходов ".encode("cp1251")
# The player's roaming folder moved to a folder with Cyrillic letters and a space in its name.
ROAMING = r"C:\users\Пётр Иванов\AppData\Roaming"
SHELL_FOLDERS = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\pyatnashki"


def units(value, horizontal):
    """Dialog units to client pixels at factor 1 (base units 6 x 13), rounded as the game does."""
    base, per = (6, 4) if horizontal else (13, 8)
    return (value * base * 2 + per) // (per * 2)


def centre(x, y, width, height):
    """The centre of a control of the main template, in the main window's client pixels."""
    return (units(x, True) + units(width, True) // 2,
            MENU_HEIGHT + units(y, False) + units(height, False) // 2)


PASSWORD_EDIT = centre(15, 313, 90, 16)
UNLOCK_BUTTON = centre(37, 332, 43, 17)
AUTO_ASSEMBLY_BUTTON = centre(37, 277, 60, 22)


def window_icons(session, window):
    """A window's icons (_NET_WM_ICON) by their width: each a list of ARGB pixels."""
    listing = subprocess.run(["xprop", "-display", session.display, "-id", str(window), "-notype",
                              "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                             capture_output=True, text=True, timeout=10).stdout
    if "=" not in listing:
        return {}
    values = [int(value) for value in listing.split("=", 1)[1].replace("\n", "").split(",")]
    icons, index = {}, 0
    while index + 2 <= len(values):
        width, height = values[index], values[index + 1]
        icons[width] = values[index + 2:index + 2 + width * height]
        index += 2 + width * height
    return icons


class WineSession(Session):
    """A private X server, a private wine prefix with its own persistent wineserver, and the game."""

    def __init__(self, game):
        super().__init__(game, game)
        self.wine_env = None
        self.game_name = os.path.splitext(os.path.basename(game))[0]

    def __enter__(self):
        super().__enter__()
        env = dict(self.env)
        env.update(WINEPREFIX=os.path.join(self.folder, "prefix"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree=;mshtml=")
        self.wine_env = env
        subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=True)
        # One server for every start: a program then starts in a fraction of a second.
        subprocess.Popen(["wineserver", "--persistent"], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).wait(timeout=30)
        # Two layouts, as a Russian player has them; xdotool types the Cyrillic letters through the second.
        subprocess.run(["setxkbmap", "-display", self.display, "us,ru"], env=env, timeout=10, check=True)
        return self

    def __exit__(self, *exception):
        if self.wine_env is not None:
            subprocess.run(["wineserver", "--kill"], env=self.wine_env, timeout=30)
        return super().__exit__(*exception)

    def roaming(self, *parts):
        users = os.path.join(self.wine_env["WINEPREFIX"], "drive_c", "users")
        user = next(name for name in os.listdir(users) if name != "Public")
        return os.path.join(users, user, "AppData", *parts)

    def start_game(self, executable=None):
        with open(self.log_path, "wb") as log:
            self.game = subprocess.Popen(["wine", executable or self.game_path], env=self.wine_env,
                                         cwd=self.folder, stdout=log, stderr=subprocess.STDOUT,
                                         preexec_fn=die_with_parent)

    def drive_c(self, windows_path):
        """The Linux path of a path on the prefix's drive C:."""
        return os.path.join(self.wine_env["WINEPREFIX"], "drive_c", *windows_path[3:].split("\\"))

    def move_roaming_folder(self, windows_path):
        """Points the player's roaming application data (the shell's AppData folder) elsewhere."""
        os.makedirs(self.drive_c(windows_path), exist_ok=True)
        escaped = windows_path.replace("\\", "\\\\")
        lines = ["Windows Registry Editor Version 5.00", ""]
        for key in ("User Shell Folders", "Shell Folders"):
            lines += [f"[{SHELL_FOLDERS}\\{key}]", f'"AppData"="{escaped}"', ""]
        script = os.path.join(self.folder, "roaming.reg")
        with open(script, "w", encoding="utf-16") as registry:
            registry.write("\r\n".join(lines))
        result = self.wine("regedit", "/S", script)
        if result.returncode != 0:
            raise Failure(f"regedit could not move the roaming folder: {result.stderr!r}")

    def wine(self, *arguments, timeout=120):
        return subprocess.run(["wine", *arguments], env=self.wine_env, capture_output=True, timeout=timeout)

    def game_windows(self):
        """The game's visible windows, by the class wine gives them: the executable's name."""
        return self.visible_windows("--classname", self.game_name)


class WineWalkthrough:
    def __init__(self, session, linux_game):
        self.session = session
        self.linux_game = linux_game
        self.window = 0
        self.other_copies = set()  # the main windows of other copies of the game
        self.records = None

    def step(self, text):
        print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)

    def board(self):
        left, top, right, bottom = BOARD
        return self.session.screenshot(self.window).region(left, top + MENU_HEIGHT, right, bottom + MENU_HEIGHT)

    def settled(self, board):
        def still():
            nonlocal board
            now = self.board()
            if now == board:
                return now
            board = now
            return None
        return wait_until(still, 3, "the board to stop changing", interval=0.1)

    def wait_for_board_change(self, before, timeout, what):
        return self.settled(wait_until(lambda: (lambda now: now if now != before else None)(self.board()),
                                       timeout, what, interval=0.1))

    def main_windows(self):
        return {self.window, *self.other_copies}

    def click(self, point):
        self.session.xdotool("mousemove", "--window", str(self.window), str(point[0]), str(point[1]), "click", "1")

    def answer_box(self, keys, what):
        """Waits for a message box over the main window and answers it with `keys`."""
        box = wait_until(lambda: [w for w in self.session.game_windows() if w not in self.main_windows()], 10, what)[0]
        for key in keys:
            self.session.xdotool("key", "--window", str(box), key)
            time.sleep(0.2)
        wait_until(lambda: box not in self.session.game_windows(), 10, f"{what} to close")

    def run(self):
        session = self.session
        self.step("a roaming folder with Cyrillic letters, and a record of the classic program's in C:\\WINDOWS")
        session.move_roaming_folder(ROAMING)
        self.records = os.path.join(session.drive_c(ROAMING), "pyatnashki", "RecordGame.gms")
        classic = session.drive_c(r"C:\windows\RecordGame.gms")  # C:\WINDOWS to the game
        with open(classic, "wb") as record:
            record.write(WORSE_RECORD)

        self.step("start pyatnashki.exe and type a Cyrillic name with the Russian layout")
        self.start_and_give_the_name()
        self.expect_file(self.records, WORSE_RECORD, "the classic record taken over into the roaming folder")

        self.step("the main window shows")
        width, height = session.geometry(self.window)
        if (width, height) != (620, 601):
            raise Failure(f"the main window's client area is {width} x {height}, not 620 x 601 at factor 1")
        if self.linux_game:
            self.compare_with_linux()

        self.step("F2 deals a game")
        session.xdotool("mousemove", "--window", str(self.window), "200", "580", "click", "1")
        ordered = self.settled(self.board())
        session.xdotool("key", "F2")
        self.wait_for_board_change(ordered, 10, "F2 to deal the tiles")

        self.step("a click slides a tile beside the empty place")
        self.slide_a_tile()

        self.step("the unlock code enables the auto-assembly")
        self.unlock()

        self.step("the auto-assembly wins the game: congratulation, new record, no further game")
        self.click(AUTO_ASSEMBLY_BUTTON)
        self.answer_box(["Return"], "the congratulation")
        self.answer_box(["Return"], "the new record")
        self.answer_box(["Tab", "space"], "the question whether to play again")

        self.step("F3 while idle ends the program")
        session.xdotool("key", "--window", str(self.window), "F3")
        try:
            status = session.game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end on F3 while idle") from None
        if status != 0:
            raise Failure(f"the program ended with status {status}:\n{session.game_log()}")
        self.check_record()
        self.expect_file(classic, WORSE_RECORD, "the classic record left as it was")
        self.end_the_session_with_the_record_box_open()
        self.two_copies_win_at_once()
        self.install_and_uninstall()

    def expect_file(self, path, content, what):
        try:
            with open(path, "rb") as existing:
                found = existing.read()
        except OSError as error:
            raise Failure(f"{what}: {error}") from None
        if found != content:
            raise Failure(f"{what}: {path} holds {found!r}")

    def start_and_give_the_name(self, name=NAME, start=None):
        """Starts the game (or another copy, with `start`), types the Cyrillic name into its prompt
        and waits for its main window, which becomes the one the steps play in."""
        session = self.session
        # Looked up directly: the copy that played last may have ended.
        known = {int(window) for window in session.xdotool("search", "--onlyvisible", "--classname", session.game_name)}
        (start or session.start_game)()
        prompt = wait_until(lambda: sorted(set(session.game_windows()) - known), 60, "the name prompt")[0]
        time.sleep(1)
        session.xdotool("mousemove", "--window", str(prompt), "120", "52", "click", "1")
        # The first key after a change of layout can be spent on the change: one to spare, taken back.
        session.xdotool("type", "--delay", "100", "в")
        session.xdotool("key", "--delay", "100", "BackSpace", "BackSpace")
        session.xdotool("type", "--delay", "100", name)
        session.xdotool("key", "Return")
        self.window = wait_until(lambda: sorted(set(session.visible_windows("--name", "^Game$")) - known), 20,
                                 "the main window")[0]
        return self.window

    def unlock(self):
        self.click(PASSWORD_EDIT)
        self.session.xdotool("type", "--delay", "60", UNLOCK_CODE)
        self.click(UNLOCK_BUTTON)
        self.answer_box(["Return"], "the message that the code was right")

    def end_the_session_with_the_record_box_open(self):
        """A log-off while the new record's box waits for the player: the system asks, then tells
        every window and ends the process soon after. The record is saved at the win already, so
        a worse one is put in its place while the box is open; what the file holds afterwards was
        written on the way out, before the process was gone."""
        self.step("the session ends while the record's box is open: the record is saved on the way out")
        session = self.session
        path = self.records
        with open(path, "wb") as records:
            records.write(WORSE_RECORD)
        self.start_and_give_the_name()
        self.unlock()
        session.xdotool("mousemove", "--window", str(self.window), "200", "580", "click", "1")
        session.xdotool("key", "F2")
        time.sleep(0.5)
        self.click(AUTO_ASSEMBLY_BUTTON)
        self.answer_box(["Return"], "the congratulation")
        wait_until(lambda: [w for w in session.game_windows() if w not in self.main_windows()], 10,
                   "the new record's box")
        with open(path, "wb") as records:
            records.write(WORSE_RECORD)
        self.step("wineboot --end-session: the system asks the game, then tells it")
        self.end_session([session.game])
        self.check_record()

    def end_session(self, games):
        """Ends the session as a log-off does: every copy must end by itself with status 0, leaving
        no fresh file of an unfinished save beside the records file."""
        session = self.session
        ended = subprocess.run(["wineboot", "--end-session"], env=session.wine_env, capture_output=True, timeout=60)
        if ended.returncode != 0:
            raise Failure(f"wineboot --end-session ended with {ended.returncode}: the game held the log-off up")
        for game in games:
            try:
                status = game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise Failure("the program outlived the end of the session") from None
            if status != 0:
                raise Failure(f"the program ended with status {status} at the end of the session:\n{session.game_log()}")
        strays = [name for name in os.listdir(os.path.dirname(self.records)) if name.endswith(".tmp")]
        if strays:
            raise Failure(f"the save left {strays} beside the records file")

    def two_copies_win_at_once(self):
        """Two copies of the game, each won by the auto-assembly at the same moment: both save at the
        win, and the file holds one whole record of one of them."""
        self.step("two copies win at the same moment: the records file holds one whole record")
        session = self.session
        with open(self.records, "wb") as records:
            records.write(WORSE_RECORD)
        first = self.start_and_give_the_name()
        second_log = open(os.path.join(session.folder, "second-copy.log"), "wb")
        copies = []

        def start_second():
            copies.append(subprocess.Popen(["wine", session.game_path], env=session.wine_env, cwd=session.folder,
                                           stdout=second_log, stderr=subprocess.STDOUT, preexec_fn=die_with_parent))
        self.other_copies = {first}
        second = self.start_and_give_the_name(SECOND_NAME, start_second)
        # Side by side, so that each click reaches the copy it is meant for.
        session.xdotool("windowmove", str(second), "650", "0")
        time.sleep(0.5)
        for window, other in ((first, second), (second, first)):
            self.window, self.other_copies = window, {other}
            self.unlock()
            session.xdotool("mousemove", "--window", str(window), "200", "580", "click", "1")
            session.xdotool("key", "F2")
        time.sleep(0.5)
        # The right-hand copy first: a box in the middle of the screen would cover its button.
        for window in (second, first):
            x, y = AUTO_ASSEMBLY_BUTTON
            session.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")
        # Both are told that they won; answered at once, both look at the stored record and save.
        won = wait_until(lambda: (lambda boxes: boxes if len(boxes) == 2 else None)(
            set(session.game_windows()) - {first, second}), 15, "both copies' congratulations")
        for box in won:  # the OK button, in the middle of the box's foot; a key reaches only the focused one
            width, height = session.geometry(box)
            session.xdotool("mousemove", "--window", str(box), str(width // 2), str(height - 16), "click", "1")
        wait_until(lambda: len(set(session.game_windows()) - {first, second} - won) == 2, 15,
                   "both copies' next boxes, once they have saved")
        self.window, self.other_copies = first, set()
        self.check_record(holders=(NAME, SECOND_NAME))
        strays = [name for name in os.listdir(os.path.dirname(self.records)) if name.endswith(".tmp")]
        if strays:
            raise Failure(f"the saves left {strays} beside the records file")
        # Not through the end of the session: without a window manager, wine waits two seconds for
        # each window it hides, and wineboot gives a program five.
        for game in (copies[0], session.game):
            game.kill()
            game.wait(timeout=10)
        second_log.close()

    def slide_a_tile(self):
        for row in range(4):
            for column in range(4):
                x = TILE_LEFT + column * TILE_WIDTH + TILE_WIDTH // 2
                y = MENU_HEIGHT + TILE_TOP + row * TILE_HEIGHT + TILE_HEIGHT // 2
                before = self.board()
                self.click((x, y))
                try:
                    self.wait_for_board_change(before, 1.5, "a slide")
                    return
                except Failure:
                    continue
        raise Failure("no click on any tile changed the board")

    def check_record(self, holders=(NAME,)):
        """The records file holds a whole record of one of `holders`: six lines in code page 1251."""
        self.step("RecordGame.gms in the roaming folder: six lines in code page 1251, CR LF between them")
        path = self.records
        if not os.path.isfile(path):
            raise Failure(f"no records file at {path}")
        with open(path, "rb") as records:
            data = records.read()
        lines = data.split(b"\r\n")
        expected = [None, " за ", None, "секунд ", None, "ходов "]
        if len(lines) != 6 or b"\n" in data.replace(b"\r\n", b""):
            raise Failure(f"the records file is not six lines ending in CR LF: {data!r}")
        if lines[0] not in [holder.encode("cp1251") for holder in holders]:
            raise Failure(f"the record's holder is {lines[0]!r}, not one of {holders}: {data!r}")
        for line, want in zip(lines, expected):
            if want is not None and line != want.encode("cp1251"):
                raise Failure(f"the records file holds {line!r} where {want.encode('cp1251')!r} belongs: {data!r}")
        if not lines[2].rstrip().isdigit() or not lines[4].rstrip().isdigit():
            raise Failure(f"the record's time and moves are not numbers: {data!r}")

    def compare_with_linux(self):
        """The main window drawn by the Linux build at factor 1 and by wine: the same pixels, text
        included, but for the system menu's icon that the Linux build draws in the menu bar."""
        self.step("the main window next to the Linux build's: the same pixels but for the menu bar's icon")
        time.sleep(1.5)  # the first tick has written the clock in both
        windows = self.session.screenshot(self.window)
        env = dict(self.session.env)
        env["XDG_DATA_HOME"] = os.path.join(self.session.folder, "linux-data")
        # The same record as the game under wine took over, so that both show it alike.
        os.makedirs(os.path.join(env["XDG_DATA_HOME"], "pyatnashki"), exist_ok=True)
        shutil.copyfile(self.records, os.path.join(env["XDG_DATA_HOME"], "pyatnashki", "RecordGame.gms"))
        linux = subprocess.Popen([self.linux_game], env=env, cwd=self.session.folder, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        try:
            prompt = wait_until(lambda: self.session.visible_windows("--pid", str(linux.pid)), 15, "the Linux prompt")[0]
            wait_until(lambda: self.session.focused_window() == prompt, 5, "the Linux prompt's keyboard")
            self.session.xdotool("type", "--delay", "100", NAME)
            self.session.xdotool("key", "Return")
            main = wait_until(lambda: [w for w in self.session.visible_windows("--all", "--pid", str(linux.pid), "--name", "^Game$")],
                              15, "the Linux main window")[0]
            # The picture once it is there and holds still.
            shots = []

            def drawn_and_still():
                shots.append(self.session.screenshot(main).region(0, 0, 620, 601))
                return len(shots) > 1 and shots[-1] == shots[-2] and shots[-1].count(0) < len(shots[-1]) // 2
            wait_until(drawn_and_still, 15, "the Linux main window's picture", interval=0.5)
            reference = self.session.screenshot(main)
            # The caption's icon: the program's own resource on Windows, the embedded pictures on
            # Linux; the same picture at the caption's size.
            ours, theirs = window_icons(self.session, self.window), window_icons(self.session, main)
            if 16 not in ours or ours.get(16) != theirs.get(16):
                raise Failure(f"the main window's 16-pixel icon is not the Linux build's (sizes {sorted(ours)})")
        finally:
            os.killpg(linux.pid, signal.SIGTERM)
            linux.wait(timeout=10)
        width, height = 620, 601
        differing = []
        for y in range(MENU_HEIGHT, height):
            ours = windows.region(0, y, width, y + 1)
            theirs = reference.region(0, y, width, y + 1)
            if ours != theirs:
                differing.extend(x for x in range(width) if ours[4 * x:4 * x + 3] != theirs[4 * x:4 * x + 3])
        # The menu bar: the Linux build's begins with the system menu's icon, which Windows shows in
        # the frame instead, so past the icon it holds the same items, moved by the icon's width.
        def menu_bar_moved_by(shift):
            return all(windows.region(0, y, width - shift, y + 1) == reference.region(shift, y, width, y + 1)
                       for y in range(MENU_HEIGHT))
        shift = next((shift for shift in range(MENU_HEIGHT * 2) if menu_bar_moved_by(shift)), None)
        if differing or shift is None:
            windows.save_png(os.path.abspath("e2e-windows-main.png"))
            reference.save_png(os.path.abspath("e2e-linux-main.png"))
            menu_bar = "; the menu bar differs past the icon" if shift is None else ""
            raise Failure(f"{len(differing)} pixels below the menu bar differ from the Linux build's{menu_bar} "
                          "(both pictures saved beside the failure shot)")

    def install_and_uninstall(self):
        installer = self.session.installer
        if installer is None:
            return
        session = self.session
        self.step("the installer installs silently: program, Start-menu shortcut, Apps & features entry")
        result = session.wine(installer, "/S")
        if result.returncode != 0:
            raise Failure(f"the installer ended with {result.returncode}")
        folder = session.roaming("Local", "Programs", "pyatnashki")
        program = os.path.join(folder, "pyatnashki.exe")
        shortcut = session.roaming("Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Pyatnashki.lnk")
        for path in (program, os.path.join(folder, "uninstall.exe"), shortcut):
            if not os.path.isfile(path):
                raise Failure(f"the installer left no {path}")
        # Asked again for a few seconds before it counts as missing: once, on a busy machine, reg.exe
        # printed nothing at all right after the installer ended.
        values = ("DisplayName", "DisplayIcon", "DisplayVersion", "Publisher", "EstimatedSize", "UninstallString",
                  "QuietUninstallString")
        answers = []

        def whole_entry():
            answers.append(session.wine("reg", "query", UNINSTALL_KEY))
            return all(value.encode() in answers[-1].stdout for value in values)

        try:
            wait_until(whole_entry, 10, "the uninstall entry", interval=1)
        except Failure:
            last = answers[-1]
            missing = [value for value in values if value.encode() not in last.stdout]
            raise Failure(f"the uninstall entry lacks {', '.join(missing)} (reg query ended with {last.returncode}, "
                          f"asked {len(answers)} times):\n{last.stdout.decode(errors='replace')}"
                          f"{last.stderr.decode(errors='replace')}") from None

        self.step("the uninstaller removes the program silently and keeps the player's record")
        session.wine(os.path.join(folder, "uninstall.exe"), "/S")
        wait_until(lambda: not os.path.exists(program), 30, "the uninstaller to remove the program", interval=0.5)
        wait_until(lambda: not os.path.exists(shortcut), 10, "the shortcut to go", interval=0.5)
        if not os.path.isfile(self.records):
            raise Failure("the uninstaller took the player's records with it")
        if session.wine("reg", "query", UNINSTALL_KEY).returncode == 0:
            raise Failure("the uninstall entry is still there")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, help="pyatnashki.exe")
    parser.add_argument("--installer", help="pyatnashki-<version>-setup.exe, installed and uninstalled at the end")
    parser.add_argument("--linux-game", help="the Linux build's pyatnashki, to compare the main window with")
    parser.add_argument("--failure-shot", default="e2e-windows-failure.png")
    arguments = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xwd", "xprop", "setxkbmap", "wine", "wineboot", "wineserver"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (scripts/install-deps.sh windows installs it)")
            return SKIP
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))
    linux_game = arguments.linux_game
    if linux_game and not os.access(linux_game, os.X_OK):
        print(f"FAILED: no Linux build at {linux_game} to compare the main window with")
        return 1
    with WineSession(arguments.game) as session:
        session.installer = os.path.abspath(arguments.installer) if arguments.installer else None
        try:
            WineWalkthrough(session, linux_game).run()
        except Failure as failure:
            print(f"FAILED: {failure}", flush=True)
            try:
                session.screenshot().save_png(arguments.failure_shot)
                print(f"the screen is in {os.path.abspath(arguments.failure_shot)}")
            except (subprocess.SubprocessError, Failure, OSError):
                pass
            if session.game is not None and os.path.exists(session.log_path):
                print(session.game_log())
            return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
