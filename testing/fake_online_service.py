#!/usr/bin/env python3
"""Stand-in for the online parts service, for tests only.

Listens on 127.0.0.1 at a free port and answers the client's POST requests
from a script file that the tests rewrite as they go. Every request is logged
(method, path, headers, body) so that tests can compare the bytes the client
sent with golden texts.

    fake_online_service.py start DIR   start in the background; DIR/port holds the port
    fake_online_service.py stop DIR    stop the server started for DIR
    fake_online_service.py serve DIR   run in the foreground

Every request is first checked against the form the client must send; a
request that departs from it is refused ("bxrikrerr") and the reason is
appended to DIR/departures.log, which the tests expect to stay empty:
  - a form request is a POST with the content type
    "application/x-www-form-urlencoded" whose parameters (the body, or with
    the request path rule of server type 1 the first parameter in the path and
    the rest of the body from its "&") are, by name and in this order, the
    common part KrUserID, StepStatus, AccessID, PODBPATHM, CADType, LoginKey,
    OLDTVER, APPVER, then what the step status asks for: nothing for a login
    ("Certify" or "") and a logout; the download report's seven parameters
    for "WriteDLInfo"; otherwise FUNCN with one of the functions of FUNCTIONS
    and exactly its parameters (the edits of "KRDBEDIT" end with ACCKEY).
    Numbers must be decimal, fixed values as given;
  - an upload is a POST whose content type is
    "multipart/form-data;boundary=B" (B is "----KestrelDataUpLoader", or that
    text lengthened by "-<n>") and whose body is exactly the user ID part,
    the file part (the file name as given, no quote or line break) and the
    closing boundary.

DIR/script.json (read at every request):
    {"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;",
                         "rights": ["GetSectionListInfo", ...]}},
     "replies": {"GetSectionListInfo": {"kind": "framed", "text": "...", "repeat": 1}},
     "nologin": {"maker": "qv", "name": "ACME", "pairs": "AccessID=nl;",
                 "rights": ["GetCatInfoURL", ...]}}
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

With "nologin" the service is a single maker's service that needs no login:
its maker information (GetMakerInfo for that maker) says "NOLOGINS=1", a
session request with StepStatus "" and login key 0 from a user the script
does not know is answered with its pairs, and the functions of its rights
are answered for anyone.

Edits (StepStatus "KRDBEDIT") are checked against the user's edit right as
the service keeps it: "edit" is "all" or a list of catalog IDs below which
the user may edit ("tree" of the script maps a catalog ID to its parent);
the catalog of a request is its CatID, CurCatID or ResCatID, a section edit
needs any edit right. Every edit must carry the access key issued with the
previous edit reply (empty at first); each reply issues a new one. A refused
edit is answered "reval=0;ERRMSG=...;". A successful one with
"ACCKEY=<key>;" followed by the scripted text of the function. An import or
a save of a section needs the file it names among the uploads.

An upload from a user with an edit right is stored as DIR/uploads/<file
name as sent>.

The parts list program's requests: the step statuses of LIST_STEPS (the
project list, the price list with its order number "JuchNo") are answered
for a known user with the right login key and the step among the user's
rights, with the scripted reply of that name (kind "raw": the XML as it is).
Its estimate and direct-order posts go to addresses of their own: a POST
whose path (without the query) is a key of "posts",
    "posts": {"/kr/estimate": {"text": "<REPLY>...</REPLY>", "hold": false}},
carries the form "UID=..&PWD=..&AMODE=..&..."; UID must name a scripted user
and PWD be that user's key, else the reply is REFUSED_POST. The path with
its query and the decoded parameters are appended to DIR/posts.log, one
request per block.
"""
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

MAX_BODY = 1 << 20          # request bodies above this are refused
# A server left behind stops by itself after this many seconds; the test run
# stops it sooner, and a whole run on a slow two-core machine takes over an
# hour (with 15 minutes the editor's online tests found it gone).
LIFETIME = 3 * 60 * 60
MAX_REQUESTS = 100000       # ... or after this many requests
HOLD_LIMIT = 20             # a held reply is sent after this many seconds at most

FORM_TYPE = "application/x-www-form-urlencoded"
BOUNDARY = "----KestrelDataUpLoader"
COMMON = ["KrUserID", "StepStatus", "AccessID", "PODBPATHM", "CADType", "LoginKey", "OLDTVER",
          "APPVER"]
DOWNLOAD_REPORT = ["CatID:int", "MakerName", "CatName", "PartsID:int", "DL_PartsID", "PartsName",
                   "OptionData"]

# The functions: step status, parameters after FUNCN. "name:int" is a
# decimal number, "name=value" a fixed value, a leading "?" marks a trailing
# parameter that may be left out. "before" lists parameters that stand
# between the common part and FUNCN.
FUNCTIONS = {
    "GetOnLineCatInfo": ("DBACCESS", ["SBID:int", "CATID:int", "ATYPE:int", "ACRight:int",
                                      "CATINFOVER=1", "?MAKERID"]),
    "GetOnLineCatInfoByCatTitle": ("DBACCESS", ["SBID:int", "CATTITLE", "ATYPE:int",
                                                "ACRight:int", "CATINFOVER=1", "?MAKERID"]),
    "GetOnLineData": ("DBACCESS", ["dataid", "section"]),
    "GetSectionListInfo": ("DBACCESS", ["DTFILENAME"]),
    "GetCatInfoURL": ("DBACCESS", ["CurID:int"]),
    "GetMakerIcon": ("DBACCESS", ["MAKERID"]),
    "GetOnLinePartsFileAttrInfo": ("DBACCESS", ["?dataid"]),
    "GetOnLinePartsDataFile": ("DBACCESS", ["?dataid", "?AttrInfo"]),
    "GetMakerInfo": ("DBACCESS", ["?MAKERID"]),
    "SearchParts": ("DBACCESS", ["SStr", "CATID:int", "KRM:int", "ATYPE:int", "ACRight:int",
                                 "?MAKERID"]),
    "PartsCodeSearch": ("DBACCESS", ["SStr", "CATID:int", "KRM:int", "ATYPE:int", "ACRight:int",
                                     "SMode:int", "CPNo:int", "SortID:int", "SortMode:int",
                                     "PageUnit=500", "SSum:int", "Op1:int", "VerNo=1"]),
    "OnLineSearchPartsByID": ("DBACCESS", ["SBID:int", "CATID:int", "CATINFOVER=1"]),
    "GetOnLine3DDataInfoList": ("DB_3D_ACCESS", ["makerid:int", "FolderID:int"]),
    "GetOnLine3DDataFile": ("DB_3D_ACCESS", ["BASEFILENAME", "EXTENSION", "MakerID:int",
                                             "FolderID:int"]),
    "DelSection": ("KRDBEDIT", ["SectionName", "DatFileName"]),
    "EditSection": ("KRDBEDIT", ["OldSectionName", "NewSectionName", "DatFileName",
                                 "EditMode:int"]),
    "ImportSection": ("KRDBEDIT", ["ImportDataPrgFileName", "DatFileName"]),
    "SaveSection": ("KRDBEDIT", ["SaveDataPrgFileName", "SaveDataSectionName", "DatFileName",
                                 "DataTitle", "FileID:int", "CheckDTSEC:int"]),
    "WriteCatInfoAttr": ("KRDBEDIT", ["CatID:int", "CatInfoAttr:int", "Parts3DAttr:int"]),
    "WriteCatInfoURL": ("KRDBEDIT", ["CurID:int", "URL", "Count:int"]),
    "WriteCatInfoTitle": ("KRDBEDIT", ["CatID:int", "CatTitle", "CatInfoAttr:int"]),
    "MoveCatInfo": ("KRDBEDIT", ["CurCatID:int", "NextCatID:int", "MoveFlg:int"]),
    "DelCatInfo": ("KRDBEDIT", ["CatID:int"]),
    "AddCatInfo": ("KRDBEDIT", ["CurCatID:int", "CatTitle", "CatInfoAttr:int",
                                "CatIDForSubDirID:int", "AddMode:int"]),
    "PasteCatInfoCut": ("KRDBEDIT", ["ResCatID:int", "CurCatID:int", "OldParentID:int",
                                     "PasteMode:int"]),
    "PasteCatInfoCopy": ("KRDBEDIT", ["ResCatID:int", "CurCatID:int", "PasteMode:int"]),
    "ClearData": ("KRDBEDIT", ["CatID:int"]),
    # The parts list program's XML requests: its own step statuses, the order
    # number of a price request before the function.
    "GetXMLInfo": (("XMLINFO", "PRICE"), []),
}
BEFORE_FUNCN = {"GetXMLInfo": ["?JuchNo"]}
# Step statuses of the parts list's XML requests, with their parameters.
LIST_STEPS = {"GetAnkenList": [], "GetAnkenPriceInfoList": ["JuchNo"]}
REFUSED_POST = b"<KRXML><STATUS>9</STATUS><ERRMSG>login refused</ERRMSG></KRXML>"

DECIMAL = re.compile(r"-?[0-9]+\Z")


class Departure(Exception):
    """A request that does not have the form the client must send."""


def frame(payload):
    return b"bxrikrok" + struct.pack("<I", len(payload)) + payload


def split_params(text, where):
    """The name=value pairs of a form text, in order, values decoded."""
    pairs = []
    for item in text.split("&"):
        name, eq, value = item.partition("=")
        if not eq or not name:
            raise Departure("%s: parameter %r is no name=value pair" % (where, item))
        pairs.append((name, urllib.parse.unquote_plus(value, encoding="latin-1")))
    return pairs


def take(pairs, params, where):
    """Checks that pairs begin with the listed parameters; returns the rest and their values."""
    pairs = list(pairs)
    values = {}
    for param in params:
        optional = param.startswith("?")
        param = param.lstrip("?")
        name, fixed = (param.split("=", 1) + [None])[:2]
        name, _, kind = name.partition(":")
        if not pairs or pairs[0][0] != name:
            if optional:
                continue
            found = pairs[0][0] if pairs else "the end"
            raise Departure("%s: %s expected, %s found" % (where, name, found))
        value = pairs.pop(0)[1]
        if kind == "int" and not DECIMAL.match(value):
            raise Departure("%s: %s=%r is no decimal number" % (where, name, value))
        if fixed is not None and value != fixed:
            raise Departure("%s: %s must be %s, not %r" % (where, name, fixed, value))
        values[name] = value
    return pairs, values


def sent_with(steps, step):
    """Whether a function's step status (one, or a tuple of them) is step."""
    return step == steps or (isinstance(steps, tuple) and step in steps)


def check_form(method, path, ctype, body):
    """The parameters of a form request, checked; raises Departure."""
    if method != "POST":
        raise Departure("%s instead of POST" % method)
    if ctype != FORM_TYPE:
        raise Departure("content type %r instead of %r" % (ctype, FORM_TYPE))
    text = body.decode("latin-1")
    _, _, query = path.partition("?")
    if query:
        # Server type 1: the first parameter stays in the path, the body
        # begins at the "&" that followed it.
        if "&" in query or not body.startswith(b"&"):
            raise Departure("the path keeps more than the first parameter, or the body does not "
                            "continue it")
        text = query + text
    elif text.startswith("&"):
        raise Departure("the body begins with '&'")
    pairs = split_params(text, "request")
    pairs, common = take(pairs, [n + (":int" if n in ("CADType", "LoginKey") else "")
                                 for n in COMMON], "common part")
    step = common["StepStatus"]
    func = None
    if step in ("Certify", "", "Logout"):
        expected = []
    elif step == "WriteDLInfo":
        expected = DOWNLOAD_REPORT
    elif step in LIST_STEPS:
        expected = LIST_STEPS[step]
    else:
        candidates = [n for n, (steps, _) in FUNCTIONS.items() if sent_with(steps, step)]
        before = []
        for name in candidates:
            before = BEFORE_FUNCN.get(name, [])
            if before:
                break
        pairs, _ = take(pairs, before, "before FUNCN")
        pairs, values = take(pairs, ["FUNCN"], "step status %r" % step)
        func = values["FUNCN"]
        if func not in FUNCTIONS:
            raise Departure("unknown function %r" % func)
        steps, expected = FUNCTIONS[func]
        if not sent_with(steps, step):
            raise Departure("%s is not sent with step status %r" % (func, step))
        if step == "KRDBEDIT":
            expected = expected + ["ACCKEY"]
    where = func or "step status %r" % step
    pairs, values = take(pairs, expected, where)
    if pairs:
        raise Departure("%s: unexpected %s" % (where, ", ".join(n for n, _ in pairs)))
    if func == "GetMakerInfo" and common["KrUserID"]:
        raise Departure("GetMakerInfo carries the user ID %r" % common["KrUserID"])
    if func == "GetOnLinePartsDataFile" and ("dataid" in values) != ("AttrInfo" in values):
        raise Departure("GetOnLinePartsDataFile: dataid and AttrInfo come together")
    params = dict(common)
    params.update(values)
    if func:
        params["FUNCN"] = func
    return params


def check_upload(ctype, body):
    """The user ID, file name and bytes of an upload, checked; raises Departure."""
    kind, _, rest = ctype.partition(";")
    if kind != "multipart/form-data" or not rest.startswith("boundary="):
        raise Departure("upload content type %r" % ctype)
    boundary = rest[len("boundary="):]
    if not re.fullmatch(re.escape(BOUNDARY) + r"(-[0-9]+)?", boundary):
        raise Departure("upload boundary %r" % boundary)
    b = boundary.encode("latin-1")
    first = b"--" + b + b'\r\nContent-Disposition:form-data;name="KrUserID";\r\n\r\n'
    second = b"\r\n--" + b + b'\r\nContent-Disposition:form-data;name="upfile";filename="'
    after_name = b'"\r\nContent-Type: application/octet-stream\r\n\r\n'
    last = b"\r\n--" + b + b"--"
    if not body.startswith(first):
        raise Departure("upload: the user ID part does not open the body as it should")
    rest = body[len(first):]
    user, found, rest = rest.partition(second)
    if not found or b"\r" in user or b"\n" in user:
        raise Departure("upload: no file part after the user ID part")
    name, found, rest = rest.partition(after_name)
    if not found or any(c in name for c in b'"\r\n'):
        raise Departure("upload: the file name is not followed by its content type")
    if not rest.endswith(last):
        raise Departure("upload: the body does not end with the closing boundary")
    data = rest[:-len(last)]
    if b"\r\n--" + b in data:
        raise Departure("upload: the boundary occurs in the file")
    return user.decode("latin-1"), name.decode("latin-1"), data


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
        self.held = False
        try:
            data = self.reply(script, body)
        except Departure as why:
            with open(os.path.join(folder, "departures.log"), "a", encoding="latin-1") as log:
                log.write("%s %s: %s\n" % (self.command, self.path, why))
            data = b"bxrikrerr"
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
        ctype = self.headers.get("Content-Type", "")
        if self.command == "POST" and ctype.startswith("multipart/"):
            return self.upload(script, *check_upload(ctype, body))
        post = script.get("posts", {}).get(self.path.partition("?")[0])
        if post is not None:
            return self.order_post(script, post, ctype, body)
        params = check_form(self.command, self.path, ctype, body)
        users = script.get("users", {})
        nologin = script.get("nologin")
        name = params["KrUserID"]
        user = users.get(name)
        key_ok = user is not None and params["LoginKey"] == str(user.get("key"))
        step = params["StepStatus"]
        func = params.get("FUNCN")
        if nologin and func == "GetMakerInfo" and params.get("MAKERID") == nologin.get("maker"):
            text = "<MAKERINFOFILE>MAKERNAME=%s\nNOLOGINS=1\n" % nologin.get("name", "")
            return frame(text.encode("latin-1"))
        if func is None and step in ("Certify", ""):
            if user is None and nologin and step == "" and params["LoginKey"] == "0":
                return frame(nologin.get("pairs", "NoLogin=1;").encode("latin-1"))
            if user is None:
                return frame(b"LoginStatus=1;")
            # A new session starts without an access key.
            self.server.access_keys.pop(name, None)
            text = "LoginStatus=%d;LoginKey=%d;%s" % (user.get("status", 26), user.get("key", 0),
                                                      user.get("pairs", ""))
            return frame(text.encode("latin-1"))
        if func is None and step == "WriteDLInfo":
            return frame(b"WriteDL=1;") if key_ok else b"bxrikrerr"
        if func is None and step == "Logout":
            return frame(b"Logout=1;") if key_ok else b"bxrikrerr"
        if func is None and step in LIST_STEPS:
            func = step
        open_to_all = nologin and step != "KRDBEDIT" and func in nologin.get("rights", [])
        if not open_to_all and (not key_ok or func not in user.get("rights", [])):
            return b"bxrikrerr"
        scripted = script.get("replies", {}).get(func)
        if scripted is None:
            return b"bxrikrerr"
        data = (bytes.fromhex(scripted["hex"]) if "hex" in scripted
                else scripted.get("text", "").encode("latin-1"))
        if step == "KRDBEDIT":
            return self.edit(script, params, user, data)
        data *= int(scripted.get("repeat", 1))
        self.held = bool(scripted.get("hold", False))
        kind = scripted.get("kind", "framed")
        if kind == "framed":
            return frame(data)
        if kind == "datafile":
            return frame(b"<DATAFILE>" + data)
        if kind == "raw":
            return data
        return b"bxrikrerr"

    def order_post(self, script, post, ctype, body):
        """An estimate request or direct order of the parts list."""
        if self.command != "POST" or ctype != FORM_TYPE:
            raise Departure("an order post is a form POST, not %s %r" % (self.command, ctype))
        text = body.decode("latin-1")
        if not text.endswith("&"):
            raise Departure("the order form does not end with '&'")
        pairs = split_params(text[:-1], "order post")
        params = dict(pairs)
        if [n for n, _ in pairs[:6]] != ["UID", "PWD", "AMODE", "RegMNo", "RegDONo", "KRLTitle"]:
            raise Departure("order post: the head is %r" % [n for n, _ in pairs[:6]])
        with open(os.path.join(self.server.folder, "posts.log"), "a", encoding="latin-1") as log:
            log.write("POST %s\n" % self.path)
            for name, value in pairs:
                log.write("%s=%s\n" % (name, value))
            log.write("----\n")
        user = script.get("users", {}).get(params["UID"])
        if user is None or params["PWD"] != str(user.get("key")):
            return REFUSED_POST
        self.held = bool(post.get("hold", False))
        return (bytes.fromhex(post["hex"]) if "hex" in post
                else post.get("text", "").encode("latin-1"))

    def edit(self, script, params, user, data):
        name = params["KrUserID"]
        keys = self.server.access_keys
        if params["ACCKEY"] != keys.get(name, ""):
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
        upload = params.get("ImportDataPrgFileName", params.get("SaveDataPrgFileName"))
        if upload is not None and not os.path.isfile(self.upload_path(upload)):
            return frame(b"reval=0;ERRMSG=no uploaded file " + upload.encode("latin-1") + b";")
        self.server.issued += 1
        keys[name] = "K%d" % self.server.issued
        return frame(b"ACCKEY=" + keys[name].encode("latin-1") + b";" + data)

    def upload_path(self, name):
        safe = os.path.basename(name.replace("\\", "/")) or "_"
        return os.path.join(self.server.folder, "uploads", safe)

    def upload(self, script, user_id, name, data):
        user = script.get("users", {}).get(user_id)
        if user is None or not user.get("edit"):
            return b"bxrikrerr"
        os.makedirs(os.path.join(self.server.folder, "uploads"), exist_ok=True)
        with open(self.upload_path(name), "wb") as f:
            f.write(data)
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
    for name in ("port", "pid", "stop", "requests.log", "departures.log", "posts.log"):
        try:
            os.remove(os.path.join(folder, name))
        except OSError:
            pass
    shutil.rmtree(os.path.join(folder, "uploads"), ignore_errors=True)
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
