"""A screen reader's client for the end-to-end tests of every display: a private session bus whose
only service is the accessibility launcher, and a reader that reads and plays the game over
AT-SPI through pyatspi. The reader runs in Debian's own Python, where python3-pyatspi is: run
this file with --read, on the bus that the game uses."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Failure, die_with_parent, wait_until  # noqa: E402

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SYSTEM_PYTHON = "/usr/bin/python3"
UNLOCK_CODE = "GolemWakesNow"  # the default, as no settings file exists in the private home


def missing_reader():
    """Why no screen reader can run here, or None."""
    for path in (LAUNCHER, SYSTEM_PYTHON):
        if not os.path.exists(path):
            return f"{path} is not installed (scripts/install-deps.sh installs at-spi2-core)"
    if subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        return "python3-pyatspi is not installed (scripts/install-deps.sh installs it)"
    return None


class PrivateBus:
    """A private session bus in `folder` whose only service is an accessibility launcher, real or
    one that never answers; it writes its address into `env` and takes it out again."""

    def __init__(self, folder, env):
        self.folder = folder
        self.env = env
        self.process = None

    def start(self, launcher_command=LAUNCHER):
        services = os.path.join(self.folder, "services")
        os.makedirs(services, exist_ok=True)
        with open(os.path.join(services, "org.a11y.Bus.service"), "w") as service:
            service.write(f"[D-BUS Service]\nName=org.a11y.Bus\nExec={launcher_command}\n")
        socket = os.path.join(self.folder, "session-bus")
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as file:
            file.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>
""")
        # The services it starts find it through the environment they inherit.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket
        self.process = subprocess.Popen(["dbus-daemon", "--nofork", f"--config-file={config}"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=die_with_parent)
        wait_until(lambda: os.path.exists(socket), 10, "the private session bus")

    def stop(self):
        """Ends the bus's process group: the launcher, the accessibility bus and the registry with it."""
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=10)
        self.process = None
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)


def read_with_screen_reader(env, game_log):
    """Runs the reader over the game on the bus in `env`, which shows its main window already."""
    reader = subprocess.run([SYSTEM_PYTHON, os.path.abspath(__file__), "--read"], env=env, timeout=120, text=True,
                            capture_output=True)
    sys.stdout.write(reader.stdout)
    if reader.returncode != 0:
        raise Failure(f"the reader failed:\n{reader.stderr[-3000:]}\n{game_log()}")


def step(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


class Reader:
    """A screen reader's view through pyatspi: the tree, its actions and its events."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.on_event, "object:state-changed:focused", "object:property-change:accessible-name",
            "object:property-change:accessible-value", "window:create", "object:text-changed")
        self.application = self.wait(self.find_application, 15, "the game among the desktop's applications")
        self.frame = self.wait(lambda: self.top_level("frame", "Game"), 10, "the frame")

    def on_event(self, event):
        try:
            name = event.source.name
        except Exception:  # an object gone by now has no name to give
            name = None
        self.events.append((event.type, name, event.detail1))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.iteration(False):
                pass
            time.sleep(0.01)

    def wait(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"timed out after {timeout} s waiting for {what}")
            self.pump(0.05)

    def find_application(self):
        for application in self.pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "pyatnashki":
                return application
        return None

    def top_level(self, role, name=None):
        for window in self.application:
            if window.getRoleName() == role and (name is None or window.name == name):
                return window
        return None

    def control(self, name, role=None, within=None):
        for child in within or self.frame:
            if child.name == name and (role is None or child.getRoleName() == role):
                return child
        raise Failure(f"no control named {name!r}")

    def tiles(self):
        return [child for child in self.frame
                if child.getRoleName() == "push button" and child.description.startswith("строка")]

    def states(self, accessible):
        return {self.pyatspi.stateToString(state) for state in accessible.getState().getStates()}

    def text(self, accessible):
        return accessible.queryText().getText(0, -1)

    def click(self, accessible):
        if not accessible.queryAction().doAction(0):
            raise Failure(f"{accessible.name!r} refused its click")

    def saw(self, kind, name=None):
        return any(event[0] == kind and (name is None or event[1] == name) for event in self.events)

    def check(self, condition, what):
        if not condition:
            raise Failure(what)
        print(f"  ok: {what}", flush=True)

    def run(self):
        self.read_the_main_window()
        self.slide_a_tile_through_its_action()
        self.unlock_and_win_through_alerts()

    def read_the_main_window(self):
        step("the frame, its tiles, modes, clock, counter, bar and record")
        names = [tile.name for tile in self.tiles()]
        self.check(names == [str(number) for number in range(1, 17)], f"16 tiles named by their numbers: {names}")
        self.check(self.tiles()[6].description == "строка 2, столбец 3", "a tile's place is its description")
        modes = {name: "checked" in self.states(self.control(name, "radio button")) for name in ("Normal", "Once", "Elf")}
        self.check(modes == {"Normal": True, "Once": False, "Elf": False}, f"the mode radios, Normal checked: {modes}")
        clock = self.control("Время игры", "text")
        self.check("read only" in self.states(clock), "the clock is a read-only text")
        self.check(self.text(self.control("Кол-во ходов", "text")) == "0", "the move counter reads 0")
        bar = self.control("Progress", "progress bar").queryValue()
        self.check((bar.minimumValue, bar.maximumValue, bar.currentValue) == (0, 100, 0), "the bar's value is 0 of 0..100")
        record = self.text(self.control("Рекорд установил", "text"))
        # The first runs above may have written the records file; either way no name holds it yet.
        self.check(record.startswith("?????") and "секунд" in record, f"the record field reads {record!r}")
        self.check(self.text(self.control("Your name", "text")) == "Tester", "the player's name field")

    def slide_a_tile_through_its_action(self):
        step("Start, then a tile beside the blank clicked through its action")
        self.click(self.control("Start game", "push button"))
        tiles = self.wait(lambda: [t for t in self.tiles() if t.name == "пусто"] and self.tiles(), 5, "the deal's blank")
        names = [tile.name for tile in tiles]
        self.check(sorted(names) == sorted([str(number) for number in range(1, 16)] + ["пусто"]),
                   f"the deal names fifteen numbers and the blank: {names}")
        self.wait(lambda: self.text(self.control("Время игры", "text")).strip(), 3, "the clock to start")
        blank = names.index("пусто")
        neighbour = blank - 4 if blank >= 4 else blank + 4
        moved = names[neighbour]
        self.click(tiles[neighbour])
        swapped = lambda: [t.name for t in self.tiles()][blank] == moved and self.tiles()[neighbour].name == "пусто"
        self.wait(swapped, 5, f"tile {moved} to slide into the blank")
        self.check(True, f"tile {moved} and the blank traded names")
        self.wait(lambda: self.text(self.control("Кол-во ходов", "text")).strip() == "1", 5, "the counter at 1")
        self.check(True, "the move counter reads 1")
        self.check("focused" in self.states(self.tiles()[neighbour]), "the clicked tile has the focus")
        self.check(self.saw("object:state-changed:focused"), "a focus event came")
        self.check(self.saw("object:property-change:accessible-name", moved), f"a name event came for {moved}")
        self.check(self.saw("object:text-changed:insert", "Кол-во ходов"), "the counter's text change came")

    def alert(self, text_start):
        def shown():
            window = self.top_level("alert")
            return window if window is not None and window.description.startswith(text_start) else None
        return self.wait(shown, 10, f"an alert saying {text_start!r}")

    def answer(self, alert, button):
        self.click(self.control(button, "push button", within=alert))
        self.wait(lambda: all(window.getRoleName() != "alert" or window.description != alert.description
                              for window in self.application), 5, f"the alert to close after {button}")

    def unlock_and_win_through_alerts(self):
        step("the unlock code typed through the tree, auto-assembly, and the win's alerts")
        password = self.control("Enter the password", "password text")
        password.queryEditableText().setTextContents(UNLOCK_CODE)
        self.wait(lambda: self.text(password) == "*" * len(UNLOCK_CODE), 5, "the code in the field, as stars")
        self.check(True, "the password field shows stars, never the code")
        self.click(self.control("OK!", "push button"))
        unlocked = self.alert("Поздравляю!! Ты угадал пароль!!!")
        self.check("modal" in self.states(unlocked), "the unlock's alert is modal")
        self.answer(unlocked, "OK")
        assemble = self.control("Aвтосборка", "push button")
        self.wait(lambda: "enabled" in self.states(assemble), 5, "auto-assembly to be enabled")
        self.click(assemble)
        won = self.alert("Поздравляю!!!Ты победил!")
        self.check(won.getRoleName() == "alert", f"the win reads as an alert: {won.description!r}")
        self.check(self.saw("window:create"), "window create events came")
        bar = self.control("Progress", "progress bar").queryValue()
        self.check(bar.currentValue == 100, "the bar stands at 100")
        self.check(self.saw("object:property-change:accessible-value"), "a value event came")
        self.answer(won, "OK")
        self.answer(self.alert("Поздравляю, Tester!"), "OK")
        self.answer(self.alert("Ты желаешь еще сыграть?"), "Нет")
        self.check(self.control("Start game", "push button") is not None, "No stops the game")
        # A game left running, so that its clock changes the screen after the reader has gone.
        self.click(self.control("Start game", "push button"))
        self.wait(lambda: self.control("Restart", "push button"), 5, "the next game to start")


def read():
    try:
        Reader().run()
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    return 0



if __name__ == "__main__" and "--read" in sys.argv:
    sys.exit(read())
