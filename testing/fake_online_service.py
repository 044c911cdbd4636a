#!/usr/bin/env python3
"""Stand-in for the online parts service, for tests only.

Listens on 127.0.0.1 at a free port and answers the client's POST requests
from a script file that the tests rewrite as they go. Every request is logged
(method, path, headers, body) so that tests can compare the bytes the client
sent with golden texts.

    fake_online_service.py start DIR   start in the background; DIR/port holds the port
    fake_online_service.py stop DIR    stop the server started for DIR
    fake_online_service.py serve DIR   run in the foreground

DIR/script.json (read at every request):
    {"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;",
                         "rights": ["GetSectionListInfo", ...]}},
     "replies": {"GetSectionListInfo": {"kind": "framed", "text": "...", "repeat": 1}}}
Reply kinds: framed ("bxrikrok", 32-bit little-endian length, payload),
refused ("bxrikrerr"), raw (the bytes as they are), datafile (a framed reply
whose payload is "<DATAFILE>" and the data). Texts may use "hex" instead of
"text" for bytes. A reply with "hold": true is not answered until the test
creates DIR/release (the file is taken away again; the server gives up
waiting after HOLD_LIMIT seconds), so that a test can act while a request
runs.

The session endpoint: StepStatus "Certify" or "" without FUNCN is a login,
answered with the user's reply pairs ("LoginStatus=1;" for an unknown user);
StepStatus "Logout" needs the user's login key. A function request (FUNCN)
is answered only for a known user with the right login key and the function
among the user's rights; anything else is refused.

Edits (StepStatus "KRDBEDIT") are checked against the user's edit right as
the service keeps it: "edit" is "all" or a list of catalog IDs below which
the user may edit ("tree" of the script maps a catalog ID to its parent);
the catalog of a request is its CatID, CurCatID or ResCatID, a section edit
needs any edit right. Every edit must carry the access key issued with the
previous edit reply (empty at first); each reply issues a new one. A refused
edit is answered "reval=0;ERRMSG=...;". A successful one with
"ACCKEY=<key>;" followed by the scripted text of the function.

A multipart upload (Content-Type multipart/form-data) from a user with an
edit right is stored as DIR/uploads/<file name, percent-decoded>.
"""
import json
import os
import signal
import struct
import subprocess
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

MAX_BODY = 1 << 20          # request bodies above this are refused
LIFETIME = 15 * 60          # the server stops by itself after this many seconds
MAX_REQUESTS = 10000        # ... or after this many requests
HOLD_LIMIT = 20             # a held reply is sent after this many seconds at most


def frame(payload):
    return b"bxrikrok" + struct.pack("<I", len(payload)) + payload


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet
        pass

    def do_GET(self):
        self.answer_request()

    def do_POST(self):
        self.answer_request()

    def answer_request(self):
        folder = self.server.folder
        length = int(self.headers.get("Content-Length", "0") or "0")
        if length < 0 or length > MAX_BODY:
            self.send(b"bxrikrerr")
            return
        body = self.rfile.read(length) if length else b""
        entry = b"%s %s\n" % (self.command.encode("latin-1"), self.path.encode("latin-1"))
        for name, value in self.headers.items():
            entry += b"%s: %s\n" % (name.encode("latin-1"), value.encode("latin-1"))
        entry += b"\n" + body + b"\n----\n"
        with open(os.path.join(folder, "requests.log"), "ab") as log:
            log.write(entry)
        try:
            with open(os.path.join(folder, "script.json"), "r", encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = {}
        data = self.reply(script, body)
        if self.held:
            self.hold(folder)
        self.send(data)

    def hold(self, folder):
        release = os.path.join(folder, "release")
        deadline = time.monotonic() + HOLD_LIMIT
        while time.monotonic() < deadline:
            try:
                os.remove(release)
                return
            except OSError:
                time.sleep(0.02)

    def reply(self, script, body):
        self.held = False
        query = urllib.parse.urlsplit(self.path).query
        params = {}
        for text in (query, body.decode("latin-1")):
            for key, value in urllib.parse.parse_qsl(text.lstrip("&"), keep_blank_values=True,
                                                     encoding="latin-1"):
                params.setdefault(key, value)
        users = script.get("users", {})
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/form-data"):
            return self.upload(script, ctype, body)
        user = users.get(params.get("KrUserID", ""))
        key_ok = user is not None and params.get("LoginKey") == str(user.get("key"))
        step = params.get("StepStatus", "")
        func = params.get("FUNCN")
        if func is None and step in ("Certify", ""):
            if user is None:
                return frame(b"LoginStatus=1;")
            # A new session starts without an access key.
            self.server.access_keys.pop(params.get("KrUserID", ""), None)
            text = "LoginStatus=%d;LoginKey=%d;%s" % (user.get("status", 26), user.get("key", 0),
                                                      user.get("pairs", ""))
            return frame(text.encode("latin-1"))
        if func is None and step == "WriteDLInfo":
            return frame(b"WriteDL=1;") if key_ok else b"bxrikrerr"
        if func is None and step == "Logout":
            return frame(b"Logout=1;") if key_ok else b"bxrikrerr"
        if func is None or not key_ok or func not in user.get("rights", []):
            return b"bxrikrerr"
        spec = script.get("replies", {}).get(func)
        if spec is None:
            return b"bxrikrerr"
        data = bytes.fromhex(spec["hex"]) if "hex" in spec else spec.get("text", "").encode("latin-1")
        if step == "KRDBEDIT":
            return self.edit(script, params, user, data)
        data *= int(spec.get("repeat", 1))
        self.held = bool(spec.get("hold", False))
        kind = spec.get("kind", "framed")
        if kind == "framed":
            return frame(data)
        if kind == "datafile":
            return frame(b"<DATAFILE>" + data)
        if kind == "raw":
            return data
        return b"bxrikrerr"

    def edit(self, script, params, user, data):
        name = params.get("KrUserID", "")
        keys = self.server.access_keys
        if params.get("ACCKEY", None) != keys.get(name, ""):
            return frame(b"reval=0;ERRMSG=access key out of date;")
        right = user.get("edit", [])
        target = None
        for key in ("CatID", "CurCatID", "ResCatID"):
            if key in params:
                target = int(params[key])
                break
        allowed = False
        if right == "all":
            allowed = True
        elif target is None:
            allowed = bool(right)
        else:
            tree = {int(k): int(v) for k, v in script.get("tree", {}).items()}
            node, steps = target, 0
            while node and steps <= len(tree):
                if node in right:
                    allowed = True
                    break
                node, steps = tree.get(node, 0), steps + 1
        if not allowed:
            return frame(b"reval=0;ERRMSG=no edit right;")
        self.server.issued += 1
        keys[name] = "K%d" % self.server.issued
        return frame(b"ACCKEY=" + keys[name].encode("latin-1") + b";" + data)

    def upload(self, script, ctype, body):
        boundary = None
        for part in ctype.split(";")[1:]:
            key, _, value = part.strip().partition("=")
            if key == "boundary":
                boundary = value.encode("latin-1")
        if not boundary:
            return b"bxrikrerr"
        fields, files = {}, {}
        for part in body.split(b"--" + boundary)[1:]:
            if part.startswith(b"--"):
                break
            head, _, content = part.partition(b"\r\n\r\n")
            if content.endswith(b"\r\n"):
                content = content[:-2]
            head = head.decode("latin-1")
            name = head.split('name="', 1)[1].split('"', 1)[0] if 'name="' in head else ""
            if 'filename="' in head:
                filename = head.split('filename="', 1)[1].split('"', 1)[0]
                files[urllib.parse.unquote_plus(filename, encoding="latin-1")] = content
            else:
                fields[name] = content.decode("latin-1")
        user = script.get("users", {}).get(fields.get("KrUserID", ""))
        if user is None or not user.get("edit"):
            return b"bxrikrerr"
        folder = os.path.join(self.server.folder, "uploads")
        os.makedirs(folder, exist_ok=True)
        for filename, content in files.items():
            safe = os.path.basename(filename.replace("\\", "/"))
            if safe:
                with open(os.path.join(folder, safe), "wb") as f:
                    f.write(content)
        return frame(b"UPLOAD=1;")

    def send(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def serve(folder):
    os.makedirs(folder, exist_ok=True)
    server = HTTPServer(("127.0.0.1", 0), Handler)
    server.folder = folder
    server.access_keys = {}
    server.issued = 0
    server.timeout = 1.0
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(os.getpid()))
    tmp = os.path.join(folder, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, os.path.join(folder, "port"))
    deadline = time.monotonic() + LIFETIME
    handled = 0
    stop = os.path.join(folder, "stop")
    while time.monotonic() < deadline and handled < MAX_REQUESTS and not os.path.exists(stop):
        server.handle_request()
        handled += 1
    server.server_close()


def start(folder):
    os.makedirs(folder, exist_ok=True)
    for name in ("port", "pid", "stop", "requests.log"):
        try:
            os.remove(os.path.join(folder, name))
        except OSError:
            pass
    subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", folder],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, start_new_session=True)
    for _ in range(100):
        if os.path.exists(os.path.join(folder, "port")):
            print("fake online service on 127.0.0.1:" + open(os.path.join(folder, "port")).read())
            return 0
        time.sleep(0.1)
    print("fake online service did not start", file=sys.stderr)
    return 1


def stop(folder):
    open(os.path.join(folder, "stop"), "w").close()
    try:
        pid = int(open(os.path.join(folder, "pid")).read())
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    command, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "serve":
        serve(folder)
    else:
        sys.exit(start(folder) if command == "start" else stop(folder))
