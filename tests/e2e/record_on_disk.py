"""The records file as the end-of-session tests of every display see it: an old record planted
before the game starts, the new one it must hold whole afterwards, and no fresh file left."""

import os
import re

# An old record the win beats (500 s, 500 moves), in the file's own code page.
OLD_RECORD = "Петя\r\n за \r\n500 \r\nсекунд \r\n500 \r\nходов ".encode("cp1251")
# The record of a win by auto-assembly (no move of the player's) for the player "Tester".
SAVED_RECORD = re.compile(rb"^Tester\r\n \xe7\xe0 \r\n\d+ \r\n\xf1\xe5\xea\xf3\xed\xe4 \r\n0 \r\n\xf5\xee\xe4\xee\xe2 $")


def plant_old_record(data_home):
    """Writes the old record where the game reads it; returns the file's path."""
    folder = os.path.join(data_home, "pyatnashki")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "RecordGame.gms")
    with open(path, "wb") as records:
        records.write(OLD_RECORD)
    return path


def holds_new_record(path):
    with open(path, "rb") as records:
        return SAVED_RECORD.match(records.read()) is not None


def saved_and_ended_problem(path, status, log):
    """What is wrong after the session ended under the game, or None: it must have ended by itself
    (status 0) with the new record whole in the file and no fresh file beside it."""
    if status != 0:
        return f"the program ended with status {status}, not by itself:\n{log}"
    with open(path, "rb") as records:
        content = records.read()
    if not SAVED_RECORD.match(content):
        return f"the records file does not hold the new record whole: {content!r}"
    strays = [name for name in os.listdir(os.path.dirname(path)) if name.endswith(".tmp")]
    if strays:
        return f"fresh files left behind: {strays}"
    return None
