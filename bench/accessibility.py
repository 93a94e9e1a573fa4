#!/usr/bin/env python3
"""What screen readers cost pyatnashki, beside the floor (a bare Xlib program shaped like the game's
window), in one run on a private Xvfb: with no session bus, with a session bus that offers no
accessibility service, and with the accessibility bus running. For each: start to the first window
mapped, start to its final picture, then resident memory and CPU time once the bridge has settled;
and CPU time while a game runs idle, its clock ticking, with no screen reader listening."""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

from measure import Bench, Floor, Pyatnashki, wait_until

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SETTLE_SECONDS = 3  # past the bridge's registration, and past its two seconds of patience
IDLE_SECONDS = 10


class SessionBus:
    """A private dbus-daemon whose only service, when asked for, is the accessibility launcher."""

    def __init__(self, bench, name, with_launcher):
        folder = os.path.join(bench.folder, name)
        services = os.path.join(folder, "services")
        os.makedirs(services)
        if with_launcher:
            with open(os.path.join(services, "org.a11y.Bus.service"), "w") as service:
                service.write(f"[D-BUS Service]\nName=org.a11y.Bus\nExec={LAUNCHER}\n")
        socket = os.path.join(folder, "bus")
        config = os.path.join(folder, "session.conf")
        with open(config, "w") as file:
            file.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path={socket}</listen><servicedir>{services}</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
  <allow own="*"/></policy></busconfig>
""")
        self.env = dict(bench.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + socket)
        self.daemon = subprocess.Popen(["dbus-daemon", "--nofork", f"--config-file={config}"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       preexec_fn=os.setpgrp)
        wait_until(lambda: os.path.exists(socket), 10, "the private session bus")
        if with_launcher:
            # The launcher and the accessibility bus start once, before anything is measured: a
            # desktop has them running long before the game starts.
            subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, timeout=30, check=True)
            time.sleep(1)

    def close(self):
        os.killpg(self.daemon.pid, signal.SIGTERM)
        self.daemon.wait(timeout=10)


def measure(bench, program, env, runs):
    """Medians over `runs` starts: map and final picture in ms, resident MB and CPU ms once settled."""
    saved = bench.env
    bench.env = env
    mapped, final, resident, cpu = [], [], [], []
    try:
        for _ in range(runs):
            launched = bench.launch(program.command)
            time.sleep(SETTLE_SECONDS)
            mapped.append(launched.map_ms)
            final.append(launched.final_ms)
            resident.append(launched.resident_megabytes())
            cpu.append(launched.cpu_milliseconds())
            launched.stop()
    finally:
        bench.env = saved
    return [statistics.median(values) for values in (mapped, final, resident, cpu)]


def measure_idle(bench, program, env):
    """CPU ms over IDLE_SECONDS with a game running, its clock ticking, and nobody listening."""
    saved = bench.env
    bench.env = env
    try:
        launched = bench.launch(program.command)
        try:
            program.start_playing(bench, launched)
            time.sleep(1)
            before = launched.cpu_milliseconds()
            time.sleep(IDLE_SECONDS)
            return launched.cpu_milliseconds() - before
        finally:
            launched.stop()
    finally:
        bench.env = saved


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=7)
    arguments = parser.parse_args()
    for tool in ("dbus-daemon", "dbus-send", LAUNCHER):
        if shutil.which(tool) is None and not os.path.exists(tool):
            print(f"{tool} is missing: scripts/install-deps.sh test installs it")
            return 1
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))

    game, floor = Pyatnashki(arguments.game, 1), Floor(arguments.floor, 1)
    bench = Bench(arguments.probe, 1)
    buses = []
    results = {}
    try:
        game.prepare(bench)
        no_bus = {key: value for key, value in bench.env.items() if key != "DBUS_SESSION_BUS_ADDRESS"}
        buses.append(SessionBus(bench, "plain", with_launcher=False))
        buses.append(SessionBus(bench, "accessible", with_launcher=True))
        settings = [("no session bus", no_bus), ("session bus, no accessibility service", buses[0].env),
                    ("accessibility bus running", buses[1].env)]
        # Rounds alternate the settings, so that a busy moment of the machine falls on all alike.
        samples = {(label, program.name): [] for label, _ in settings for program in (game, floor)}
        for _ in range(arguments.runs):
            for label, env in settings:
                for program in (game, floor):
                    print(f"{label}: {program.name} ...", flush=True)
                    samples[(label, program.name)].append(measure(bench, program, env, 1) +
                                                          [measure_idle(bench, program, env)])
        for key, values in samples.items():
            results[key] = [statistics.median(column) for column in zip(*values)]
    finally:
        for bus in buses:
            bus.close()
        bench.close()

    print()
    print(f"Medians of {arguments.runs} starts; memory and CPU {SETTLE_SECONDS} s after the start.")
    print()
    print(f"| setting | measure | {game.name} | {floor.name} | {game.name} ÷ floor |")
    print("|---|---|---:|---:|---:|")
    measures = ("start to first window mapped, ms", "start to its final picture, ms", "resident memory, MB",
                f"CPU time in the first {SETTLE_SECONDS} s, ms", f"CPU time in {IDLE_SECONDS} s idle, a game running, ms")
    for label, _ in settings:
        for index, name in enumerate(measures):
            value, base = results[(label, game.name)][index], results[(label, floor.name)][index]
            ratio = f"{value / base:.2f}" if base > 0 else "-"
            print(f"| {label} | {name} | {value:.1f} | {base:.1f} | {ratio} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
