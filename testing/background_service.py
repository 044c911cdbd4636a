"""Start, stop and command line of the test services of this folder (the
fake online service, the TLS test servers): each runs as "SCRIPT serve DIR"
in the background, says it is ready by a file in DIR, writes its process ID
to DIR/pid and stops when DIR/stop appears (or on SIGTERM)."""
import os
import signal
import subprocess
import sys
import time
from http.server import BaseHTTPRequestHandler


class QuietHandler(BaseHTTPRequestHandler):
    """A keep-alive request handler that logs nothing of its own and hands
    every GET and POST to answer()."""
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet
        pass

    def do_GET(self):
        self.answer()

    def do_POST(self):
        self.answer()

    def answer(self):
        raise NotImplementedError


def start(script, folder, ready, seconds=30):
    """Starts "script serve folder" in the background and waits until
    folder/ready exists; 0 when it does, 1 otherwise."""
    subprocess.Popen([sys.executable, os.path.abspath(script), "serve", folder],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(os.path.join(folder, ready)):
            return 0
        time.sleep(0.1)
    print("%s did not start" % os.path.basename(script), file=sys.stderr)
    return 1


def stop(folder):
    open(os.path.join(folder, "stop"), "w").close()
    try:
        os.kill(int(open(os.path.join(folder, "pid")).read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    return 0


def main(doc, start_in, serve):
    """The command line "start|stop|serve DIR"."""
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        print(doc, file=sys.stderr)
        sys.exit(2)
    command, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "serve":
        serve(folder)
    else:
        sys.exit(start_in(folder) if command == "start" else stop(folder))
