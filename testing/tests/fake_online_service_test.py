#!/usr/bin/env python3
"""The fake online service holds the client to the request forms: a request
that departs from its form (method, content type, parameter names and order,
the common part, numbers and fixed values, the encoding of every value, the
address and the path rule of the session's server type, the multipart
layout, the order form's rows) is refused and logged with its reason, while
well-formed requests are answered and log nothing. Uploads are stored under
the file name exactly as sent.

Usage: fake_online_service_test.py SERVICE_SCRIPT
"""
import http.client
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

SERVICE = None  # path of fake_online_service.py, from the command line

B = "----KestrelDataUpLoader"
FORM = "application/x-www-form-urlencoded"


def common(user="alice", step="DBACCESS", key=77):
    return [("KrUserID", user), ("StepStatus", step), ("AccessID", "acc1"), ("PODBPATHM", ""),
            ("CADType", "0"), ("LoginKey", str(key)), ("OLDTVER", "1"),
            ("APPVER", "Kestrel  2.0  (2.19.01)")]


def encode(text):
    """A value as the client encodes it, written here from the rule: a blank
    is "+", "@*-._" and ASCII letters and digits stay, every other byte and
    both bytes of a code page 932 double-byte character are "%XX"."""
    data = text.encode("latin-1") if isinstance(text, str) else text
    out, trail = [], False
    for b in data:
        if trail:
            out.append("%%%02X" % b)
            trail = False
        elif 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC:
            out.append("%%%02X" % b)
            trail = True
        elif b == 0x20:
            out.append("+")
        elif chr(b) in "@*-._" or chr(b).isascii() and chr(b).isalnum():
            out.append(chr(b))
        else:
            out.append("%%%02X" % b)
    return "".join(out)


def form(pairs):
    return "&".join(n + "=" + encode(v) for n, v in pairs)


def func(name, *params, user="alice", step="DBACCESS", key=77):
    return form(common(user, step, key) + [("FUNCN", name)] + list(params))


def upload_body(name, data=b"L 0 0 1 1\r\n", user=b"alice", boundary=B.encode()):
    return (b"--" + boundary + b'\r\nContent-Disposition:form-data;name="KrUserID";\r\n\r\n' +
            user + b"\r\n--" + boundary +
            b'\r\nContent-Disposition:form-data;name="upfile";filename="' + name +
            b'"\r\nContent-Type: application/octet-stream\r\n\r\n' + data + b"\r\n--" +
            boundary + b"--")


UPLOAD_TYPE = "multipart/form-data;boundary=" + B


class FakeServiceKeepsTheForms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.folder = cls.dir.name
        script = {
            "users": {"alice": {"key": 77, "status": 26, "edit": "all", "pairs": "ServerType=0;",
                                "rights": ["GetOnLineCatInfo", "GetOnLinePartsDataFile",
                                           "ImportSection", "DelCatInfo", "GetCatInfoURL",
                                           "GetAnkenList", "GetAnkenPriceInfoList"]},
                      # Server type 1, and a 3D address of its own.
                      "carol": {"key": 5, "status": 26, "rights": ["GetCatInfoURL",
                                                                   "GetOnLine3DDataInfoList"],
                                "pairs": "ServerType=1;URLFOR3D=http://127.0.0.1/kr/3d.dll;"},
                      "dave": {"key": 6, "status": 26, "rights": ["GetOnLine3DDataInfoList"],
                               "pairs": "ServerType=0;URLFOR3D=http://127.0.0.1:1/kr/3d.dll;"}},
            "replies": {"GetOnLineCatInfo": {"text": "CAT"}, "GetOnLinePartsDataFile": {
                "kind": "datafile", "text": "D"}, "ImportSection": {"text": "reval=1;"},
                "DelCatInfo": {"text": "reval=1;"},
                "GetCatInfoURL": {"text": "http://x/"},
                "GetOnLine3DDataInfoList": {"text": "3D"},
                "GetAnkenList": {"kind": "raw", "text": "<KRXMLSTATUS>P</KRXMLSTATUS>"},
                "GetAnkenPriceInfoList": {"kind": "raw", "text": "<KRXMLSTATUS>Q</KRXMLSTATUS>"}},
            "posts": {"/kr/estimate": {"text": "<R><MITSUMORINO>5</MITSUMORINO></R>"}},
            "nologin": {"maker": "qv", "name": "Single", "pairs": "AccessID=nl;",
                        "rights": ["GetCatInfoURL"]},
        }
        with open(os.path.join(cls.folder, "script.json"), "w") as f:
            json.dump(script, f)
        cls.server = subprocess.Popen([sys.executable, SERVICE, "serve", cls.folder],
                                      stdin=subprocess.DEVNULL)
        port = os.path.join(cls.folder, "port")
        for _ in range(200):
            if os.path.exists(port):
                break
            time.sleep(0.05)
        with open(port) as f:
            cls.port = int(f.read())

    @classmethod
    def tearDownClass(cls):
        open(os.path.join(cls.folder, "stop"), "w").close()
        cls.server.terminate()
        cls.server.wait()
        cls.dir.cleanup()

    def departures(self):
        try:
            with open(os.path.join(self.folder, "departures.log"), encoding="latin-1") as f:
                return f.read()
        except FileNotFoundError:
            return ""
        finally:
            open(os.path.join(self.folder, "departures.log"), "w").close()

    def send(self, body, ctype=FORM, method="POST", path="/kr/login.dll"):
        if isinstance(body, str):
            body = body.encode("latin-1")
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        headers = {"Content-Type": ctype} if ctype is not None else {}
        c.request(method, path, body=body, headers=headers)
        reply = c.getresponse().read()
        c.close()
        return reply

    def test_well_formed_requests_are_answered(self):
        cases = [
            ("login", form(common(step="Certify", key=0)), "/kr/login.dll", b"bxrikrok"),
            ("function", func("GetOnLineCatInfo", ("SBID", "0"), ("CATID", "5"), ("ATYPE", "0"),
                              ("ACRight", "0"), ("CATINFOVER", "1")), "/kr/login.dll",
             b"bxrikrok\x03\x00\x00\x00CAT"),
            ("optional maker", func("GetOnLineCatInfo", ("SBID", "0"), ("CATID", "-5"),
                                    ("ATYPE", "0"), ("ACRight", "0"), ("CATINFOVER", "1"),
                                    ("MAKERID", "qv")), "/kr/login.dll", b"bxrikrok"),
            ("server type 1 login", form(common("carol", "Certify", 0)), "/kr/login.dll",
             b"bxrikrok"),
            ("first parameter in the path",
             "&" + func("GetCatInfoURL", ("CurID", "5"), user="carol", key=5).split("&", 1)[1],
             "/kr/login.dll?KrUserID=carol", b"bxrikrok"),
            ("3D request on the 3D address",
             "&" + func("GetOnLine3DDataInfoList", ("makerid", "1"), ("FolderID", "2"),
                        user="carol", key=5, step="DB_3D_ACCESS").split("&", 1)[1],
             "/kr/3d.dll?KrUserID=carol", b"bxrikrok"),
            ("texts encoded", func("GetOnLineCatInfoByCatTitle", ("SBID", "0"),
                                   ("CATTITLE", "a/b c@*-._~\x83\x41"), ("ATYPE", "0"),
                                   ("ACRight", "0"), ("CATINFOVER", "1")), "/kr/login.dll",
             b"bxrikrerr"),  # well-formed, but outside alice's rights
            ("data file without attributes", func("GetOnLinePartsDataFile"), "/kr/login.dll",
             b"bxrikrok"),
            ("data file with attributes", func("GetOnLinePartsDataFile", ("dataid", "7.dat"),
                                               ("AttrInfo", "a&b=c")), "/kr/login.dll",
             b"bxrikrok"),
            ("maker information", func("GetMakerInfo", ("MAKERID", "qv"), user=""),
             "/kr/login.dll", b"bxrikrok"),
            ("download report", form(common(step="WriteDLInfo") + [
                ("CatID", "5"), ("MakerName", "M"), ("CatName", "a  /  b"), ("PartsID", "3"),
                ("DL_PartsID", "DBS=0\t"), ("PartsName", "6202"), ("OptionData", "d=15\t")]),
             "/kr/login.dll", b"bxrikrok"),
            ("edit", func("DelCatInfo", ("CatID", "5"), ("ACCKEY", ""), step="KRDBEDIT"),
             "/kr/login.dll", b"bxrikrok"),
            ("logout", form(common(step="Logout")), "/kr/login.dll", b"bxrikrok"),
        ]
        for name, body, path, reply in cases:
            with self.subTest(name):
                self.assertTrue(self.send(body, path=path).startswith(reply))
                self.assertEqual(self.departures(), "")

    def test_parts_list_requests(self):
        # The project and price lists by their step statuses.
        self.assertEqual(self.send(form(common(step="GetAnkenList"))),
                         b"<KRXMLSTATUS>P</KRXMLSTATUS>")
        self.assertEqual(self.send(form(common(step="GetAnkenPriceInfoList") +
                                        [("JuchNo", "DO_7")])), b"<KRXMLSTATUS>Q</KRXMLSTATUS>")
        self.assertEqual(self.departures(), "")
        self.assertEqual(self.send(form(common(step="GetAnkenList", key=78))), b"bxrikrerr")
        self.assertEqual(self.send(form(common(step="GetAnkenPriceInfoList"))), b"bxrikrerr")
        self.assertIn("JuchNo expected", self.departures())
        # The estimate post at its own address; the login is checked.
        head = [("UID", "alice"), ("PWD", "77"), ("AMODE", "0"), ("RegMNo", "0"),
                ("RegDONo", "0"), ("KRLTitle", "a&b")]
        reply = self.send(form(head + [("KRMAKERID[0]", "3")]) + "&", path="/kr/estimate")
        self.assertEqual(reply, b"<R><MITSUMORINO>5</MITSUMORINO></R>")
        head[1] = ("PWD", "76")
        self.assertIn(b"login refused", self.send(form(head) + "&", path="/kr/estimate"))
        self.assertEqual(self.departures(), "")
        with open(os.path.join(self.folder, "posts.log"), encoding="latin-1") as f:
            log = f.read()
        self.assertIn("POST /kr/estimate\nUID=alice\nPWD=77\nAMODE=0\nRegMNo=0\n"
                      "RegDONo=0\nKRLTitle=a&b\nKRMAKERID[0]=3\n----\n", log)
        self.assertEqual(self.send(form(head), path="/kr/estimate"), b"bxrikrerr")
        self.assertIn("does not end with", self.departures())

    def test_departures_are_refused_and_logged(self):
        good = [("SBID", "0"), ("CATID", "5"), ("ATYPE", "0"), ("ACRight", "0"),
                ("CATINFOVER", "1")]
        swapped = common()
        swapped[0], swapped[1] = swapped[1], swapped[0]
        cases = [
            ("GET", dict(body=func("GetOnLineCatInfo", *good), method="GET"), "GET instead"),
            ("content type", dict(body=func("GetOnLineCatInfo", *good), ctype="text/plain"),
             "content type"),
            ("no content type", dict(body=func("GetOnLineCatInfo", *good), ctype=None),
             "content type"),
            ("common part out of order",
             dict(body=form(swapped + [("FUNCN", "GetOnLineCatInfo")] + good)),
             "KrUserID expected"),
            ("common part incomplete",
             dict(body=form([p for p in common() if p[0] != "OLDTVER"] +
                            [("FUNCN", "GetOnLineCatInfo")] + good)), "OLDTVER expected"),
            ("login key not decimal", dict(body=func("GetOnLineCatInfo", *good, key="7x")),
             "LoginKey"),
            ("unknown function", dict(body=func("GetEverything", *good)), "unknown function"),
            ("parameters out of order",
             dict(body=func("GetOnLineCatInfo", good[1], good[0], *good[2:])), "SBID expected"),
            ("parameter missing", dict(body=func("GetOnLineCatInfo", *good[:4])),
             "CATINFOVER expected"),
            ("parameter added", dict(body=func("GetOnLineCatInfo", *good, ("EXTRA", "1"))),
             "unexpected EXTRA"),
            ("wrong fixed value",
             dict(body=func("GetOnLineCatInfo", *good[:4], ("CATINFOVER", "2"))),
             "CATINFOVER must be 1"),
            ("number not decimal",
             dict(body=func("GetOnLineCatInfo", good[0], ("CATID", "0x5"), *good[2:])),
             "no decimal number"),
            ("maker information with a user", dict(body=func("GetMakerInfo", user="alice")),
             "carries the user ID"),
            ("data ID without attributes",
             dict(body=func("GetOnLinePartsDataFile", ("dataid", "7.dat"))), "come together"),
            ("edit without access key", dict(body=func("DelCatInfo", ("CatID", "5"),
                                                       step="KRDBEDIT")), "ACCKEY expected"),
            ("edit with the wrong step status",
             dict(body=func("DelCatInfo", ("CatID", "5"), ("ACCKEY", ""))),
             "not sent with step status"),
            ("function without FUNCN", dict(body=form(common() + good)), "FUNCN expected"),
            ("body opened by '&'", dict(body="&" + func("GetOnLineCatInfo", *good)),
             "begins with '&'"),
            ("upload boundary", dict(body=upload_body(b"a.prg", boundary=b"xyz"),
                                     ctype="multipart/form-data;boundary=xyz"),
             "upload boundary"),
            ("upload header spacing",
             dict(body=upload_body(b"a.prg").replace(b"Disposition:form", b"Disposition: form"),
                  ctype=UPLOAD_TYPE), "user ID part"),
            ("upload without closing boundary",
             dict(body=upload_body(b"a.prg")[:-2], ctype=UPLOAD_TYPE), "closing boundary"),
            ("upload name with a quote", dict(body=upload_body(b'a"b.prg'), ctype=UPLOAD_TYPE),
             "file name"),
            ("upload file part's type",
             dict(body=upload_body(b"a.prg").replace(b"octet-stream", b"text-plain"),
                  ctype=UPLOAD_TYPE), "file name"),
        ]
        for name, request, reason in cases:
            with self.subTest(name):
                self.assertEqual(self.send(**request), b"bxrikrerr")
                logged = self.departures()
                self.assertIn(reason, logged)
                self.assertEqual(logged.count("\n"), 1, logged)

    def test_wire_form_departures_are_refused_with_their_reason(self):
        # carol's session says server type 1 and has a 3D address of its
        # own; dave's says server type 0 with a 3D address.
        for user, key in (("carol", 5), ("dave", 6)):
            self.assertTrue(self.send(form(common(user, "Certify", 0))).startswith(b"bxrikrok"))
        self.departures()
        data = func("GetOnLineData", ("dataid", "7.dat"), ("section", "[V 0]"))
        self.assertIn("&dataid=7.dat&section=%5BV+0%5D", data)
        title = func("GetOnLineCatInfoByCatTitle", ("SBID", "0"), ("CATTITLE", "\x83\x41 M8"),
                     ("ATYPE", "0"), ("ACRight", "0"), ("CATINFOVER", "1"))
        self.assertIn("&CATTITLE=%83%41+M8&", title)
        appver = "&APPVER=Kestrel++2.0++%282.19.01%29"
        self.assertIn(appver, data)
        split = lambda body: "&" + body.split("&", 1)[1]
        d3 = func("GetOnLine3DDataInfoList", ("makerid", "1"), ("FolderID", "2"), user="dave",
                  key=6, step="DB_3D_ACCESS")
        c3 = split(func("GetOnLine3DDataInfoList", ("makerid", "1"), ("FolderID", "2"),
                        user="carol", key=5, step="DB_3D_ACCESS"))
        head = form([("UID", "alice"), ("PWD", "77"), ("AMODE", "0"), ("RegMNo", "0"),
                     ("RegDONo", "0"), ("KRLTitle", "\x95\x94 1")])
        row0 = "&KRMAKERID[0]=7&INDEX[0]=++1&HINNMEI[0]=bolt&COUNT[0]=++3"
        row1 = "&KRMAKERID[1]=7&INDEX[1]=++2&MAKERPARTSCODE[1]=N-8"
        self.assertEqual(self.send(head + row0 + row1 + "&", path="/kr/estimate"),
                         b"<R><MITSUMORINO>5</MITSUMORINO></R>")
        self.assertEqual(self.departures(), "")
        cases = [
            ("lower-case hex", data.replace("%5D", "%5d"), "/kr/login.dll",
             "'%5d' has lower-case hexadecimal digits"),
            ("lower-case hex of a slash", data.replace("7.dat", "a%2fb"), "/kr/login.dll",
             "'%2f' has lower-case"),
            ("%20 for a blank", data.replace("V+0", "V%200"), "/kr/login.dll",
             "a blank is sent as '+', not %20"),
            ("raw slash", data.replace("7.dat", "a/7.dat"), "/kr/login.dll",
             "'/' is sent as it is"),
            ("raw blank", data.replace("V+0", "V 0"), "/kr/login.dll", "' ' is sent as it is"),
            ("raw Japanese bytes", title.replace("%83%41", "\x83\x41"), "/kr/login.dll",
             "byte 0x83 as it is"),
            ("trail byte as a letter", title.replace("%83%41", "%83A"), "/kr/login.dll",
             "trail byte 'A' of a double-byte character is not escaped"),
            ("plain byte escaped", data.replace("7.dat", "%37.dat"), "/kr/login.dll",
             "%37 escapes '7'"),
            ("unencoded APPVER", data.replace(appver, "&APPVER=Kestrel  2.0  (2.19.01)"),
             "/kr/login.dll", "APPVER: ' ' is sent as it is"),
            ("wrong APPVER", data.replace(appver, "&APPVER=Kestrel++2.0++%282.19.02%29"),
             "/kr/login.dll", "APPVER='Kestrel  2.0  (2.19.02)' is not the title"),
            ("APPVER without title", data.replace(appver, "&APPVER=Kestrel"), "/kr/login.dll",
             "is not the title followed by"),
            ("empty OLDTVER", data.replace("&OLDTVER=1&", "&OLDTVER=&"), "/kr/login.dll",
             "OLDTVER='' is no data version"),
            ("3D request on the login address", d3, "/kr/login.dll",
             "a 3D request on /kr/login.dll (the login address); the session's 3D address is "
             "/kr/3d.dll"),
            ("3D request on another path", d3, "/kr/3D.dll", "a 3D request on /kr/3D.dll"),
            ("3D request without a session", func("GetOnLine3DDataInfoList", ("makerid", "1"),
                                                   ("FolderID", "2"), user="erin",
                                                   step="DB_3D_ACCESS"),
             "/kr/3d.dll", "a 3D request without a session"),
            ("function on another path", data, "/kr/other.dll",
             "sent to /kr/other.dll, not to the login address /kr/login.dll"),
            ("function on the 3D address", data, "/kr/3d.dll", "sent to /kr/3d.dll"),
            ("server type 1 split in a server type 0 session", split(data),
             "/kr/login.dll?KrUserID=alice", "while the session said server type 0"),
            ("no split in a server type 1 session", "KrUserID=carol" + c3, "/kr/3d.dll",
             "the session said server type 1"),
            ("split on a path not ending in dll", c3, "/kr/3d.php?KrUserID=carol",
             "does not end in 'dll'"),
            ("made-up list request", form(common(step="XMLINFO")) + "&FUNCN=GetXMLInfo",
             "/kr/login.dll", "unknown function 'GetXMLInfo'"),
            ("made-up price request", form(common(step="PRICE") + [("JuchNo", "J1")]) +
             "&FUNCN=GetXMLInfo", "/kr/login.dll", "FUNCN expected, JuchNo found"),
            ("download report unencoded", form(common(step="WriteDLInfo")) +
             "&CatID=5&MakerName=M&CatName=a  /  b&PartsID=3&DL_PartsID=x&PartsName=6202"
             "&OptionData=d", "/kr/login.dll", "CatName: ' ' is sent as it is"),
            ("upload name encoded", upload_body(b"VIEW+2.prg"), "/kr/upload.dll",
             "the file name 'VIEW+2.prg' is URL-encoded"),
            ("upload name escaped", upload_body(b"VIEW%202.prg"), "/kr/upload.dll",
             "is URL-encoded"),
            ("order post with the address's query", head + row0 + "&", "/kr/estimate?site=3",
             "the address's query '?site=3' is sent"),
            ("order rows out of order", head + row1 + row0 + "&", "/kr/estimate",
             "KRMAKERID[0] expected, KRMAKERID[1] found"),
            ("order row's cells after the next row", head + row0 + "&KRMAKERID[1]=7" +
             "&HINNMEI[0]=x&", "/kr/estimate", "HINNMEI[0] in row 1 (rows out of order)"),
            ("order columns out of order", head + "&KRMAKERID[0]=7&COUNT[0]=++3&INDEX[0]=++1&",
             "/kr/estimate", "INDEX[0] out of the column order"),
            ("order empty cell", head + "&KRMAKERID[0]=7&ZUBAN[0]=&", "/kr/estimate",
             "the empty cell ZUBAN[0] is sent"),
            ("order title raw Japanese", head.replace("%95%94", "\x95\x94") + row0 + "&",
             "/kr/estimate", "raw 8-bit text"),
            ("order title lower-case hex", head.replace("%95%94", "%95%94").replace("%94", "%9a")
             + row0 + "&", "/kr/estimate", "'%9a' has lower-case"),
            ("order unknown column", head + "&KRMAKERID[0]=7&PRICE[0]=5&", "/kr/estimate",
             "PRICE[0] out of the column order"),
        ]
        for name, body, path, reason in cases:
            with self.subTest(name):
                ctype = UPLOAD_TYPE if path == "/kr/upload.dll" else FORM
                self.assertEqual(self.send(body, ctype=ctype, path=path), b"bxrikrerr")
                logged = self.departures()
                self.assertIn(reason, logged)
                self.assertEqual(logged.count("\n"), 1, logged)
                # The request's own log entry ends with the reason.
                with open(os.path.join(self.folder, "requests.log"), "rb") as f:
                    last = f.read().rsplit(b"\n----\n", 2)[-2]
                self.assertIn(b"\nrefused: ", last)
                self.assertIn(reason.encode("latin-1"), last)

    def test_uploads_keep_the_name_as_sent_and_imports_need_them(self):
        # The import names the file as the user knows it: before the upload
        # it is not found.
        reply = self.send(func("ImportSection", ("ImportDataPrgFileName", "VIEW 3.prg"),
                               ("DatFileName", "1.dat"), ("ACCKEY", ""), step="KRDBEDIT"))
        self.assertIn(b"reval=0;ERRMSG=no uploaded file VIEW 3.prg;", reply)
        self.assertTrue(self.send(upload_body(b"VIEW 3.prg"), UPLOAD_TYPE,
                                  path="/kr/upload.dll").startswith(b"bxrikrok"))
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "uploads", "VIEW 3.prg")))
        reply = self.send(func("ImportSection", ("ImportDataPrgFileName", "VIEW 3.prg"),
                               ("DatFileName", "1.dat"), ("ACCKEY", ""), step="KRDBEDIT"))
        self.assertIn(b"reval=1;", reply)
        self.assertEqual(self.departures(), "")

    def test_access_key_outlives_a_new_login(self):
        edit = lambda key: self.send(func("DelCatInfo", ("CatID", "5"), ("ACCKEY", key),
                                          step="KRDBEDIT"))
        reply = edit("")
        key = reply[reply.index(b"ACCKEY=") + 7:reply.index(b";", 12)].decode()
        self.send(form(common(step="Logout")))
        self.assertTrue(self.send(form(common(step="Certify", key=0))).startswith(b"bxrikrok"))
        self.send(form(common(step="", key=77)))
        # The key issued before the logout is still the one to send.
        self.assertIn(b"reval=1;", edit(key))
        self.assertIn(b"access key out of date", edit(key))
        self.assertEqual(self.departures(), "")

    def test_single_maker_service_without_login(self):
        reply = self.send(func("GetMakerInfo", ("MAKERID", "qv"), user="", key=0))
        self.assertIn(b"NOLOGINS=1", reply)
        # The session of anyone the service does not know, with login key 0.
        self.assertEqual(self.send(form(common(user="", step="", key=0))),
                         b"bxrikrok\x0c\x00\x00\x00AccessID=nl;")
        self.assertTrue(self.send(func("GetCatInfoURL", ("CurID", "5"), user="",
                                       key=0)).startswith(b"bxrikrok"))
        # Functions outside its rights and edits are still refused.
        self.assertEqual(self.send(func("GetOnLineCatInfo", ("SBID", "0"), ("CATID", "5"),
                                        ("ATYPE", "0"), ("ACRight", "0"), ("CATINFOVER", "1"),
                                        user="", key=0)), b"bxrikrerr")
        self.assertEqual(self.departures(), "")


if __name__ == "__main__":
    SERVICE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
