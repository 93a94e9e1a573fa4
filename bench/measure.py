#!/usr/bin/env python3
"""Measures pyatnashki, a reference fifteen puzzle and the floor (a bare Xlib program shaped like the
game's window) side by side on a private Xvfb: start to first window mapped, start to that window's
final picture, resident memory, CPU while idle, click to first changed pixel."""

import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time



def die_with_parent():
    """Run in each child: the kernel ends it if this script is killed."""
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def wait_until(condition, timeout, what, interval=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(interval)


class Bench:
    """The private X server and folders, and the tools that drive and watch programs in them."""

    def __init__(self, probe, scale=1):
        self.probe = probe
        # A screen as much denser as the factor, so that the game keeps the factor asked for.
        screen = f"{1280 * scale}x{1024 * scale}x24"
        self.folder = tempfile.mkdtemp(prefix="pyatnashki-bench-")
        self.server_log = os.path.join(self.folder, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(self.server_log, "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                 "-noreset"], pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):  # the server writes its number once it takes connections
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        number = number.decode().strip()
        os.close(read_end)
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("XDG_", "DBUS_", "LC_")) and key not in ("HOME", "DISPLAY")}
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        nowhere = "unix:path=" + os.path.join(self.folder, "no-bus")
        self.env.update(DISPLAY=":" + number, HOME=os.path.join(self.folder, "home"),
                        XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                        XDG_DATA_HOME=os.path.join(self.folder, "data"),
                        XDG_CACHE_HOME=os.path.join(self.folder, "cache"),
                        XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
                        DBUS_SESSION_BUS_ADDRESS=nowhere, LANG="C.UTF-8")

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                              timeout=10).stdout.split()

    def launch(self, command):
        return Launched(self, command)

    def click(self, window, x, y, rectangle, timeout_ms):
        answer = subprocess.run([self.probe, "click", str(window), str(x), str(y), *map(str, rectangle),
                                 str(timeout_ms)], env=self.env, capture_output=True, text=True,
                                timeout=30, check=True).stdout.split()
        return float(answer[1]) if answer and answer[0] == "changed" else None


class Launched:
    """A program started by the probe, which reports its first mapped window and ends it on request."""

    def __init__(self, bench, command):
        self.probe = subprocess.Popen([bench.probe, "launch", *command], env=bench.env, cwd=bench.folder,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                      preexec_fn=die_with_parent)
        words = self.probe.stdout.readline().split()
        if len(words) != 4 or words[0] != "mapped":
            with open(bench.server_log, errors="replace") as log:
                server = log.read()[-2000:]
            raise RuntimeError(f"{command[0]} showed no window; the X server said:\n{server}")
        self.map_ms, self.pid, self.window = float(words[1]), int(words[2]), int(words[3])
        words = self.probe.stdout.readline().split()  # the probe watches the window until it settles
        self.final_ms = float(words[1]) if len(words) == 2 and words[0] == "final" else float("nan")

    def stop(self):
        self.probe.stdin.close()
        self.probe.wait(timeout=10)

    def resident_megabytes(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        raise RuntimeError("no VmRSS")

    def cpu_milliseconds(self):
        """Time on a CPU so far, all threads, from the scheduler's nanosecond counters."""
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        return total / 1e6


class Pyatnashki:
    name = "pyatnashki"

    def __init__(self, executable, scale):
        self.command = [executable]
        self.scale = scale
        # The layout at that factor: dialog units with the base units of round(11 x scale) pixels.
        font = int(11 * scale + 0.5)
        self.base = ((6 * font * 2 + 11) // 22, (13 * font * 2 + 11) // 22)

    def units(self, value, horizontal):
        """Dialog units to pixels, rounded to the nearest as the game rounds them."""
        base, per = (self.base[0], 4) if horizontal else (self.base[1], 8)
        return (value * base * 2 + per) // (per * 2)

    def prepare(self, bench):
        folder = os.path.join(bench.env["XDG_CONFIG_HOME"], "pyatnashki")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "settings.ini"), "w") as settings:
            settings.write(f"scale = {self.scale}\n")

    def start_playing(self, bench, launched):
        """Answers the name prompt and deals a game, so the clock runs; returns the main window."""
        wait_until(lambda: bench.xdotool("getwindowfocus") == [str(launched.window)], 5, "the name prompt")
        bench.xdotool("type", "--delay", "10", "Bench")
        bench.xdotool("key", "Return")
        window = int(wait_until(lambda: bench.xdotool("search", "--onlyvisible", "--pid", str(launched.pid),
                                                      "--name", "^Game$"), 10, "the main window")[0])
        wait_until(lambda: bench.xdotool("getwindowfocus") == [str(window)], 5, "the main window's focus")
        bench.xdotool("key", "F2")
        values = dict(line.split("=", 1) for line in bench.xdotool("getwindowgeometry", "--shell", str(window)))
        menu = int(values["HEIGHT"]) - self.units(358, False)
        self.menu = menu if 0 < menu < 60 * self.scale else 19
        return window

    def cells(self):
        """Click points and the rectangle each one is expected to change: the sixteen tiles."""
        width, height = self.units(30, True), self.units(30, False)
        for row in range(4):
            for column in range(4):
                left = self.units(7 + 30 * column, True)
                top = self.menu + self.units(7 + 30 * row, False)
                yield left + width // 2, top + height // 2, (left, top, left + width, top + height)

    settle_seconds = 0.2


class SgtFifteen:
    name = "sgt-fifteen"

    def __init__(self, executable):
        self.command = [executable]

    def prepare(self, bench):
        pass

    def start_playing(self, bench, launched):
        return launched.window

    def cells(self):
        # Its default 4x4 board: 48-pixel cells from (24, 49), measured on this package's window.
        for row in range(4):
            for column in range(4):
                left, top = 24 + 48 * column, 49 + 48 * row
                yield left + 24, top + 24, (left, top, left + 48, top + 48)

    settle_seconds = 0.5  # its slide is animated


class Floor:
    """bench/floor: the least an Xlib program shaped like the game's window does."""
    name = "floor-fb"

    def __init__(self, executable, scale):
        self.command = [executable, str(scale)]
        self.scale = scale

    def prepare(self, bench):
        pass

    def start_playing(self, bench, launched):
        return launched.window

    def cells(self):
        k = self.scale
        for row in range(4):
            for column in range(4):
                left, top = 11 + 45 * column, 11 + 49 * row
                yield (left + 22) * k, (top + 24) * k, (left * k, top * k, (left + 45) * k, (top + 49) * k)

    settle_seconds = 0.2


def measure_start(bench, programs, runs):
    mapped = {program.name: [] for program in programs}
    final = {program.name: [] for program in programs}
    for _ in range(runs):
        for program in programs:  # alternating, so that a noisy moment hurts all alike
            launched = bench.launch(program.command)
            mapped[program.name].append(launched.map_ms)
            final[program.name].append(launched.final_ms)
            launched.stop()
    return ({name: statistics.median(values) for name, values in mapped.items()},
            {name: statistics.median(values) for name, values in final.items()})


def measure_idle(bench, programs, idle_seconds, rounds):
    """CPU time of each program over `idle_seconds` with nothing to do but run its clock; the median
    of `rounds`. The programs idle at the same time, so that a busy moment of the machine falls on
    all of them alike; one after the other, the figures swing by a third from run to run."""
    launched = []
    try:
        for program in programs:  # one by one: each takes the keyboard while it is set playing
            instance = bench.launch(program.command)
            launched.append(instance)
            program.start_playing(bench, instance)
        time.sleep(1)
        samples = {program.name: [] for program in programs}
        for _ in range(rounds):
            before = [instance.cpu_milliseconds() for instance in launched]
            time.sleep(idle_seconds)
            for program, instance, start in zip(programs, launched, before):
                samples[program.name].append(instance.cpu_milliseconds() - start)
        return {name: statistics.median(values) for name, values in samples.items()}
    finally:
        for instance in launched:
            instance.stop()


def measure_running(bench, program, clicks):
    launched = bench.launch(program.command)
    try:
        window = program.start_playing(bench, launched)
        time.sleep(1)
        resident = launched.resident_megabytes()
        latencies = []
        for attempt in range(64):
            if len(latencies) >= clicks:
                break
            cells = list(program.cells())
            x, y, rectangle = cells[attempt % len(cells)]
            latency = bench.click(window, x, y, rectangle, 300)
            if latency is not None:
                latencies.append(latency)
            time.sleep(program.settle_seconds)
        click = statistics.median(latencies) if latencies else float("nan")
        return resident, click
    finally:
        launched.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--scale", type=int, default=1, help="the game's and the floor's pixel factor")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle-seconds", type=int, default=30)
    parser.add_argument("--idle-rounds", type=int, default=3)
    parser.add_argument("--clicks", type=int, default=10)
    arguments = parser.parse_args()
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))

    programs = [Pyatnashki(arguments.game, arguments.scale), SgtFifteen(arguments.reference),
                Floor(arguments.floor, arguments.scale)]
    bench = Bench(arguments.probe, arguments.scale)
    try:
        for program in programs:
            program.prepare(bench)
        print(f"start to first window mapped and to its final picture: {arguments.runs} runs each ...", flush=True)
        mapped, final = measure_start(bench, programs, arguments.runs)
        print(f"CPU while idle, all at once: {arguments.idle_rounds} rounds of {arguments.idle_seconds} s ...",
              flush=True)
        idle = measure_idle(bench, programs, arguments.idle_seconds, arguments.idle_rounds)
        running = {}
        for program in programs:
            print(f"{program.name}: memory, {arguments.clicks} clicks ...", flush=True)
            running[program.name] = measure_running(bench, program, arguments.clicks)
    finally:
        bench.close()

    game, reference, floor = (program.name for program in programs)
    rows = [
        (f"start to first window mapped, ms (median of {arguments.runs})", mapped),
        (f"start to the first window's final picture, ms (median of {arguments.runs})", final),
        ("resident memory after start, MB", {name: values[0] for name, values in running.items()}),
        (f"CPU time in {arguments.idle_seconds} s idle, ms (median of {arguments.idle_rounds})", idle),
        (f"click to first changed pixel, ms (median of {arguments.clicks})",
         {name: values[1] for name, values in running.items()}),
    ]

    def ratio(value, base):
        return f"{value / base:.2f}" if base > 0 else "-"

    print()
    print(f"Pixel factor {arguments.scale} for {game} and {floor}.")
    print()
    print(f"| measure | {game} | {reference} | {floor} | {game} ÷ floor | {reference} ÷ floor |")
    print("|---|---:|---:|---:|---:|---:|")
    for label, values in rows:
        print(f"| {label} | {values[game]:.1f} | {values[reference]:.1f} | {values[floor]:.1f} | "
              f"{ratio(values[game], values[floor])} | {ratio(values[reference], values[floor])} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
