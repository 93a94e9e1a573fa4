#!/usr/bin/env python3
"""pyatnashki.exe beside the bare Win32 floor (bench/floor/Win32Floor.cpp), both under wine in one
private X server and wine prefix with a persistent wineserver: start to first window, resident
memory once a game runs, CPU while idle. Medians; the ratios are what the README gives."""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import measure  # noqa: E402  (the Linux bench: its X server, probe and measures serve here too)


class WineBench(measure.Bench):
    def __init__(self, probe):
        super().__init__(probe)
        self.env.update(WINEPREFIX=os.path.join(self.folder, "prefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=")
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=True)
        # Every start then finds the server and the prefix's services running, as on a desktop.
        subprocess.run(["wineserver", "--persistent"], env=self.env, timeout=30)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=30)
        super().close()


class WinePyatnashki(measure.Pyatnashki):
    name = "pyatnashki.exe"

    def __init__(self, executable):
        super().__init__(executable, 1)
        self.command = ["wine", executable]

    def prepare(self, bench):
        pass  # at 96 dots per inch the factor is 1 without a setting

    def start_playing(self, bench, launched):
        # Without a window manager wine leaves the keyboard where it was: a click in the name's edit takes it.
        prompt = measure.wait_until(lambda: bench.xdotool("search", "--onlyvisible", "--classname", "pyatnashki"),
                                    20, "the name prompt")[0]
        time.sleep(1)
        bench.xdotool("mousemove", "--window", prompt, "120", "52", "click", "1")
        bench.xdotool("type", "--delay", "50", "Bench")
        bench.xdotool("key", "Return")
        window = int(measure.wait_until(lambda: bench.xdotool("search", "--onlyvisible", "--name", "^Game$"),
                                        20, "the main window")[0])
        bench.xdotool("key", "--window", str(window), "F2")
        self.menu = 19
        return window


class WineFloor(measure.Floor):
    name = "floor.exe"

    def __init__(self, executable):
        super().__init__(executable, 1)
        self.command = ["wine", executable, "1"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle-seconds", type=int, default=30)
    parser.add_argument("--idle-rounds", type=int, default=3)
    arguments = parser.parse_args()
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))

    programs = [WinePyatnashki(arguments.game), WineFloor(arguments.floor)]
    bench = WineBench(arguments.probe)
    try:
        print(f"start to first window mapped: {arguments.runs} runs each ...", flush=True)
        mapped, _ = measure.measure_start(bench, programs, arguments.runs)
        print(f"CPU while idle, both at once: {arguments.idle_rounds} rounds of {arguments.idle_seconds} s ...",
              flush=True)
        idle = measure.measure_idle(bench, programs, arguments.idle_seconds, arguments.idle_rounds)
        resident = {}
        for program in programs:
            print(f"{program.name}: memory ...", flush=True)
            resident[program.name] = measure.measure_running(bench, program, 3)[0]
    finally:
        bench.close()

    game, floor = (program.name for program in programs)
    rows = [(f"start to first window mapped, ms (median of {arguments.runs})", mapped, 1.5),
            ("resident memory with a game running, MB", resident, 2.0),
            (f"CPU time in {arguments.idle_seconds} s idle, ms (median of {arguments.idle_rounds})", idle, 1.5)]
    print()
    print(f"| measure, under wine | {game} | {floor} | {game} ÷ floor | target |")
    print("|---|---:|---:|---:|---:|")
    for label, values, target in rows:
        ratio = values[game] / values[floor] if values[floor] > 0 else float("nan")
        print(f"| {label} | {values[game]:.1f} | {values[floor]:.1f} | {ratio:.2f} | ≤ {target} |")


if __name__ == "__main__":
    main()
