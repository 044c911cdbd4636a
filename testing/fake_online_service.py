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
request that departs from it is refused ("bxrikrerr"), the reason is written
after the request in DIR/requests.log ("refused: ...") and appended to
DIR/departures.log, which the tests expect to stay empty:
  - a form request is a POST with the content type
    "application/x-www-form-urlencoded" whose parameters are, by name and in
    this order, the common part KrUserID, StepStatus, AccessID, PODBPATHM,
    CADType, LoginKey, OLDTVER, APPVER, then what the step status asks for:
    nothing for a login ("Certify" or "") and a logout; the download report's
    seven parameters for "WriteDLInfo"; the parts list's lists (LIST_STEPS);
    otherwise FUNCN with one of the functions of FUNCTIONS and exactly its
    parameters (the edits of "KRDBEDIT" end with ACCKEY);
  - every text value is URL-encoded exactly as the client's encoder writes it:
    a blank as "+", "@", letters, digits, "*", "-", "." and "_" as they are,
    every other byte, and both bytes of a code page 932 double-byte
    character, as "%" and two upper-case hexadecimal digits (so "%2f", "%20",
    a raw "/" or raw double-byte text are refused); numbers are decimal,
    fixed values as given; OLDTVER is a data version (never empty) and
    APPVER the title followed by "  2.0  (2.19.01)";
  - a request goes to the login address's path (LOGIN_PATH, or "login" of
    the script), a 3D request (DB_3D_ACCESS) to the path of the URLFOR3D
    address that the user's last login reply gave (the login address when it
    gave none); the first parameter stays in the path, the body beginning at
    its "&", exactly when the user's last login reply said ServerType=1 and
    the path ends in "dll" (a login starts from a cleared session, so it may
    come either way);
  - an upload is a POST whose content type is
    "multipart/form-data;boundary=B" (B is "----KestrelDataUpLoader", or that
    text lengthened by "-<n>") and whose body is exactly the user ID part,
    the file part (the file name as given: no quote, line break, "+" or
    "%XX" escape) and the closing boundary;
  - an order post (below) goes to its address's path without the query,
    with the head UID, PWD, AMODE, RegMNo, RegDONo, KRLTitle, then for rows
    0, 1, ... in turn KRMAKERID[i] and the row's non-empty cells in the
    column order of ORDER_COLUMNS, every value encoded, ended by "&".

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
previous edit reply to that user, or an empty key (a client that has not
edited yet); each reply issues a new one, and a login does not reset it. A refused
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
carries the order form; UID must name a scripted user and PWD be that
user's key, else the reply is REFUSED_POST. The path and the decoded
parameters are appended to DIR/posts.log, one request per block.
"""
import json
import os
import re
import shutil
import struct
import time
import urllib.parse
from http.server import HTTPServer

import background_service

MAX_BODY = 1 << 20          # request bodies above this are refused
# A server left behind stops by itself after this many seconds; the test run
# stops it sooner, and a whole run on a slow two-core machine takes over an
# hour (with 15 minutes the editor's online tests found it gone).
LIFETIME = 3 * 60 * 60
MAX_REQUESTS = 100000       # ... or after this many requests
HOLD_LIMIT = 20             # a held reply is sent after this many seconds at most

FORM_TYPE = "application/x-www-form-urlencoded"
BOUNDARY = "----KestrelDataUpLoader"
LOGIN_PATH = "/kr/login.dll"   # the login address's path unless the script names another
APPVER_TAIL = "  2.0  (2.19.01)"
# The common part. Every text value of a request is URL-encoded as the client
# encodes it (":text"); ":int" is a decimal number.
COMMON = ["KrUserID", "StepStatus", "AccessID", "PODBPATHM", "CADType:int", "LoginKey:int",
          "OLDTVER:ver", "APPVER:appver"]
DOWNLOAD_REPORT = ["CatID:int", "MakerName", "CatName", "PartsID:int", "DL_PartsID", "PartsName",
                   "OptionData"]
STEP_3D = "DB_3D_ACCESS"

# The functions: step status, parameters after FUNCN. "name:int" is a
# decimal number, "name=value" a fixed value, a leading "?" marks a
# parameter that may be left out; every other value is an encoded text.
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
    "GetOnLine3DDataInfoList": (STEP_3D, ["makerid:int", "FolderID:int"]),
    "GetOnLine3DDataFile": (STEP_3D, ["BASEFILENAME", "EXTENSION", "MakerID:int",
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
}
# Step statuses of the parts list's XML requests (the project list, the
# price list with its order number), with their parameters.
LIST_STEPS = {"GetAnkenList": [], "GetAnkenPriceInfoList": ["JuchNo"]}
# The order form: its head, then per row KRMAKERID[i] and the non-empty cells
# of these columns in this order.
ORDER_HEAD = ["UID", "PWD", "AMODE:int", "RegMNo:int", "RegDONo:int", "KRLTitle"]
ORDER_COLUMNS = ["INDEX", "CPARTSCODE", "HINNMEI", "MAKERPARTSCODE", "COUNT", "MAKERNAME", "ZUBAN",
                 "BIKOU"]
REFUSED_POST = b"<KRXML><STATUS>9</STATUS><ERRMSG>login refused</ERRMSG></KRXML>"

DECIMAL = re.compile(r"-?[0-9]+\Z")
VERSION = re.compile(r"[1-9][0-9]*\Z")
# Bytes the encoder writes as they are; a blank is "+", every other byte
# "%" and two upper-case hexadecimal digits.
PLAIN = frozenset(b"@*-._ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
HEX = "0123456789ABCDEFabcdef"


class Departure(Exception):
    """A request that does not have the form the client must send."""


def frame(payload):
    return b"bxrikrok" + struct.pack("<I", len(payload)) + payload


def is_lead_byte(b):
    """The lead bytes of double-byte characters in code page 932."""
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def decode_value(raw, where):
    """The bytes of a value encoded as the client encodes it; any other form
    (lower-case hex digits, "%20" for a blank, a byte that is escaped although
    the encoder writes it as it is or written as it is although the encoder
    escapes it, the trail byte of a double-byte character unescaped) raises
    Departure with the first place that departs."""
    out = bytearray()
    trail = False  # the next byte is the trail byte of a double-byte character
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == "%":
            digits = raw[i + 1:i + 3]
            if len(digits) < 2 or any(d not in HEX for d in digits):
                raise Departure("%s: '%%' at %d is not followed by two hexadecimal digits in %r"
                                % (where, i, raw))
            if digits != digits.upper():
                raise Departure("%s: %r has lower-case hexadecimal digits (the encoder writes "
                                "%%%s) in %r" % (where, "%" + digits, digits.upper(), raw))
            b = int(digits, 16)
            i += 3
            if trail:
                trail = False
            elif b == 0x20:
                raise Departure("%s: a blank is sent as '+', not %%20, in %r" % (where, raw))
            elif b in PLAIN:
                raise Departure("%s: %%%s escapes %r, which the encoder writes as it is, in %r"
                                % (where, digits, chr(b), raw))
            elif is_lead_byte(b):
                trail = True
            out.append(b)
            continue
        b = ord(c)
        i += 1
        if trail:
            raise Departure("%s: the trail byte %r of a double-byte character is not escaped in %r"
                            % (where, c, raw))
        if c == "+":
            out.append(0x20)
        elif b in PLAIN:
            out.append(b)
        elif b >= 0x80:
            raise Departure("%s: the byte 0x%02X is sent as it is (raw %s) in %r; the encoder "
                            "escapes it" % (where, b, "double-byte text" if is_lead_byte(b)
                                            else "8-bit text", raw))
        else:
            raise Departure("%s: %r is sent as it is in %r; the encoder writes %%%02X"
                            % (where, c, raw, b))
    return bytes(out)


def split_params(text, where):
    """The name=value pairs of a form text, in order, values as sent."""
    pairs = []
    for item in text.split("&"):
        name, eq, value = item.partition("=")
        if not eq or not name:
            raise Departure("%s: parameter %r is no name=value pair" % (where, item))
        pairs.append((name, value))
    return pairs


def take(pairs, params, where):
    """Checks that pairs begin with the listed parameters; returns the rest and
    their values (texts decoded)."""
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
        raw = pairs.pop(0)[1]
        if kind == "int":
            if not DECIMAL.match(raw):
                raise Departure("%s: %s=%r is no decimal number" % (where, name, raw))
            value = raw
        else:
            value = decode_value(raw, "%s: %s" % (where, name)).decode("latin-1")
        if fixed is not None and value != fixed:
            raise Departure("%s: %s must be %s, not %r" % (where, name, fixed, value))
        if kind == "ver" and not VERSION.match(value):
            raise Departure("%s: OLDTVER=%r is no data version (it is 1 when the client has none)"
                            % (where, value))
        if kind == "appver" and not value.endswith(APPVER_TAIL):
            raise Departure("%s: APPVER=%r is not the title followed by %r"
                            % (where, value, APPVER_TAIL))
        values[name] = value
    return pairs, values


class Session:
    """What the service told the client at its last login: the client's
    session holds the server type and the 3D address of that reply."""

    def __init__(self, server_type=0, path_3d=None):
        self.server_type = server_type
        self.path_3d = path_3d


def reply_session(pairs_text):
    """The session a login reply's pairs give the client."""
    session = Session()
    for pair in pairs_text.split(";")[:-1]:
        key, _, value = pair.partition("=")
        if key.lower() == "servertype" and DECIMAL.match(value.strip()):
            session.server_type = int(value)
        elif key.lower() == "urlfor3d" and value.strip():
            session.path_3d = urllib.parse.urlsplit(value).path or "/"
    return session


def is_dll_path(path):
    return len(path) >= 3 and path[-3:].lower() == "dll"


def check_form(method, path, ctype, body, sessions, login_path=LOGIN_PATH):
    """The parameters of a form request, checked against the form and against
    the client's session (`sessions`: user ID to Session); raises Departure."""
    if method != "POST":
        raise Departure("%s instead of POST" % method)
    if ctype != FORM_TYPE:
        raise Departure("content type %r instead of %r" % (ctype, FORM_TYPE))
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        at = next(i for i, b in enumerate(body) if b >= 0x80)
        raise Departure("the body holds the byte 0x%02X as it is at %d (raw 8-bit text); every "
                        "value is URL-encoded" % (body[at], at))
    where, _, query = path.partition("?")
    split = bool(query)
    if split:
        # Server type 1: the first parameter stays in the path, the body
        # begins at the "&" that followed it.
        if "&" in query or not body.startswith(b"&"):
            raise Departure("the path keeps more than the first parameter, or the body does not "
                            "continue it")
        text = query + text
    elif text.startswith("&"):
        raise Departure("the body begins with '&'")
    pairs = split_params(text, "request")
    pairs, common = take(pairs, COMMON, "common part")
    step = common["StepStatus"]
    func = None
    if step in ("Certify", "", "Logout"):
        expected = []
    elif step == "WriteDLInfo":
        expected = DOWNLOAD_REPORT
    elif step in LIST_STEPS:
        expected = LIST_STEPS[step]
    else:
        pairs, values = take(pairs, ["FUNCN"], "step status %r" % step)
        func = values["FUNCN"]
        if func not in FUNCTIONS:
            raise Departure("unknown function %r" % func)
        steps, expected = FUNCTIONS[func]
        if steps != step:
            raise Departure("%s is not sent with step status %r" % (func, step))
        if step == "KRDBEDIT":
            expected = expected + ["ACCKEY"]
    what = func or "step status %r" % step
    pairs, values = take(pairs, expected, what)
    if pairs:
        raise Departure("%s: unexpected %s" % (what, ", ".join(n for n, _ in pairs)))
    if func == "GetMakerInfo" and common["KrUserID"]:
        raise Departure("GetMakerInfo carries the user ID %r" % common["KrUserID"])
    if func == "GetOnLinePartsDataFile" and ("dataid" in values) != ("AttrInfo" in values):
        raise Departure("GetOnLinePartsDataFile: dataid and AttrInfo come together")
    login = func is None and step in ("Certify", "")
    session = sessions.get(common["KrUserID"])
    if split and not is_dll_path(where):
        raise Departure("%s: the first parameter is kept in a path that does not end in 'dll'"
                        % what)
    # The address: the 3D requests go to the session's 3D address (the login
    # address when it gave none), everything else to the login address.
    if step == STEP_3D:
        if session is None:
            raise Departure("%s: a 3D request without a session" % what)
        want = session.path_3d or login_path
        if where != want:
            raise Departure("%s: a 3D request on %s%s; the session's 3D address is %s"
                            % (what, where, " (the login address)" if where == login_path else "",
                               want))
    elif where != login_path:
        raise Departure("%s: sent to %s, not to the login address %s" % (what, where, login_path))
    # The path rule of server type 1, as the client's session holds it: a
    # login starts from a cleared session.
    server_type = session.server_type if session else None
    if split and server_type == 0:
        raise Departure("%s: the first parameter is kept in the path (server type 1) while the "
                        "session said server type 0" % what)
    if not split and server_type == 1 and is_dll_path(where) and not login:
        raise Departure("%s: the session said server type 1, so the first parameter belongs in "
                        "the path" % what)
    params = dict(common)
    params.update(values)
    if func:
        params["FUNCN"] = func
    return params


def check_order_form(path, body):
    """The parameters of an estimate request or direct order, in order, with
    their decoded values; raises Departure."""
    where, _, query = path.partition("?")
    if query:
        raise Departure("order post: the address's query %r is sent; the post goes to the path "
                        "alone" % ("?" + query))
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        raise Departure("order post: the body holds raw 8-bit text; every value is URL-encoded")
    if not text.endswith("&"):
        raise Departure("the order form does not end with '&'")
    pairs = split_params(text[:-1], "order post")
    rest, head = take(pairs, ORDER_HEAD, "order post")
    if head["AMODE"] not in ("0", "1"):
        raise Departure("order post: AMODE=%r is neither 0 nor 1" % head["AMODE"])
    out = [(name.partition(":")[0], head[name.partition(":")[0]]) for name in ORDER_HEAD]
    row = 0
    while rest:
        index = "[%d]" % row
        rest, maker = take(rest, ["KRMAKERID" + index], "order post, row %d" % row)
        out.append(("KRMAKERID" + index, maker["KRMAKERID" + index]))
        column = 0
        while rest and not rest[0][0].startswith("KRMAKERID["):
            name = rest[0][0]
            key, bracket, tail = name.partition("[")
            if not bracket or tail != index[1:]:
                raise Departure("order post: %s in row %d (rows out of order)" % (name, row))
            if key not in ORDER_COLUMNS[column:]:
                raise Departure("order post: %s out of the column order %s" %
                                (name, ",".join(ORDER_COLUMNS)))
            column = ORDER_COLUMNS.index(key) + 1
            rest, cell = take(rest, [name], "order post, row %d" % row)
            if not cell[name]:
                raise Departure("order post: the empty cell %s is sent" % name)
            out.append((name, cell[name]))
        row += 1
    return out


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
    if b"+" in name or re.search(rb"%[0-9A-Fa-f]{2}", name):
        raise Departure("upload: the file name %r is URL-encoded; the header carries it as it is"
                        % name.decode("latin-1"))
    if not rest.endswith(last):
        raise Departure("upload: the body does not end with the closing boundary")
    data = rest[:-len(last)]
    if b"\r\n--" + b in data:
        raise Departure("upload: the boundary occurs in the file")
    return user.decode("latin-1"), name.decode("latin-1"), data


class Handler(background_service.QuietHandler):
    def answer(self):
        folder = self.server.folder
        length = int(self.headers.get("Content-Length", "0") or "0")
        if length < 0 or length > MAX_BODY:
            self.send(b"bxrikrerr")
            return
        body = self.rfile.read(length) if length else b""
        entry = b"%s %s\n" % (self.command.encode("latin-1"), self.path.encode("latin-1"))
        for name, value in self.headers.items():
            entry += b"%s: %s\n" % (name.encode("latin-1"), value.encode("latin-1"))
        entry += b"\n" + body + b"\n"
        try:
            with open(os.path.join(folder, "script.json"), "r", encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = {}
        self.held = False
        try:
            data = self.reply(script, body)
        except Departure as why:
            # The reason goes with the request into its log, and into the
            # log of departures that the tests expect to stay empty.
            entry += b"refused: " + str(why).encode("latin-1", "replace") + b"\n"
            with open(os.path.join(folder, "departures.log"), "a", encoding="latin-1") as log:
                log.write("%s %s: %s\n" % (self.command, self.path, why))
            data = b"bxrikrerr"
        with open(os.path.join(folder, "requests.log"), "ab") as log:
            log.write(entry + b"----\n")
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
        sessions = self.server.sessions
        params = check_form(self.command, self.path, ctype, body, sessions,
                            script.get("login", LOGIN_PATH))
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
                text = nologin.get("pairs", "NoLogin=1;")
            elif user is None:
                text = "LoginStatus=1;"
            else:
                # The access key of the edits is not the session's: a new
                # login keeps the one issued last.
                text = "LoginStatus=%d;LoginKey=%d;%s" % (
                    user.get("status", 26), user.get("key", 0), user.get("pairs", ""))
            sessions[name] = reply_session(text)
            return frame(text.encode("latin-1"))
        if func is None and step == "WriteDLInfo":
            return frame(b"WriteDL=1;") if key_ok else b"bxrikrerr"
        if func is None and step == "Logout":
            # The client clears its session whatever the answer.
            sessions[name] = Session()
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
        pairs = check_order_form(self.path, body)
        params = dict(pairs)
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
        # A client that has not edited yet sends an empty key; any other key
        # must be the one issued last (a login does not change it).
        if params["ACCKEY"] not in ("", keys.get(name, "")):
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
    server.sessions = {}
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
    if background_service.start(__file__, folder, "port", seconds=10):
        return 1
    print("fake online service on 127.0.0.1:" + open(os.path.join(folder, "port")).read())
    return 0


if __name__ == "__main__":
    background_service.main(__doc__, start, serve)
