#!/usr/bin/env python3
"""Reads and plays the real pyatnashki as a screen reader does, over AT-SPI on a private session bus
in a private Xvfb; and starts it with no session bus and with an accessibility launcher that hangs."""

import os
import signal
import subprocess
import sys
import time

from play_in_xvfb import SKIP, Failure, Session, die_with_parent, run_from_command_line, wait_until

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The reader runs in Debian's own Python, where python3-pyatspi is installed.
SYSTEM_PYTHON = "/usr/bin/python3"
UNLOCK_CODE = "GolemWakesNow"  # the default, as no settings file exists in the private home


class BusSession(Session):
    """The private X server and home of the walk-throughs, plus a private session bus whose only
    service is the accessibility launcher, real or one that never answers."""

    def __init__(self, game, close_tool):
        super().__init__(game, close_tool)
        self.bus = None

    def __exit__(self, *exception):
        self.stop_bus()
        return super().__exit__(*exception)

    def stop_bus(self):
        """Ends the bus's process group: the launcher, the accessibility bus and the registry with it."""
        if self.bus is None:
            return
        try:
            os.killpg(self.bus.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.bus.wait(timeout=10)
        self.bus = None
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def without_bus(self):
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"):
            self.env.pop(name, None)

    def start_bus(self, launcher_command):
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
        self.bus = subprocess.Popen(["dbus-daemon", "--nofork", f"--config-file={config}"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        wait_until(lambda: os.path.exists(socket), 10, "the private session bus")

    def start_game_and_time_the_map(self):
        """Starts the game and gives the seconds until its name prompt is on the screen."""
        started = time.monotonic()
        self.start_game()
        wait_until(lambda: self.visible_windows("--pid", str(self.game.pid)), 10, "the name prompt")
        return time.monotonic() - started

    def answer_prompt(self):
        self.xdotool("type", "--delay", "20", "Tester")
        self.xdotool("key", "Return")
        return wait_until(lambda: self.visible_windows("--name", "^Game$"), 10, "the main window")[0]

    def start_game_telling_its_libraries(self):
        """Starts the game with the dynamic loader telling in its log each library it opens, so that
        a library opened and closed again still shows."""
        self.env["LD_DEBUG"] = "files"
        try:
            return self.start_game_and_time_the_map()
        finally:
            del self.env["LD_DEBUG"]

    def opened_libsystemd(self):
        return "libsystemd.so" in self.game_log()


def step(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


def without_session_bus(session):
    step("no session bus: the game maps at once and loads no bus library")
    session.without_bus()
    seconds = session.start_game_telling_its_libraries()
    session.answer_prompt()
    if session.opened_libsystemd():
        raise Failure("the game loaded libsystemd with no session bus to speak to")
    step(f"mapped in {seconds:.2f} s")
    return seconds


def with_hung_launcher(session, baseline):
    step("a session bus whose accessibility launcher never answers")
    session.start_bus("/bin/sleep 600")
    seconds = session.start_game_and_time_the_map()
    step(f"mapped in {seconds:.2f} s")
    # The address is asked only after the first paint and never waited for: a wait for the
    # launcher would delay the window by the bridge's two seconds.
    if seconds > baseline + 1.0:
        raise Failure(f"the window took {seconds:.2f} s to map against {baseline:.2f} s without a bus")
    window = session.answer_prompt()
    before = session.screenshot(window).pixels
    time.sleep(2.5)  # past the bridge's time-out
    session.xdotool("key", "--window", str(window), "F2")
    wait_until(lambda: session.screenshot(window).pixels != before, 5, "F2 to deal while the launcher hangs")
    if session.game.poll() is not None:
        raise Failure(f"the game ended:\n{session.game_log()}")


def switched_off(session):
    step("NO_AT_BRIDGE=1 beside a working accessibility bus: the game keeps off it")
    session.env["NO_AT_BRIDGE"] = "1"
    try:
        session.start_game_telling_its_libraries()
        time.sleep(1)  # well past the first paint, where the bridge would start
        if session.opened_libsystemd():
            raise Failure("the game loaded libsystemd although NO_AT_BRIDGE=1 turns screen readers off")
    finally:
        del session.env["NO_AT_BRIDGE"]
    session.game.kill()
    session.game.wait(timeout=10)


def with_screen_reader(session, script):
    step("the accessibility launcher, and a screen reader's client")
    session.start_game_and_time_the_map()
    session.answer_prompt()
    reader = subprocess.run([SYSTEM_PYTHON, script, "--read"], env=session.env, timeout=120, text=True,
                            capture_output=True)
    sys.stdout.write(reader.stdout)
    if reader.returncode != 0:
        raise Failure(f"the reader failed:\n{reader.stderr[-3000:]}\n{session.game_log()}")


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


def quiet_without_listeners(session):
    step("the screen reader gone: the running clock sends nothing to the accessibility bus")
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], env=session.env, capture_output=True, text=True, timeout=10)
    address = reply.stdout.split('"')[1]
    time.sleep(0.5)  # for the registry to tell that the reader's listeners left
    monitor = subprocess.Popen(["dbus-monitor", "--address", address, "type='signal',interface='org.a11y.atspi.Event.Object'"],
                               env=session.env, stdout=subprocess.PIPE, text=True, preexec_fn=die_with_parent)
    time.sleep(3)  # three ticks of the clock
    monitor.terminate()
    signals = monitor.communicate(timeout=10)[0].count("interface=org.a11y.atspi.Event.Object")
    if signals:
        raise Failure(f"{signals} events went out that no screen reader had asked for")
    if session.game.poll() is not None:
        raise Failure(f"the game ended:\n{session.game_log()}")


def walk(session, script):
    baseline = without_session_bus(session)
    session.close_window(session.visible_windows("--name", "^Game$")[0])
    session.game.wait(timeout=10)
    with_hung_launcher(session, baseline)
    session.game.kill()
    session.game.wait(timeout=10)
    session.stop_bus()
    session.start_bus(LAUNCHER)
    switched_off(session)
    with_screen_reader(session, script)
    quiet_without_listeners(session)


def main():
    if "--read" in sys.argv:
        return read()
    for path in (LAUNCHER, SYSTEM_PYTHON):
        if not os.path.exists(path):
            print(f"SKIP: {path} is not installed (scripts/install-deps.sh installs at-spi2-core)")
            return SKIP
    if subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        print("SKIP: python3-pyatspi is not installed (scripts/install-deps.sh installs it)")
        return SKIP
    script = os.path.abspath(__file__)
    return run_from_command_line(__doc__, lambda session: walk(session, script), "e2e-screen-reader-failure.png",
                                 tools=("Xvfb", "xdotool", "xwd", "dbus-daemon", "dbus-send", "dbus-monitor"), session_class=BusSession)


if __name__ == "__main__":
    sys.exit(main())
