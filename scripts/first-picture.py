#!/usr/bin/python3
"""Times a program from exec to the first pixel that is not black on the X display it is given.

Usage (inside xvfb-run, whose screen starts black; scripts/deps.sh --with-timing installs what
it needs):
    xvfb-run -a -s "-screen 0 1024x1024x24" scripts/first-picture.py RUNS COMMAND [ARGS...]
Prints one time per run in milliseconds, then the median. The screen is read whole with
XGetImage as fast as the X server answers (a few ms a look on a 1024 x 1024 screen), so each
figure is late by at most one look.
"""
import os
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def first_picture(command, screen):
    root = screen.root
    w, h = screen.width_in_pixels, screen.height_in_pixels
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while child.poll() is None and time.monotonic() - start < 20:
            pixels = root.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data
            if pixels.strip(b"\0"):
                return (time.monotonic() - start) * 1000.0
        return None
    finally:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


def main():
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    screen = display.Display().screen()
    times = []
    for _ in range(runs):
        t = first_picture(command, screen)
        print("no picture" if t is None else f"{t:.1f} ms", flush=True)
        if t is not None:
            times.append(t)
        time.sleep(0.3)  # the last window gone, the screen black again
    if times:
        print(f"median {statistics.median(times):.1f} ms, best {min(times):.1f} ms over {len(times)} runs")


if __name__ == "__main__":
    main()
