"""Benchmarks of the host against the engine floor, run by scripts/bench (never by the tests).

Every figure is a ratio against a baseline measured in the same run: the programs take turns
round by round (the order alternates), and each figure is given as min / median / max over
the rounds. Prints a table, and writes the results as JSON and as bench/RESULTS.md.

It reuses the end-to-end harness of tests/host: the X session (Xvfb and openbox), the
loopback test service and the child processes that are stopped on every path.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "host"))

from loopback_service import LoopbackService  # noqa: E402
from processes import ChildProcess  # noqa: E402
from session_bus import SessionBus  # noqa: E402
from waiting import wait_until  # noqa: E402
from x_session import XSession  # noqa: E402

SETTLE_SECONDS = 3.0  # after the page is shown, before the memory is read
MB = 1024 * 1024

GOALS = {
    "start-up, spawn to the start page's probe": 1.05,
    "start-up, spawn to the start page's probe, inside a session bus": 1.05,
    "memory (PSS), after the hand-over, inside a session bus": 1.05,
    "memory (PSS), start page shown": 1.05,
    "memory (RSS), start page shown": 1.10,
    "memory (PSS), after the hand-over": 1.05,
    "memory (RSS), after the hand-over": 1.10,
    "memory (PSS) against Chromium --app, start page": 0.5,
    "memory (PSS) against Chromium --app, after the hand-over": 0.5,
    "content scheme in-process, time per answer": 1.2,
}


# Process trees and their memory

def children_map():
    """Parent pid -> child pids, for every process now running."""
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: the fields follow the last ")".
        parent = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    return children


def tree_pids(root):
    """`root` and all its descendants."""
    children = children_map()
    pids, index = [root], 0
    while index < len(pids):
        pids.extend(children.get(pids[index], []))
        index += 1
    return pids


def tree_cpu_seconds(root):
    """Processor time (user and system) spent so far by `root` and its descendants: the work
    behind a figure, which a busy machine delays but does not make larger."""
    ticks = 0
    for pid in tree_pids(root):
        try:
            fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # utime and stime, the 14th and 15th fields of the line.
        ticks += int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def tree_memory(root):
    """Total RSS and PSS in bytes of `root` and all its descendants (the engine's web and
    network processes and their sandbox included), how many processes that is, and the RSS
    of `root` alone (the UI process, where the host's own work happens)."""
    pids = tree_pids(root)
    rss = pss = counted = root_rss = 0
    for pid in pids:
        try:
            rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
        except OSError:
            continue  # gone meanwhile, or a kernel thread
        fields = dict(line.split(":", 1) for line in rollup.splitlines()[1:] if ":" in line)
        process_rss = int(fields.get("Rss", "0 kB").split()[0]) * 1024
        rss += process_rss
        pss += int(fields.get("Pss", "0 kB").split()[0]) * 1024
        counted += 1
        if pid == root:
            root_rss = process_rss
    return {"rss": rss, "pss": pss, "processes": counted, "ui_rss": root_rss}


def spread(values):
    ordered = sorted(values)
    return {"min": ordered[0], "median": statistics.median(ordered), "max": ordered[-1],
            "values": values}


# Running the programs

class Bench:
    def __init__(self, tree, folder, x, service, bus):
        self.tree = Path(tree).resolve()
        self.folder = Path(folder)
        self.x = x
        self.service = service
        self.bus = bus
        self.runs = 0
        self.pages = self.tree / "bench-pages"
        service_env = dict(line.split("=", 1) for line in
                           (self.tree / "test-service" / "service.env").read_text().splitlines())
        self.cert = service_env["VIMLO_TEST_SERVICE_CERT"]
        self.host = "127.0.0.1"

    def argv(self, program, page="start"):
        if program == "host":
            name = "zorvel-vimlo" if page == "start" else "zorvel-vimlo-benchpages"
            found = list(self.tree.glob(f"**/{name}"))
            return [str(found[0])]
        if program == "baseline":
            return [str(self.tree / "vimlo-baseline"), str(self.pages / f"{page}.html"),
                    self.cert, self.host]
        profile = self.folder / f"chromium-{self.runs}"
        # As root Chromium runs only without its sandbox; the certificate is the test
        # service's own, which Chromium has no way to pin.
        return [shutil.which("chromium"), "--no-sandbox", "--no-first-run",
                "--no-default-browser-check", "--ignore-certificate-errors",
                f"--user-data-dir={profile}", f"--app=file://{self.pages / 'start.html'}"]

    def start(self, program, page="start", session="none"):
        self.runs += 1
        folder = self.folder / f"run-{self.runs}"
        folder.mkdir()
        environment = self.x.environment(
            XDG_DATA_HOME=str(folder / "data"), XDG_CACHE_HOME=str(folder / "cache"),
            XDG_CONFIG_HOME=str(folder / "config"), NO_AT_BRIDGE="1")
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if session == "bus":
            environment.update(self.bus.environment())
        output = open(folder / "output.txt", "wb")
        started = time.time()
        child = ChildProcess(self.argv(program, page), env=environment, stdout=output,
                             stderr=output)
        output.close()
        return child, started

    def request_time(self, method, path, after, timeout=60):
        entry = self.service.wait_for_request(method, path, after, timeout)
        return datetime.fromisoformat(entry["time"]).timestamp()

    def start_page(self, program, session="none"):
        """Spawn to the probe, and the memory once the start page shows (probe unanswered)."""
        self.service.control("ping-mode", "hang")
        mark = len(self.service.entries())
        child, started = self.start(program, session=session)
        try:
            probe = self.request_time("GET", "/v1/ping", mark)
            cpu = tree_cpu_seconds(child.pid)
            time.sleep(SETTLE_SECONDS)
            return {"startup": probe - started, "startup_cpu": cpu,
                    "memory": tree_memory(child.pid)}
        finally:
            child.stop()

    def hand_over(self, program, session="none"):
        """Spawn to the application's request, and the memory once the application shows."""
        self.service.control("ping-mode", "answer")
        mark = len(self.service.entries())
        child, started = self.start(program, session=session)
        try:
            application = self.request_time("GET", "/app/", mark)
            wait_until(lambda: [entry for entry in self.service.entries()[mark:]
                                if entry.get("report", {}).get("page") == "app"],
                       "the application's report", timeout=60)
            time.sleep(SETTLE_SECONDS)
            return {"handover": application - started, "memory": tree_memory(child.pid)}
        finally:
            child.stop()

    def round_trips(self, program):
        """The benchmark page's timings; for the host also the memory around 10,000 calls."""
        mark = len(self.service.entries())
        child, _ = self.start(program, page="bench")

        def report(step):
            def find():
                for entry in self.service.entries()[mark:]:
                    found = entry.get("report", {})
                    if found.get("page") == "bench" and found.get("step") == step:
                        return found
                return None
            return wait_until(find, f"the bench page's {step!r} report", timeout=180)

        try:
            memory = {}
            if program == "host":
                report("before calls")
                memory["before"] = tree_memory(child.pid)
                report("after calls")
                memory["after"] = tree_memory(child.pid)
            return dict(report("done"), memory=memory)
        finally:
            child.stop()


def sizes(tree, release_binary, windows_exe):
    """Stripped sizes of the Linux release binary and the Windows exe, where they exist."""
    found = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, path, strip in [("linux", release_binary, "strip"),
                                  ("windows", windows_exe, "x86_64-w64-mingw32-strip")]:
            if not path or not Path(path).exists():
                found[name] = {"path": str(path), "bytes": None}
                continue
            copy = Path(folder) / Path(path).name
            shutil.copyfile(path, copy)
            subprocess.run([strip, "--strip-all", str(copy)], check=True)
            found[name] = {"path": str(path), "bytes": copy.stat().st_size}
    return found


def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in
                Path("/proc/cpuinfo").read_text().splitlines() if line.startswith("model name")),
               platform.processor())
    memory = next(line.split(":", 1)[1].strip() for line in
                  Path("/proc/meminfo").read_text().splitlines() if line.startswith("MemTotal"))

    def version(*argv):
        try:
            return subprocess.run(argv, capture_output=True, text=True,
                                  check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            return None
    return {"cpu": cpu, "cores": os.cpu_count(), "memory": memory,
            "kernel": platform.release(),
            "debian": Path("/etc/debian_version").read_text().strip(),
            "webkitgtk": version("pkg-config", "--modversion", "webkit2gtk-4.1"),
            "chromium": version("chromium", "--version") if shutil.which("chromium") else None,
            "load average at start": os.getloadavg()}


# Measuring

def measure(bench, rounds, chromium, startup_only):
    """Start-up is measured twice: as a program started outside any desktop session (no
    session bus), and inside one (a session bus of the bench's own), where the host first asks
    the bus for a copy that already runs."""
    programs = ["baseline", "host"] + (["chromium"] if chromium else [])
    raw = {program: {"start": [], "handover": [], "trips": [], "start-bus": [],
                     "handover-bus": []} for program in programs}
    for round_number in range(rounds):
        # Each round in the other order, so that neither program always starts warmer.
        order = programs if round_number % 2 == 0 else list(reversed(programs))
        print(f"round {round_number + 1}/{rounds}: {', '.join(order)}", flush=True)
        for program in order:
            raw[program]["start"].append(bench.start_page(program))
            raw[program]["handover"].append(bench.hand_over(program))
            if program == "chromium":
                continue
            raw[program]["start-bus"].append(bench.start_page(program, "bus"))
            raw[program]["handover-bus"].append(bench.hand_over(program, "bus"))
            if not startup_only:
                raw[program]["trips"].append(bench.round_trips(program))
    return raw


def paired(host, other):
    """Ratios host / other, round by round."""
    return spread([h / o for h, o in zip(host, other)])


def summarise(raw, scheme, size, rounds, startup_only):
    rows = []

    def row(name, host, other, unit):
        rows.append({"figure": name, "ratio": paired(host, other), "goal": GOALS.get(name),
                     "host": spread(host), "baseline": spread(other), "unit": unit})

    def values(program, kind, pick):
        return [pick(entry) for entry in raw[program][kind]]

    def seconds_to_ms(key):
        return lambda entry: entry[key] * 1000

    def mib(measure_name):
        return lambda entry: entry["memory"][measure_name] / MB

    for suffix, said in [("", ""), ("-bus", ", inside a session bus")]:
        row(f"start-up, spawn to the start page's probe{said}",
            values("host", "start" + suffix, seconds_to_ms("startup")),
            values("baseline", "start" + suffix, seconds_to_ms("startup")), "ms")
        row(f"processor time of the process tree at the probe{said}",
            values("host", "start" + suffix, seconds_to_ms("startup_cpu")),
            values("baseline", "start" + suffix, seconds_to_ms("startup_cpu")), "ms")
        row(f"spawn to the application's request (hand-over){said}",
            values("host", "handover" + suffix, seconds_to_ms("handover")),
            values("baseline", "handover" + suffix, seconds_to_ms("handover")), "ms")
    row("memory (PSS), after the hand-over, inside a session bus",
        values("host", "handover-bus", mib("pss")), values("baseline", "handover-bus", mib("pss")),
        "MiB")
    for kind, moment in [("start", "start page shown"), ("handover", "after the hand-over")]:
        for measure_name in ("pss", "rss"):
            row(f"memory ({measure_name.upper()}), {moment}",
                values("host", kind, mib(measure_name)),
                values("baseline", kind, mib(measure_name)), "MiB")
        if "chromium" in raw:
            row(f"memory (PSS) against Chromium --app, "
                f"{'start page' if kind == 'start' else moment}",
                values("host", kind, mib("pss")), values("chromium", kind, mib("pss")), "MiB")

    if startup_only:
        return {"rounds": rounds, "figures": rows, "sizes": size, "scheme": scheme}
    row("1,000 fetches of the local origin from a page",
        values("host", "trips", lambda entry: entry["contentFetchMs"]),
        values("baseline", "trips", lambda entry: entry["contentFetchMs"]), "ms")
    row("1,000 invoke calls against 1,000 bare bridge-scheme fetches",
        values("host", "trips", lambda entry: entry["invokeMs"]),
        values("host", "trips", lambda entry: entry["bareBridgeMs"]), "ms")
    for measure_name, whose in [("rss", "RSS"), ("ui_rss", "UI process RSS")]:
        row(f"{whose} after 10,000 calls against before them",
            values("host", "trips", lambda entry: entry["memory"]["after"][measure_name] / MB),
            values("host", "trips", lambda entry: entry["memory"]["before"][measure_name] / MB),
            "MiB")

    rows.append({"figure": "content scheme in-process, time per answer",
                 "ratio": scheme["time_ratio"],
                 "goal": GOALS["content scheme in-process, time per answer"],
                 "host": scheme["handler_per_second"], "baseline": scheme["memory_per_second"],
                 "unit": "answers/s"})
    return {"rounds": rounds, "figures": rows, "sizes": size, "scheme": scheme}


def number(value, unit):
    if unit == "answers/s":
        return f"{value:,.0f}"
    return f"{value:.1f}" if unit == "MiB" else f"{value:.0f}"


def table(summary):
    lines = ["| figure | ratio min / median / max | goal | measured (median) | against (median) |",
             "|---|---|---|---|---|"]
    for row in summary["figures"]:
        ratio = row["ratio"]
        goal = f"≤ {row['goal']:.2f}×" if row["goal"] else ""
        if row["goal"]:
            goal += " met" if ratio["median"] <= row["goal"] else " missed"
        lines.append(
            f"| {row['figure']} | {ratio['min']:.3f} / {ratio['median']:.3f} / "
            f"{ratio['max']:.3f} | {goal} | {number(row['host']['median'], row['unit'])} "
            f"{row['unit']} | {number(row['baseline']['median'], row['unit'])} {row['unit']} |")
    lines += ["", "| binary | stripped size | goal |", "|---|---|---|"]
    for name, goal in [("linux", 2), ("windows", 3)]:
        found = summary["sizes"][name]
        if found["bytes"] is None:
            lines.append(f"| {name} (`{found['path']}`) | not built | ≤ {goal} MB |")
        else:
            verdict = "met" if found["bytes"] <= goal * 1_000_000 else "missed"
            lines.append(f"| {name} (`{found['path']}`) | {found['bytes']:,} bytes"
                         f" | ≤ {goal} MB {verdict} |")
    return "\n".join(lines)


def results_markdown(summary, about):
    machine_lines = "\n".join(f"- {name}: {value}" for name, value in about.items())
    return f"""# Benchmark results

Written by `scripts/bench` on {datetime.now().astimezone().strftime('%Y-%m-%d %H:%M %Z')}:
{summary['rounds']} rounds, the programs taking turns in alternating order. Ratios are host over
baseline, paired round by round; below 1 the host costs less.

The baseline is `bench/baseline`, a minimal WebKitGTK 4.1 program showing the same start page
from the same custom scheme with the web process sandbox on, as the host has it. Start-up is
measured from spawning the process to the start page's probe reaching the loopback service
(the page's script runs once the page is parsed). Memory is summed over the whole process tree
(UI, web and network processes, and their sandbox helpers), read from
`/proc/PID/smaps_rollup` {SETTLE_SECONDS:g} s after the page showed.

{table(summary)}

## Reading the figures

- Start-up and round trips on a shared 2-core machine vary by hundreds of milliseconds from
  run to run: read the median together with min and max.
- The content scheme decodes the page's Brotli stream anew for every request (the store keeps
  no decoded file), while the floor copies bytes already decoded. The in-process ratio is
  therefore a Brotli decode (with the UTF-8 repair and the sniffing of the answer) against a
  copy, and stays far above 1.2× for as long as every request decodes; the answers per
  second show what that costs.
- Chromium (`--app`, as root with `--no-sandbox`) is compared on PSS. The engine floor alone
  is above half of Chromium's figure, so no host on this engine reaches 0.5× of it.
- The size of the Linux program is that of the binary named in the table, stripped.

## Machine

{machine_lines}

The raw figures of every round are in `build/bench/results.json`.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tree", required=True, help="the bench build tree")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--release-binary", help="the Linux release build's program")
    parser.add_argument("--windows-exe", help="the Windows release build's program")
    parser.add_argument("--json", required=True, help="where to write the results as JSON")
    parser.add_argument("--markdown", help="where to write the results as Markdown")
    parser.add_argument("--startup-only", action="store_true",
                        help="only start-up and its memory, without Chromium")
    options = parser.parse_args()

    chromium = shutil.which("chromium") is not None and not options.startup_only
    if not chromium:
        print("Chromium is not installed: its comparison is left out.")
    about = machine()
    scheme = json.loads(subprocess.run([str(Path(options.tree) / "vimlo-scheme-bench")],
                                       capture_output=True, text=True, check=True).stdout)
    with tempfile.TemporaryDirectory(prefix="vimlo-bench-") as folder:
        x = XSession(Path(folder) / "x").start()
        service = None
        bus = SessionBus(Path(folder) / "bus").start()
        try:
            service = LoopbackService(ROOT / "tests" / "service" / "service.py",
                                      Path(options.tree) / "test-service" / "service.env",
                                      Path(folder) / "service")
            service.folder.mkdir()
            service.start()
            bench = Bench(options.tree, folder, x, service, bus)
            raw = measure(bench, options.rounds, chromium, options.startup_only)
        finally:
            if service is not None:
                service.stop()
            bus.stop()
            x.stop()
    summary = summarise(raw, scheme, sizes(options.tree, options.release_binary,
                                           options.windows_exe), options.rounds,
                        options.startup_only)
    Path(options.json).write_text(json.dumps({"machine": about, "summary": summary, "raw": raw},
                                             indent=1) + "\n")
    print()
    print(table(summary))
    if options.markdown:
        Path(options.markdown).write_text(results_markdown(summary, about))
    return 0


if __name__ == "__main__":
    # The harness's waits raise AssertionError on time-out, as in a test; say it plainly here.
    try:
        sys.exit(main())
    except AssertionError as error:
        print(f"bench: {error}", file=sys.stderr)
        sys.exit(1)
