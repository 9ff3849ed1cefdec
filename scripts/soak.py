#!/usr/bin/python3
"""Soak run: the real panel on the demo house against hearthly-sim on 127.0.0.1 for a given time.

The simulator keeps the panel busy (page requests, alarms coming and going, sounds, security states) and
drops the connection every few minutes for a while. A loopback ffmpeg camera and weather informer feed the home
page's camera and weather tiles, which are on screen for about a third of the run. Every sample interval the panel's resident memory, CPU
time, threads and open files are read from /proc, and the simulator's count of answered read requests shows
whether the panel still polls. The run fails when the panel dies, stops polling, does not come back after a
drop, does not shut down cleanly at the end, or when its memory grows more than the limit after warm-up.

    scripts/soak.py --build build --minutes 60 --out build/soak      (make soak SOAK_MINUTES=60 runs this)

Writes into --out: samples.csv (one row per sample, written as it goes), events.log, summary.txt (rewritten
after every sample, so a long run can be read while it lasts), memory.png, panel.log, sim.log, camera.log and weather.log.
"""

import argparse
import csv
import ctypes
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MB = 1024 * 1024


# hearthly-sim stops by itself after at most a day; longer runs rely on the stop below and on the parent-death
# signal.
SIM_LONGEST_DURATION = 86400


class Failure(Exception):
    pass


def die_with_parent():
    # Children get SIGTERM when this script ends in any way, so a killed run leaves no panel or simulator behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Simulator:
    """hearthly-sim as a child process: operator commands on its stdin, replies read by a thread."""

    def __init__(self, program, project, seconds, log_path):
        self.log = open(log_path, "w", buffering=1)
        arguments = [str(program), "--project", str(project), "--port", "0"]
        if seconds <= SIM_LONGEST_DURATION:
            arguments += ["--duration", str(seconds)]
        self.process = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                        text=True, bufsize=1, preexec_fn=die_with_parent)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.port = None
        first = self._next_line(10)
        match = re.match(r"listening 127\.0\.0\.1 (\d+)$", first or "")
        if not match:
            raise Failure("the simulator did not start: %r" % first)
        self.port = int(match.group(1))

    def _read(self):
        for line in self.process.stdout:
            self.log.write(line)
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def _next_line(self, timeout):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def command(self, line, timeout=10):
        if self.process.poll() is not None:
            raise Failure("the simulator exited with status %s" % self.process.returncode)
        # A reply that came too late for its command must not be taken for the next one's.
        while not self.lines.empty():
            self.lines.get_nowait()
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        reply = self._next_line(timeout)
        if reply is None:
            raise Failure("the simulator did not answer %r" % line)
        return reply

    def reads(self):
        reply = self.command("reads")
        match = re.match(r"reads = (\d+)$", reply)
        if not match:
            raise Failure("unexpected answer to 'reads': %r (a simulator without request counters?)" % reply)
        return int(match.group(1))

    def stop(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        self.log.close()


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Camera:
    """A loopback test-pattern MJPEG camera: ffmpeg's server serves one viewer per run, so it is started again
    after every viewer; the number of streams served shows that the tile connects whenever its page is shown."""

    def __init__(self, port, log_path):
        self.port = port
        self.log = open(log_path, "w", buffering=1)
        self.streams = 0
        self.running = True
        self.child = None
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while self.running:
            started = time.time()
            self.child = subprocess.Popen(
                ["ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                 "testsrc=size=640x360:rate=15", "-f", "mpjpeg", "-content_type",
                 "multipart/x-mixed-replace;boundary=ffmpeg", "-listen", "1",
                 "http://127.0.0.1:%d/cam.mjpg" % self.port],
                stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, preexec_fn=die_with_parent)
            self.child.wait()
            if self.running and time.time() - started > 1:
                self.streams += 1
            time.sleep(0.2)

    def stop(self):
        self.running = False
        if self.child and self.child.poll() is None:
            self.child.terminate()
            try:
                self.child.wait(5)
            except subprocess.TimeoutExpired:
                self.child.kill()
        self.thread.join(10)
        self.log.close()


class WeatherInformer:
    """Python's http.server on 127.0.0.1 serving the demo forecast."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w", buffering=1)
        self.process = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                         "--directory", str(ROOT / "demo" / "weather")],
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        preexec_fn=die_with_parent)
        self.port = None
        deadline = time.time() + 10
        while time.time() < deadline and self.port is None:
            match = re.search(r"Serving HTTP on 127\.0\.0\.1 port (\d+)", Path(log_path).read_text())
            if match:
                self.port = int(match.group(1))
            else:
                time.sleep(0.1)
        if self.port is None:
            raise Failure("the weather informer did not start")

    def requests(self):
        return len(re.findall(r'"GET ', Path(self.log_path).read_text()))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()


def point_at_peers(project, camera_port, weather_port):
    main = project / "main_config.xml"
    text = main.read_text(encoding="utf-8")
    text = re.sub(r'(<ipcam name="porch_cam"[^>]*) port="\d*"', r'\1 port="%d"' % camera_port, text)
    main.write_text(text, encoding="utf-8")
    config = project / "config.xml"
    text = config.read_text(encoding="utf-8")
    text = re.sub(r'<weatherurl value="[^"]*"/>', '<weatherurl value="http://127.0.0.1:%d/"/>' % weather_port, text)
    config.write_text(text, encoding="utf-8")


def proc_figures(pid):
    """Resident memory (bytes), CPU time (seconds), threads and open descriptors of a live process."""
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    # The command name may contain spaces; the fields after it are fixed.
    fields = stat[stat.rindex(")") + 2:].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
    threads = int(fields[17])
    rss = int(fields[21]) * PAGE_SIZE
    fds = len(os.listdir("/proc/%d/fd" % pid))
    return rss, cpu, threads, fds


def prepare_project(out, build):
    home = out / "home"
    data = home / "Documents" / "hearthly"
    project = data / "house.hrp"
    if home.exists():
        shutil.rmtree(home)
    (home / ".config").mkdir(parents=True)
    runtime = home / "runtime"
    runtime.mkdir()
    runtime.chmod(0o700)
    shutil.copytree(ROOT / "demo" / "house.hrp", project)
    images = project / "img"
    images.mkdir(exist_ok=True)
    # The default control pictures, without replacing the demo's own.
    for picture in (ROOT / "resources" / "img-defaults").glob("*.png"):
        if not (images / picture.name).exists():
            shutil.copy2(picture, images / picture.name)
    return home, data, project


def point_at_simulator(project, port):
    config = project / "config.xml"
    text = config.read_text(encoding="utf-8")
    text = re.sub(r'<ipport value="\d*"/>', '<ipport value="%d"/>' % port, text)
    text = re.sub(r'<ipaddress value="[^"]*"/>', '<ipaddress value="127.0.0.1"/>', text)
    text = re.sub(r'<ipaddress2 value="[^"]*"/>', '<ipaddress2 value="127.0.0.1"/>', text)
    config.write_text(text, encoding="utf-8")


def message_ids(project):
    text = (project / "config.xml").read_text(encoding="utf-8")
    return [int(m) for m in re.findall(r'<message id="(\d+)"', text)] or [1]


def sound_numbers(project):
    text = (project / "config.xml").read_text(encoding="utf-8")
    return [int(m) for m in re.findall(r'<sound value="(\d+)"', text)] or [1]


class Soak:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out).resolve()
        self.build = Path(args.build).resolve()
        self.seconds = int(args.minutes * 60)
        self.sample_seconds = args.sample_seconds or (60 if args.minutes >= 10 else 15)
        # Memory grows while pages, images and fonts are first used; growth is measured from here on.
        self.warmup_seconds = min(5 * 60, self.seconds / 3)
        self.drop_every = args.drop_every * 60 if args.drop_every else max(60.0, min(4 * 60.0, self.seconds / 3))
        self.drop_seconds = args.drop_seconds
        # The panel retries on every polling tick once its link is down; longer than this without a read
        # request (outside a drop) means it has stopped.
        self.stall_seconds = args.stall_seconds
        self.samples = []
        self.drops = []          # (start, end of the drop, first read after it or None)
        self.out.mkdir(parents=True, exist_ok=True)
        self.events = open(self.out / "events.log", "w", buffering=1)
        self.start_time = None
        self.failures = []
        self.exit_status = None

    def event(self, text):
        stamp = time.time() - (self.start_time or time.time())
        self.events.write("%8.1f  %s\n" % (stamp, text))

    def copy_programs(self):
        # Own copies: a rebuild of the tree during a long run must not change or remove what is running.
        programs = self.out / "bin"
        programs.mkdir(exist_ok=True)
        panel = self.build / "app" / "hearthly"
        sim = self.build / "tools" / "sim" / "hearthly-sim"
        for program in (panel, sim):
            if not os.access(program, os.X_OK):
                raise Failure("%s is missing; build it first" % program)
            shutil.copy2(program, programs / program.name)
        return programs / panel.name, programs / sim.name

    def run(self):
        self.out.mkdir(parents=True, exist_ok=True)
        panel_program, sim_program = self.copy_programs()
        home, data, project = prepare_project(self.out, self.build)
        self.sim = Simulator(sim_program, project, self.seconds + 900, self.out / "sim.log")
        self.panel = None
        self.camera = Camera(free_port(), self.out / "camera.log")
        self.weather = None
        try:
            self.weather = WeatherInformer(self.out / "weather.log")
            point_at_simulator(project, self.sim.port)
            point_at_peers(project, self.camera.port, self.weather.port)
            env = dict(os.environ)
            env.update({"HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                        "XDG_DATA_HOME": str(home / ".local" / "share"), "XDG_RUNTIME_DIR": str(home / "runtime"),
                        "QT_LOGGING_RULES": "*.debug=false"})
            env.setdefault("QT_QPA_PLATFORM", "offscreen")
            self.panel_log = open(self.out / "panel.log", "w")
            self.panel = subprocess.Popen([str(panel_program), "--data-dir", str(data)], env=env,
                                          stdin=subprocess.DEVNULL, stdout=self.panel_log, stderr=subprocess.STDOUT,
                                          preexec_fn=die_with_parent)
            self.start_time = time.time()
            self.event("panel %d started, simulator on 127.0.0.1:%d" % (self.panel.pid, self.sim.port))
            self.wait_for_connection()
            self.loop()
        except Failure as failure:
            self.failures.append(str(failure))
            self.event("FAIL: %s" % failure)
        finally:
            self.shutdown()
            self.sim.stop()
            self.camera.stop()
            if self.weather:
                self.weather.stop()
            self.write_summary(final=True)
            self.plot()
        return not self.failures

    def wait_for_connection(self):
        deadline = time.time() + 60
        while time.time() < deadline:
            self.check_alive()
            if self.sim.command("status").startswith("authorized 1"):
                self.event("panel authorized by the controller")
                return
            time.sleep(0.5)
        raise Failure("the panel did not connect to the simulator within 60 s")

    def check_alive(self):
        if self.panel.poll() is not None:
            raise Failure("the panel died (exit status %s); see panel.log" % self.panel.returncode)

    def loop(self):
        args = self.args
        messages = message_ids(self.out / "home" / "Documents" / "hearthly" / "house.hrp")
        sounds = sound_numbers(self.out / "home" / "Documents" / "hearthly" / "house.hrp")
        # System pages (1 to 4, 6 and 7; 5 is the exit page) and the model's own page numbers beyond them. The home
        # page (7), with the camera and weather tiles, comes back every third request.
        pages = [7, 8, 1, 7, 9, 10, 7, 3, 11, 7, 12, 6, 7, 13, 14, 7, 2, 15, 7, 16, 4, 7, 17, 18, 7, 19, 20]
        end = self.start_time + self.seconds
        next_sample = self.start_time
        next_event = self.start_time + 5
        next_drop = self.start_time + self.drop_every
        drop_end = None
        last_reads = None
        last_read_change = time.time()
        step = 0
        while True:
            now = time.time()
            if now >= end:
                break
            self.check_alive()
            if drop_end and now >= drop_end:
                drop_end = None
            if now >= next_drop and not drop_end:
                reply = self.sim.command("drop %d" % self.drop_seconds)
                if reply != "ok":
                    raise Failure("the simulator refused to drop the connection: %r" % reply)
                drop_end = now + self.drop_seconds
                self.drops.append([now - self.start_time, drop_end - self.start_time, None])
                self.event("connection dropped for %d s" % self.drop_seconds)
                next_drop = now + self.drop_every
            if now >= next_event:
                kind = step % 4
                if kind == 0:
                    command = "page %d" % pages[(step // 4) % len(pages)]
                elif kind == 1:
                    message = messages[(step // 4) % len(messages)]
                    command = "alarm %d" % message if (step // 4) % 3 != 2 else "clear"
                elif kind == 2:
                    command = "sound %d" % sounds[(step // 4) % len(sounds)]
                else:
                    command = "secure %d" % ((step // 4) % 4)
                reply = self.sim.command(command)
                if reply and reply.startswith("error"):
                    self.event("simulator: %s -> %s" % (command, reply))
                step += 1
                next_event = now + args.event_seconds
            reads = self.sim.reads()
            if reads != last_reads:
                drop = self.drops[-1] if self.drops else None
                if drop and drop[2] is None and now - self.start_time > drop[1]:
                    drop[2] = now - self.start_time
                    self.event("polling again %.1f s after the controller came back" % (drop[2] - drop[1]))
                last_reads = reads
                last_read_change = now
            else:
                # Quiet is expected while the controller is away; the clock starts again when it is back.
                quiet_from = max(last_read_change, self.start_time + (self.drops[-1][1] if self.drops else 0))
                if not drop_end and now - quiet_from > self.stall_seconds:
                    raise Failure("the panel stopped polling: no read request for %d s" % self.stall_seconds)
            if now >= next_sample:
                self.sample(now, reads)
                next_sample += self.sample_seconds
            time.sleep(1)
        self.sample(time.time(), self.sim.reads())

    def sample(self, now, reads):
        rss, cpu, threads, fds = proc_figures(self.panel.pid)
        row = {"seconds": round(now - self.start_time, 1), "rss_mb": round(rss / MB, 2), "cpu_s": round(cpu, 2),
               "threads": threads, "fds": fds, "reads": reads}
        previous = self.samples[-1] if self.samples else None
        if previous and row["seconds"] > previous["seconds"]:
            row["cpu_pct"] = round(100 * (row["cpu_s"] - previous["cpu_s"]) / (row["seconds"] - previous["seconds"]), 2)
            row["reads_per_s"] = round((reads - previous["reads"]) / (row["seconds"] - previous["seconds"]), 2)
        else:
            row["cpu_pct"] = 0.0
            row["reads_per_s"] = 0.0
        self.samples.append(row)
        path = self.out / "samples.csv"
        new = not path.exists() or len(self.samples) == 1
        with open(path, "w" if new else "a", newline="") as f:
            writer = csv.DictWriter(f, fieldnames=["seconds", "rss_mb", "cpu_s", "cpu_pct", "threads", "fds",
                                                   "reads", "reads_per_s"])
            if new:
                writer.writeheader()
            writer.writerow(row)
        print("%7.1f min  rss %7.2f MB  cpu %5.2f %%  threads %3d  fds %3d  reads %8d (%.1f/s)"
              % (row["seconds"] / 60, row["rss_mb"], row["cpu_pct"], threads, fds, reads, row["reads_per_s"]),
              flush=True)
        self.write_summary(final=False)

    def shutdown(self):
        if not self.panel:
            return
        if self.panel.poll() is None:
            self.panel.send_signal(signal.SIGTERM)
            try:
                self.exit_status = self.panel.wait(30)
            except subprocess.TimeoutExpired:
                self.panel.kill()
                self.panel.wait()
                self.failures.append("the panel did not stop within 30 s of SIGTERM")
                return
            if self.exit_status != 0 and not self.failures:
                self.failures.append("the panel ended with status %d on SIGTERM" % self.exit_status)
            self.event("panel stopped, status %s" % self.exit_status)
        self.panel_log.close()

    def figures(self):
        lines = []
        if not self.samples:
            return ["no samples"], None
        after = [s for s in self.samples if s["seconds"] >= self.warmup_seconds]
        baseline = after[0] if after else self.samples[-1]
        peak = max(after or self.samples, key=lambda s: s["rss_mb"])
        last = self.samples[-1]
        growth = peak["rss_mb"] - baseline["rss_mb"]
        hours = max(last["seconds"] - baseline["seconds"], 1) / 3600
        later = [s for s in self.samples[1:] if s["seconds"] >= self.warmup_seconds]
        cpu_total = (last["cpu_s"] - self.samples[0]["cpu_s"]) / max(last["seconds"] - self.samples[0]["seconds"], 1)
        lines.append("duration          %.1f min (%d samples every %d s)"
                     % (last["seconds"] / 60, len(self.samples), self.sample_seconds))
        lines.append("rss at start      %.2f MB" % self.samples[0]["rss_mb"])
        lines.append("rss after warm-up %.2f MB (at %.1f min)" % (baseline["rss_mb"], baseline["seconds"] / 60))
        lines.append("rss peak          %.2f MB (at %.1f min)" % (peak["rss_mb"], peak["seconds"] / 60))
        lines.append("rss at end        %.2f MB" % last["rss_mb"])
        lines.append("growth after warm-up: peak %+.2f MB, end %+.2f MB (%+.2f MB/h; limit %.0f MB)"
                     % (growth, last["rss_mb"] - baseline["rss_mb"], (last["rss_mb"] - baseline["rss_mb"]) / hours,
                        self.args.limit_mb))
        if later:
            lines.append("cpu per interval  mean %.2f %%, max %.2f %% of one core"
                         % (sum(s["cpu_pct"] for s in later) / len(later), max(s["cpu_pct"] for s in later)))
        lines.append("cpu over the run  %.2f %% of one core" % (100 * cpu_total))
        lines.append("threads           %d .. %d; open files %d .. %d"
                     % (min(s["threads"] for s in self.samples), max(s["threads"] for s in self.samples),
                        min(s["fds"] for s in self.samples), max(s["fds"] for s in self.samples)))
        lines.append("read requests     %d (%.2f per second)"
                     % (last["reads"], last["reads"] / max(last["seconds"], 1)))
        if getattr(self, "camera", None):
            lines.append("camera streams    %d served to the home page's camera tile" % self.camera.streams)
        if getattr(self, "weather", None):
            lines.append("weather requests  %d" % self.weather.requests())
        recovered = [d for d in self.drops if d[2] is not None]
        if self.drops:
            lines.append("connection drops  %d of %d s; back to polling after each: %s"
                         % (len(self.drops), self.drop_seconds,
                            ", ".join("%.0f s" % (d[2] - d[1]) for d in recovered) or "-"))
        return lines, growth

    def write_summary(self, final):
        lines, growth = self.figures()
        if final:
            ended = self.samples[-1]["seconds"] if self.samples else 0
            for drop in self.drops:
                if drop[2] is None and drop[1] < ended - self.stall_seconds:
                    self.failures.append("the panel did not poll again after the drop at %.1f min" % (drop[0] / 60))
            after = [s for s in self.samples if s["seconds"] >= self.warmup_seconds]
            if growth is not None and len(after) >= 2 and growth > self.args.limit_mb:
                self.failures.append("memory grew %.2f MB after warm-up (limit %.0f MB)" % (growth, self.args.limit_mb))
            lines.append("result            " + ("PASS" if not self.failures else "FAIL: " + "; ".join(self.failures)))
        else:
            lines.append("result            running")
        (self.out / "summary.txt").write_text("\n".join(lines) + "\n")
        if final:
            print("\n".join(lines), flush=True)

    def plot(self):
        if len(self.samples) < 2:
            return
        try:
            import matplotlib
            matplotlib.use("Agg")
            import matplotlib.pyplot as plt
        except ImportError:
            print("soak: python3-matplotlib is missing; no plot (scripts/install-deps.sh installs it)",
                  file=sys.stderr)
            return
        minutes = [s["seconds"] / 60 for s in self.samples]
        fig, ax = plt.subplots(figsize=(8, 3.6), dpi=100)
        ax.plot(minutes, [s["rss_mb"] for s in self.samples], color="#004d6d", linewidth=1.6,
                label="resident memory")
        for start, end, _ in self.drops:
            ax.axvspan(start / 60, end / 60, color="#e0a030", alpha=0.3, linewidth=0)
        ax.axvline(self.warmup_seconds / 60, color="#888888", linestyle=":", linewidth=1)
        ax.set_xlabel("minutes")
        ax.set_ylabel("RSS (MB)")
        ax.set_title("hearthly soak: memory over %.0f min (shaded: controller offline)" % (minutes[-1]))
        low = min(s["rss_mb"] for s in self.samples)
        high = max(s["rss_mb"] for s in self.samples)
        ax.set_ylim(max(0, low - 5), high + 5)
        ax.grid(True, alpha=0.3)
        fig.tight_layout()
        fig.savefig(self.out / "memory.png")
        plt.close(fig)
        print("plot: %s" % (self.out / "memory.png"), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"), help="build tree with app/hearthly and tools/sim")
    parser.add_argument("--minutes", type=float, default=60, help="length of the run (default 60)")
    parser.add_argument("--out", default=str(ROOT / "build" / "soak"), help="folder for samples, summary and plot")
    parser.add_argument("--sample-seconds", type=int, default=0, help="sample interval (default 60; 15 under 10 min)")
    parser.add_argument("--event-seconds", type=float, default=5, help="seconds between simulator events")
    parser.add_argument("--drop-every", type=float, default=0, help="minutes between drops (default 4)")
    parser.add_argument("--drop-seconds", type=int, default=20, help="length of each drop (default 20)")
    parser.add_argument("--stall-seconds", type=int, default=90, help="longest time without polling (default 90)")
    parser.add_argument("--limit-mb", type=float, default=10, help="allowed growth after warm-up (default 10)")
    args = parser.parse_args()
    if args.minutes <= 0:
        parser.error("--minutes must be positive")

    soak = Soak(args)
    stop = {"signal": None}

    def on_signal(number, _frame):
        stop["signal"] = number
        raise Failure("interrupted by signal %d" % number)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    try:
        ok = soak.run()
    except Failure as failure:
        print("soak: %s" % failure, file=sys.stderr)
        return 1
    print("soak: %s (%s)" % ("PASS" if ok else "FAIL", soak.out), flush=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
