#!/usr/bin/env python3
"""Runs the real pyatnashki natively in a private virtual KWin whose output has the fractional scale
1.5, and reads from the protocol log (WAYLAND_DEBUG) what the game asked of the compositor: once
the compositor prefers 1.5 for the surface, each buffer is shown through a viewport whose size
times 1.5 is the buffer's, so that one buffer pixel covers one output pixel. With the `scale`
setting at 1.5 the buffer is drawn at that factor; without it the game guesses 2 from the output
before it is shown, and once the compositor prefers 1.5 it lays the window out and draws it again
at 1.5, so that the buffer is the same as with the setting. The prompt is the game's first
window; this compositor offers the test no way to type into it."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from play_in_xvfb import Failure, die_with_parent, wait_until  # noqa: E402

SKIP = 77
SOCKET = "pyatnashki-kwin"
PREFERRED = re.compile(r"wp_fractional_scale_v1@\d+\.preferred_scale\((\d+)\)")
DESTINATION = re.compile(r"-> wp_viewport@\d+\.set_destination\((-?\d+), (-?\d+)\)")
BUFFER = re.compile(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+), \d+, \d+\)")
ATTACH = re.compile(r"-> wl_surface@\d+\.attach\(wl_buffer@\d+")


def shown_buffer(log):
    """The first buffer attached after the compositor asked for 1.5: its size, the viewport's
    destination then and the size of the buffer attached before the request (None when none
    was), or None while there is none yet."""
    scale_seen = False
    destination = None
    buffer = None
    before = None
    for line in log.splitlines():
        if match := PREFERRED.search(line):
            scale_seen = int(match.group(1)) == 180
        elif match := DESTINATION.search(line):
            destination = (int(match.group(1)), int(match.group(2)))
        elif match := BUFFER.search(line):
            buffer = (int(match.group(1)), int(match.group(2)))
        elif ATTACH.search(line) and scale_seen and buffer:
            return buffer, destination, before
        elif ATTACH.search(line):
            before = buffer
    return None


def run_game(game, env, log_path):
    with open(log_path, "wb") as log:
        process = subprocess.Popen([game], env=dict(env, WAYLAND_DEBUG="1"), stdout=subprocess.DEVNULL,
                                   stderr=log, preexec_fn=die_with_parent)
    try:
        return wait_until(lambda: shown_buffer(open(log_path, errors="replace").read()), 15,
                          "a buffer attached after the compositor's preferred scale of 1.5")
    finally:
        process.kill()
        process.wait(timeout=10)


def check(game, folder, kwin):
    runtime = os.path.join(folder, "runtime")
    home = os.path.join(folder, "home")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(home, mode=0o700)
    # A copy of the compositor loses the file capability that keeps the original from starting in
    # a sandbox; its name must stay kwin_wayland, for it picks its own Qt platform by that name.
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder)
    copy = os.path.join(bin_folder, "kwin_wayland")
    shutil.copy(kwin, copy)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
           "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
           "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "no-bus")}
    compositor = subprocess.Popen([copy, "--virtual", "--width", "1920", "--height", "1080", "--scale", "1.5",
                                   "--socket", SOCKET, "--no-lockscreen"], env=env, cwd=folder,
                                  stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "kwin.log"), "wb"),
                                  preexec_fn=die_with_parent)
    try:
        wait_until(lambda: os.path.exists(os.path.join(runtime, SOCKET)) or compositor.poll() is not None, 20,
                   "KWin to start")
        if compositor.poll() is not None:
            with open(os.path.join(folder, "kwin.log"), errors="replace") as log:
                raise Failure(f"KWin ended at once:\n{log.read()[-2000:]}")
        time.sleep(0.5)
        env["WAYLAND_DISPLAY"] = SOCKET
        settings = os.path.join(home, ".config", "pyatnashki")
        for scale_setting in (None, "1.5"):
            if scale_setting:
                os.makedirs(settings, mode=0o700, exist_ok=True)
                with open(os.path.join(settings, "settings.ini"), "w") as file:
                    file.write(f"scale = {scale_setting}\n")
            print(f"[{time.strftime('%H:%M:%S')}] the name prompt at output scale 1.5, "
                  f"the scale setting {scale_setting or 'absent'}", flush=True)
            (width, height), destination, before = run_game(game, env, os.path.join(folder, "game.log"))
            print(f"  buffer {width}x{height}, viewport {destination}, before the request {before}", flush=True)
            if destination is None or destination[0] <= 0:
                raise Failure("the buffer is shown without a viewport at the fractional scale")
            # A buffer whose size is not a multiple of 3 cannot be shown at exactly 1.5: its
            # viewport is the nearest whole size, off by at most half a logical pixel.
            if abs(destination[0] * 1.5 - width) > 0.75 or abs(destination[1] * 1.5 - height) > 0.75:
                raise Failure(f"a {width}x{height} buffer shown at {destination} logical pixels is stretched "
                              "on an output of scale 1.5")
            if scale_setting is None:
                laid_out_again = (width, height)
                # Text and lines round to whole pixels at each factor, so the sizes are not exactly
                # in proportion; drawn at the guessed 2 the prompt was a third larger.
                if before is not None and not (0.7 < width / before[0] < 0.85 and 0.7 < height / before[1] < 0.85):
                    raise Failure(f"at the preferred 1.5 the prompt is {width}x{height}, against "
                                  f"{before[0]}x{before[1]} at the guessed factor 2")
            elif (width, height) != laid_out_again:
                raise Failure(f"with the setting at 1.5 the prompt is {width}x{height}, but without it, "
                              f"laid out again at the preferred 1.5, {laid_out_again[0]}x{laid_out_again[1]}")
    finally:
        compositor.send_signal(signal.SIGTERM)
        try:
            compositor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            compositor.kill()
            compositor.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, help="the pyatnashki executable")
    arguments = parser.parse_args()
    kwin = shutil.which("kwin_wayland")
    if kwin is None:
        print("SKIP: kwin_wayland (Debian's kwin-wayland) is not installed; the fractional path is "
              "tested against the tests' own compositor in test_wayland")
        return SKIP
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signal_number, lambda number, frame: sys.exit(128 + number))
    folder = tempfile.mkdtemp(prefix="pyatnashki-kwin-")
    try:
        check(os.path.abspath(arguments.game), folder, kwin)
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
