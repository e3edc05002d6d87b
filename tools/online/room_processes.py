#!/usr/bin/env python3
"""Online rooms played by real game processes in windows against the local back end.

Starts the pinned pouchdb-server of tools/backend on a free loopback port and installs the
rooms' databases and checks, then runs game processes (each with its own data folder and so
its own login) that make and join one room by its code and play its match to the end, their
seats playing by themselves. Checks that every device writes the same report with every face
verified, that a device killed in the middle rejoins and finishes with the same report, that
an action forged under a seated device's own login (the server lets it through: it cannot
know whose turn it is) is refused by every game, and that a back end killed in the middle, or
the room's database deleted by an administrator, brings each game back to its menu, where it
still plays. Prints one line a test and a
closing "N passed, N failed".

The games need a display: run it under xvfb-run (ctest does).

usage: room_processes.py LUDO [--only NAME] [--keep DIR]
"""

import argparse
import base64
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BACKEND = os.path.join(ROOT, "tools", "backend")
# Longest a whole match may take in real time (computer-paced seats, the sanitizers' build).
MATCH_SECONDS = 900


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


class Backend:
    """pouchdb-server in memory on loopback, with the rooms installed."""

    def __init__(self, folder):
        self.port = free_port()
        self.url = "http://127.0.0.1:%d" % self.port
        self.log = open(os.path.join(folder, "backend.log"), "w")
        self.process = subprocess.Popen(
            [os.path.join(BACKEND, "start.sh"), "--port", str(self.port), "--in-memory"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_for(self.answers, 30, "the back end")
        subprocess.run(["node", os.path.join(BACKEND, "rooms.mjs"), "--url", self.url],
                       check=True, stdout=self.log, stderr=subprocess.STDOUT)

    def answers(self):
        try:
            with urllib.request.urlopen(self.url, timeout=1) as answer:
                return answer.status == 200
        except (OSError, urllib.error.URLError):
            return False

    def request(self, method, path, body=None, login=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        if login:
            token = base64.b64encode(("%s:%s" % login).encode()).decode()
            request.add_header("Authorization", "Basic " + token)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read() or b"null")

    def stop(self):
        if self.process.poll() is None:
            # The server and its script are one process group of their own.
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=20)
        self.log.close()


class Device:
    """One game process in a window, with a data folder of its own."""

    def __init__(self, folder, name, backend):
        self.folder = os.path.join(folder, name)
        os.makedirs(self.folder, exist_ok=True)
        self.name = name
        self.backend = backend
        self.report = os.path.join(self.folder, "report.json")
        self.process = None
        self.runs = 0

    def log_file(self):
        return os.path.join(self.folder, "run%d.log" % self.runs)

    def start(self, ludo, room, *extra):
        self.runs += 1
        args = [ludo, "--backend", self.backend.url, "--data-dir", self.folder,
                "--room", room, "--room-auto", "--window", "360x640", "--log",
                self.log_file(), "--report", self.report, *extra]
        self.output = open(os.path.join(self.folder, "run%d.out" % self.runs), "w")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LC_ALL="C.UTF-8")
        self.process = subprocess.Popen(args, stdout=self.output, stderr=subprocess.STDOUT,
                                        env=env)

    def log(self):
        try:
            with open(self.log_file(), encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def logged(self, text):
        return text in self.log()

    def code(self):
        found = re.search(r"Room code: ([2-9A-Z]{6})", self.log())
        return found.group(1) if found else None

    def login(self):
        with open(os.path.join(self.folder, "room-login.json")) as f:
            kept = json.load(f)
        return kept["user"], kept["password"]

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process:
            self.output.close()

    def report_bytes(self):
        with open(self.report, "rb") as f:
            return f.read()


class Room:
    """A room made by the first device and joined by the others."""

    def __init__(self, ludo, folder, backend, devices, extra=(), open_seats="computer"):
        self.ludo = ludo
        self.devices = [Device(folder, "device%d" % k, backend) for k in range(devices)]
        self.devices[0].start(ludo, "new", "--room-start", str(devices), "--room-open",
                              open_seats, "--character", "tovrine", *extra)
        wait_for(lambda: self.devices[0].code() is not None, 60, "the room's code")
        self.code = self.devices[0].code()
        characters = ["plumco", "vessaly", "gorrant"]
        for k, device in enumerate(self.devices[1:]):
            device.start(ludo, self.code, "--character", characters[k], *extra)
        wait_for(lambda: all(d.logged("Online room " + self.code + " started")
                             for d in self.devices), 120, "the room to start")

    def database(self, backend):
        """The back end's database that holds the room."""
        for k in range(256):  # as the game's RoomDatabases
            status, _ = backend.request("GET", "/rooms-%02d/%s:room" % (k, self.code))
            if status == 200:
                return "rooms-%02d" % k
        raise AssertionError("the room's database was not found")

    def actions(self, backend, database):
        """The numbers of the actions written so far."""
        _, listing = backend.request(
            "GET", '/%s/_all_docs?startkey="%s:0"&endkey="%s:9"' % (database, self.code,
                                                                    self.code))
        return [int(row["id"].split(":")[1]) for row in listing["rows"]]

    def wait_under_way(self, backend, count=10):
        """Until the room's match has this many actions on the back end; its database.

        Counted there, not in the games' logs: on a loaded machine a board that falls behind
        shows the match as it stands and logs none of the rolls it skipped."""
        database = self.database(backend)
        wait_for(lambda: len(self.actions(backend, database)) >= count, 300,
                 "%d actions" % count)
        return database

    def finished(self):
        return all(os.path.exists(d.report) for d in self.devices)

    def wait_end(self):
        wait_for(self.finished, MATCH_SECONDS, "every device's report")

    def check_reports(self):
        first = self.devices[0].report_bytes()
        for device in self.devices[1:]:
            assert device.report_bytes() == first, (
                "%s's report differs:\n%s\n---\n%s" % (device.name, first.decode(),
                                                      device.report_bytes().decode()))
        report = json.loads(first)
        assert report["room"] == self.code, report
        assert re.fullmatch(r"Dice check: all \d+ faces verified", report["diceCheck"]), report
        assert len(report["ranks"]) >= 2, report

    def close(self):
        for device in self.devices:
            device.kill()


def play_to_the_end(devices):
    def test(ludo, folder, backend):
        room = Room(ludo, folder, backend, devices)
        try:
            room.wait_end()
            room.check_reports()
        finally:
            room.close()
    return test


def killed_device_rejoins(ludo, folder, backend):
    room = Room(ludo, folder, backend, 2, open_seats="off")
    try:
        victim = room.devices[1]
        room.wait_under_way(backend, 30)
        victim.kill()
        # Back within its turn's time, on the same data folder and so the same login.
        victim.start(ludo, room.code)
        wait_for(lambda: victim.logged("Joined room " + room.code), 60, "the rejoin")
        room.wait_end()
        room.check_reports()
        assert re.search(r"the board shows the match at action [1-9]", victim.log()), (
            "the rejoined device did not catch up from the room's actions")
    finally:
        room.close()


def forged_action_refused(ludo, folder, backend):
    room = Room(ludo, folder, backend, 2, open_seats="off")
    try:
        database = room.wait_under_way(backend)
        forger = room.devices[1]
        user, password = forger.login()
        ahead = max(room.actions(backend, database)) + 4
        # A choice for the owner's seat, written under the forger's own login: the server
        # lets it through, every game refuses it.
        forged = {"_id": "%s:%06d" % (room.code, ahead), "type": "action", "room": room.code,
                  "n": ahead, "seat": 0, "by": user, "kind": "choice", "pawn": 0,
                  "timedOut": False, "roll": -1, "reveal": "", "commit": ""}
        status, answer = backend.request("PUT", "/%s/%s" % (database, forged["_id"]), forged,
                                         (user, password))
        assert status in (201, 202), "the server did not take the forged action: %s" % answer
        refusal = "action %d (choice of seat 1) refused: written by a device that does not " \
                  "hold the seat" % ahead
        wait_for(lambda: all(d.logged(refusal) for d in room.devices), 120,
                 "every game to refuse the forged action")
        room.wait_end()
        room.check_reports()
    finally:
        room.close()


def back_on_the_menu_script(folder):
    """Back on the menu, each game starts a local match against the computer and quits."""
    script = os.path.join(folder, "after.script")
    with open(script, "w") as f:
        f.write("until-log Online room: back to the menu 900\n"
                "until-scene MainMenu 30\n"
                "tap PlayComputerButton\n"
                "tap StartButton\n"
                "until-scene BoardScene 30\n"
                "until-visible Dice-Red 30\n"
                "quit\n")
    return script


def back_on_the_menu(room, message):
    """Every game told once, back on its menu, where it plays a local match."""
    wait_for(lambda: all(d.logged(message) for d in room.devices), 120, "the message")
    wait_for(lambda: all(d.logged("Online room: back to the menu") for d in room.devices),
             60, "the way back to the menu")
    for device in room.devices:
        assert device.process.wait(timeout=180) == 0, device.name + " did not play on"
        assert device.log().count(message) == 1, device.name + " told it more than once"
    assert not any(os.path.exists(d.report) for d in room.devices)


def backend_killed(ludo, folder, backend):
    script = back_on_the_menu_script(folder)
    room = Room(ludo, folder, backend, 2, ("--script", script), open_seats="off")
    try:
        room.wait_under_way(backend)
        backend.stop()
        back_on_the_menu(room, "Online room: the back end cannot be reached")
    finally:
        room.close()


def room_deleted(ludo, folder, backend):
    script = back_on_the_menu_script(folder)
    room = Room(ludo, folder, backend, 2, ("--script", script), open_seats="off")
    try:
        database = room.wait_under_way(backend)
        admin = ("operator", "pw-operator")
        backend.request("PUT", "/_config/admins/operator", "pw-operator")
        status, answer = backend.request("DELETE", "/" + database, login=admin)
        assert status == 200, "the database was not deleted: %s" % answer
        back_on_the_menu(room, "Online room: room %s is gone" % room.code)
    finally:
        room.close()


TESTS = {
    "two_devices": play_to_the_end(2),
    "four_devices": play_to_the_end(4),
    "killed_device_rejoins": killed_device_rejoins,
    "forged_action_refused": forged_action_refused,
    "backend_killed": backend_killed,
    "room_deleted": room_deleted,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("ludo")
    parser.add_argument("--only", action="append")
    parser.add_argument("--keep", help="keep the devices' folders here")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(BACKEND, "node_modules", ".bin", "pouchdb-server")):
        print("no pouchdb-server: run npm ci --ignore-scripts in tools/backend")
        return 1
    passed = failed = 0
    top = args.keep or tempfile.mkdtemp(prefix="ludo-rooms-")
    for name, test in TESTS.items():
        if args.only and name not in args.only:
            continue
        folder = os.path.join(top, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        backend = Backend(folder)
        started = time.monotonic()
        try:
            test(os.path.abspath(args.ludo), folder, backend)
            passed += 1
            print("PASS %s (%.0f s)" % (name, time.monotonic() - started), flush=True)
        except Exception as error:  # one test's failure is told and the others go on
            failed += 1
            print("FAIL %s: %s (folders in %s)" % (name, error, folder), flush=True)
        finally:
            backend.stop()
    if not args.keep and failed == 0:
        shutil.rmtree(top, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
