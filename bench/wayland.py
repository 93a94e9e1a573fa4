#!/usr/bin/env python3
"""Measures the game natively on Wayland beside the Wayland floor (bench/floor/WaylandFloor.cpp), and
the X11 game through XWayland, in one private sway headless: start to the first window's first
committed frame, resident memory with a game running, CPU in idle seconds. Medians; the ratios
to the floor, taken in the same run, are what carries over to other machines."""

import argparse
import glob
import json
import os
import pwd
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.02)


class Sway:
    """A private sway headless at a whole scale, run by `nobody` when started as root, with one
    virtual keyboard held open and a stream of its window events."""

    def __init__(self, scale):
        self.folder = tempfile.mkdtemp(prefix="pyatnashki-bench-sway-")
        os.chmod(self.folder, 0o755)
        runtime = os.path.join(self.folder, "runtime")
        home = os.path.join(self.folder, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home, mode=0o700)
        user = pwd.getpwnam("nobody") if os.getuid() == 0 else None
        if user is not None:
            os.chown(runtime, user.pw_uid, user.pw_gid)
            os.chown(home, user.pw_uid, user.pw_gid)
        config = os.path.join(self.folder, "sway.conf")
        with open(config, "w") as file:
            file.write(f"output HEADLESS-1 resolution {1280 * scale}x{1024 * scale} scale {scale}\n")
        os.chmod(config, 0o644)
        nowhere = "unix:path=" + os.path.join(self.folder, "no-bus")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
                    "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CONFIG_HOME": os.path.join(home, "config"),
                    "LANG": "C.UTF-8", "DBUS_SESSION_BUS_ADDRESS": nowhere, "NO_AT_BRIDGE": "1"}

        # Every program runs as sway's user: Xwayland lets only that user in.
        def become():
            os.setpgid(0, 0)
            if user is not None:
                os.setgroups([])
                os.setgid(user.pw_gid)
                os.setuid(user.pw_uid)
        self.become = become
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.sway = subprocess.Popen(["sway", "--config", config], env=sway_env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, preexec_fn=become)
        wait_until(lambda: glob.glob(os.path.join(runtime, "wayland-[0-9]")) and
                   glob.glob(os.path.join(runtime, "sway-ipc.*.sock")), 15, "sway")
        self.env["WAYLAND_DISPLAY"] = os.path.basename(glob.glob(os.path.join(runtime, "wayland-[0-9]"))[0])
        self.env["SWAYSOCK"] = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))[0]
        self.keyboard = subprocess.Popen(["wtype", "-s", "6000000"], env=self.env, preexec_fn=become)
        self.events = queue.Queue()
        self.subscriber = subprocess.Popen(["swaymsg", "-t", "subscribe", "-m", '["window"]'], env=self.env,
                                           stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self.read_events, daemon=True).start()
        time.sleep(0.5)

    def read_events(self):
        for line in self.subscriber.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            self.events.put((time.monotonic(), event))

    def x_display(self):
        """The display of sway's Xwayland, which starts when the first X client connects."""
        sockets = sorted(glob.glob("/tmp/.X11-unix/X*"), key=os.path.getmtime)
        return ":" + sockets[-1].rsplit("X", 1)[1] if sockets else None

    def close(self):
        self.subscriber.kill()
        os.killpg(self.keyboard.pid, signal.SIGKILL)
        os.killpg(self.sway.pid, signal.SIGTERM)
        self.sway.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_mapped(self, pid, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                stamp, event = self.events.get(timeout=0.1)
            except queue.Empty:
                continue
            if event.get("change") == "new" and event.get("container", {}).get("pid") == pid:
                return stamp
        raise RuntimeError("no window mapped")

    def key(self, *arguments):
        subprocess.run(["wtype", *arguments], env=self.env, check=True, timeout=10)


def cpu_milliseconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
            total += int(schedstat.read().split()[0])
    return total / 1e6


def resident_megabytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


def find_xwayland(runtime):
    """The Xwayland of this sway: the compositor starts it through a double fork, so it is nobody's
    child but init's; it is known by the private runtime folder in its environment. One started
    for an earlier client may still be ending (it ends with its last client): the newest counts."""
    wanted = b"XDG_RUNTIME_DIR=" + runtime.encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm", "rb") as comm:
                if comm.read().strip() != b"Xwayland":
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/stat", "rb") as stat:
                started = int(stat.read().rsplit(b")", 1)[1].split()[19])
            found.append((started, int(entry)))
        except (OSError, IndexError, ValueError):
            continue
    return max(found)[1] if found else None


def launch(sway, command, env=None):
    started = time.monotonic()
    process = subprocess.Popen(command, env=env or sway.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=sway.become)
    return process, started


def stop(process):
    os.killpg(process.pid, signal.SIGKILL)
    process.wait(timeout=10)


def play(sway, process):
    """Answers the game's name prompt and deals a game, so that its clock runs."""
    time.sleep(0.5)
    sway.key("Bench")
    sway.key("-k", "Return")
    time.sleep(0.5)
    sway.key("-k", "F2")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--idle-rounds", type=int, default=3)
    arguments = parser.parse_args()
    sway = Sway(arguments.scale)
    programs = {"pyatnashki": [arguments.game], "floor-wl": [arguments.floor, str(arguments.scale)]}
    xwayland = shutil.which("Xwayland") is not None
    try:
        starts = {name: [] for name in programs}
        if xwayland:
            starts["pyatnashki on XWayland"] = []
        for _ in range(arguments.runs):
            for name, command in programs.items():
                process, started = launch(sway, command)
                starts[name].append((sway.wait_mapped(process.pid) - started) * 1000)
                stop(process)
            if xwayland:
                env = dict(sway.env, PYATNASHKI_BACKEND="x11", DISPLAY=sway.x_display() or ":0")
                process, started = launch(sway, [arguments.game], env)
                starts["pyatnashki on XWayland"].append((sway.wait_mapped(process.pid) - started) * 1000)
                stop(process)
        # Memory and idle CPU: every program at once, each with its clock running.
        running = {}
        for name, command in programs.items():
            running[name] = launch(sway, command)[0]
            sway.wait_mapped(running[name].pid)
            if name == "pyatnashki":
                play(sway, running[name])
        if xwayland:
            env = dict(sway.env, PYATNASHKI_BACKEND="x11", DISPLAY=sway.x_display() or ":0")
            running["pyatnashki on XWayland"] = launch(sway, [arguments.game], env)[0]
            sway.wait_mapped(running["pyatnashki on XWayland"].pid)
            play(sway, running["pyatnashki on XWayland"])
        time.sleep(2)
        memory = {name: resident_megabytes(process.pid) for name, process in running.items()}
        xwayland_pid = find_xwayland(sway.env["XDG_RUNTIME_DIR"]) if xwayland else None
        idle = {name: [] for name in running}
        if xwayland_pid:
            idle["Xwayland itself"] = []
        for _ in range(arguments.idle_rounds):
            before = {name: cpu_milliseconds(process.pid) for name, process in running.items()}
            if xwayland_pid:
                before["Xwayland itself"] = cpu_milliseconds(xwayland_pid)
            time.sleep(arguments.idle_seconds)
            for name, process in running.items():
                idle[name].append(cpu_milliseconds(process.pid) - before[name])
            if xwayland_pid:
                idle["Xwayland itself"].append(cpu_milliseconds(xwayland_pid) - before["Xwayland itself"])
        for process in running.values():
            stop(process)
    finally:
        sway.close()

    floor = "floor-wl"
    print(f"Wayland, output scale {arguments.scale} (sway headless), medians")
    print("| measure | " + " | ".join(starts) + " | pyatnashki ÷ floor |")
    print("|---|" + "---:|" * (len(starts) + 1))

    def row(title, values):
        cells = " | ".join(f"{values[name]:.1f}" if name in values else "" for name in starts)
        print(f"| {title} | {cells} | {values['pyatnashki'] / values[floor]:.2f} |")
    row(f"start to first frame committed, ms (median of {arguments.runs})",
        {name: statistics.median(values) for name, values in starts.items()})
    row("resident memory with a game running, MB", memory)
    idle_medians = {name: statistics.median(values) for name, values in idle.items()}
    row(f"CPU time in {arguments.idle_seconds:.0f} s idle, ms (median of {arguments.idle_rounds})", idle_medians)
    if "Xwayland itself" in idle_medians:
        print(f"Xwayland itself in the same idle seconds: {idle_medians['Xwayland itself']:.1f} ms")


if __name__ == "__main__":
    sys.exit(main())
