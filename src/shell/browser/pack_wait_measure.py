#!/usr/bin/env python3
# Prints how long a small pack entry waits on `quillamo --serve` while the
# first checks of large entries run: behind three requests for one 400 MiB
# entry, and behind six requests for six 64 MiB entries, each on a freshly
# started host (no check kept yet), beside the same entry asked alone. The
# large requests come from clients that never read. Not a check.
#
#   python3 src/shell/browser/pack_wait_measure.py [BUILD_DIR] [RUNS]
#   (default build, 3 runs; the median is printed)
import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
mib = 1024 * 1024


def make_pack(folder, entries):
    source = os.path.join(folder, "source")
    os.makedirs(source)
    for name, size in entries.items():
        with open(os.path.join(source, name), "wb") as out:
            for _ in range(size // mib):
                out.write(os.urandom(mib))
            out.write(os.urandom(size % mib))
    packs = os.path.join(folder, "packs")
    os.makedirs(packs)
    subprocess.run(
        [os.path.join(build, "quillamo-pack"), "build", source,
         os.path.join(packs, "g1.pack"), "--grade", "g1"],
        check=True, stdout=subprocess.DEVNULL)
    return packs


def start_host(folder, packs):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "data"), ZEB_PACKS_DIR=packs)
    host = subprocess.Popen([os.path.join(build, "quillamo"), "--serve"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in host.stdout:
        match = re.match(r"listening 127\.0\.0\.1:(\d+) token", line)
        if match:
            return host, int(match.group(1))
    raise RuntimeError("quillamo --serve did not start")


def request(name):
    return f"GET /{name} HTTP/1.1\r\nHost: zeb.localhost\r\nConnection: close\r\n\r\n".encode()


def never_reads(port, name):
    client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    client.connect(("127.0.0.1", port))
    client.sendall(request(name))
    return client


def seconds_for(port, name):
    started = time.monotonic()
    with socket.create_connection(("127.0.0.1", port)) as client:
        client.sendall(request(name))
        answer = b""
        while piece := client.recv(65536):
            answer += piece
    took = time.monotonic() - started
    assert answer.startswith(b"HTTP/1.1 200"), answer[:40]
    return took


# Answers how long the small entry took from its request, and how long until
# every large answer had begun, from the large requests.
def small_entry_wait(folder, packs, large_names):
    host, port = start_host(folder, packs)
    try:
        sent = time.monotonic()
        held = [never_reads(port, name) for name in large_names]
        time.sleep(0.05)  # the first checks are under way
        took = seconds_for(port, "small.json")
        for client in held:
            assert client.recv(1)
        large = time.monotonic() - sent
        for client in held:
            client.close()
        return took, large
    finally:
        host.terminate()
        host.wait()


def measure(title, entries, large_names):
    with tempfile.TemporaryDirectory() as folder:
        packs = make_pack(folder, {**entries, "small.json": 2000})
        alone = statistics.median(small_entry_wait(folder, packs, [])[0] for _ in range(runs))
        behind = [small_entry_wait(folder, packs, large_names) for _ in range(runs)]
    small = statistics.median(took for took, _ in behind)
    large = statistics.median(large for _, large in behind)
    print(f"{title}: small entry answered in {small * 1000:.0f} ms "
          f"(alone {alone * 1000:.0f} ms), every large answer begun in {large * 1000:.0f} ms; "
          f"median of {runs}")


measure("behind three requests for one 400 MiB entry", {"large.bin": 400 * mib},
        ["large.bin"] * 3)
measure("behind six first checks of 64 MiB entries",
        {f"large{i}.bin": 64 * mib for i in range(6)}, [f"large{i}.bin" for i in range(6)])
