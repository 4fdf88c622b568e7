"""qorvweb while one address floods it, as a visitor sees it.

flood: 127.0.0.2 holds 160 half-open "GET / HTTP/1.1" requests, re-opening each one the server
drops, while 127.0.0.1 asks for the page every 0.5 s: how many times it gets it, and in how long
(min/median/max). Run with qorvweb's defaults and, as the reference in the same run, with the
limits per address lifted and the old 10 s for a request (the global cap alone).
files: qorvweb under a limit of 64 open files with 300 connections held open: its share of a
processor over 10 s, three times (min/median/max); trying to accept again at once would be 1.0.

  python3 bench/web_flood.py QORVWEB KIT
"""
import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time


def start(binary, kit, work, options, limit=None):
    command = [binary, "--kit", kit, "--records", work + "/records", "--work", work + "/sessions",
               "--listen", "127.0.0.1:0"] + options
    if limit:
        command = ["prlimit", "--nofile=%d" % limit] + command
    server = subprocess.Popen(command, stderr=subprocess.PIPE, text=True)
    port = int(server.stderr.readline().split("http://127.0.0.1:")[1].split("/")[0])
    threading.Thread(target=server.stderr.read, daemon=True).start()
    return server, port


def half_open(port):
    s = socket.socket()
    s.bind(("127.0.0.2", 0))
    s.settimeout(2)
    s.connect(("127.0.0.1", port))
    s.send(b"GET / HTTP/1.1\r\n")
    s.setblocking(False)
    return s


def flood(port, stop):
    held = []
    while not stop.is_set():
        while len(held) < 160:
            try:
                held.append(half_open(port))
            except OSError:
                break
        ready, _, _ = select.select(held, [], [], 0.05)
        for s in ready:
            try:
                gone = s.recv(1) == b""
            except OSError:
                gone = True
            if gone:
                held.remove(s)
                s.close()
    for s in held:
        s.close()


def page(port):
    begun = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=12) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port)
            data = b""
            while chunk := s.recv(65536):
                data += chunk
    except OSError:
        return None
    return time.monotonic() - begun if data.startswith(b"HTTP/1.1 200") else None


def spread(values, unit):
    values = sorted(values)
    if not values:
        return "-"
    return "%.4f/%.4f/%.4f %s" % (values[0], values[len(values) // 2], values[-1], unit)


def measure_flood(binary, kit, options, seconds=20):
    with tempfile.TemporaryDirectory() as work:
        server, port = start(binary, kit, work, options)
        stop = threading.Event()
        crowd = threading.Thread(target=flood, args=(port, stop))
        crowd.start()
        time.sleep(2)
        times, asked = [], 0
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            asked += 1
            took = page(port)
            if took is not None:
                times.append(took)
            time.sleep(0.5)
        stop.set()
        crowd.join()
        server.terminate()
        server.wait()
    print("flood, %s: the page %d times of %d, min/median/max %s"
          % (" ".join(options) or "defaults", len(times), asked, spread(times, "s")))


def measure_files(binary, kit):
    with tempfile.TemporaryDirectory() as work:
        server, port = start(binary, kit, work, ["--address-requests", "1000", "--header-time", "600"], 64)
        held = []
        for _ in range(300):
            s = socket.socket()
            s.bind(("127.0.0.2", 0))
            s.connect(("127.0.0.1", port))
            held.append(s)
        tick = os.sysconf("SC_CLK_TCK")

        def cpu():
            fields = open("/proc/%d/stat" % server.pid).read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / tick

        time.sleep(1)
        shares = []
        for _ in range(3):
            before, begun = cpu(), time.monotonic()
            time.sleep(10)
            shares.append((cpu() - before) / (time.monotonic() - begun))
        for s in held:
            s.close()
        server.terminate()
        server.wait()
    print("64 open files, 300 connections: processor share min/median/max %s" % spread(shares, ""))


if __name__ == "__main__":
    qorvweb, kit = sys.argv[1], sys.argv[2]
    measure_flood(qorvweb, kit, [])
    measure_flood(qorvweb, kit, ["--address-requests", "100000", "--header-time", "10"])
    measure_files(qorvweb, kit)
