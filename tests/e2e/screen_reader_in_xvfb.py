#!/usr/bin/env python3
"""Reads and plays the real pyatnashki as a screen reader does, over AT-SPI on a private session bus
in a private Xvfb; and starts it with no session bus and with an accessibility launcher that hangs."""

import subprocess
import sys
import time

from play_in_xvfb import SKIP, Failure, Session, die_with_parent, run_from_command_line, wait_until
from screen_reader import LAUNCHER, PrivateBus, missing_reader, read_with_screen_reader, step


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
        if self.bus is not None:
            self.bus.stop()
            self.bus = None

    def without_bus(self):
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"):
            self.env.pop(name, None)

    def start_bus(self, launcher_command):
        self.bus = PrivateBus(self.folder, self.env)
        self.bus.start(launcher_command)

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


def with_screen_reader(session):
    step("the accessibility launcher, and a screen reader's client")
    session.start_game_and_time_the_map()
    session.answer_prompt()
    read_with_screen_reader(session.env, session.game_log)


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


def walk(session):
    baseline = without_session_bus(session)
    session.close_window(session.visible_windows("--name", "^Game$")[0])
    session.game.wait(timeout=10)
    with_hung_launcher(session, baseline)
    session.game.kill()
    session.game.wait(timeout=10)
    session.stop_bus()
    session.start_bus(LAUNCHER)
    switched_off(session)
    with_screen_reader(session)
    quiet_without_listeners(session)


def main():
    missing = missing_reader()
    if missing:
        print(f"SKIP: {missing}")
        return SKIP
    return run_from_command_line(__doc__, walk, "e2e-screen-reader-failure.png",
                                 tools=("Xvfb", "xdotool", "xwd", "dbus-daemon", "dbus-send", "dbus-monitor"), session_class=BusSession)


if __name__ == "__main__":
    sys.exit(main())
