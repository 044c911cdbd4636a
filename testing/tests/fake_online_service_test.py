#!/usr/bin/env python3
"""The fake online service holds the client to the request forms: a request
that departs from its form (method, content type, parameter names and order,
the common part, numbers and fixed values, the multipart layout) is refused
and logged, while well-formed requests are answered and log nothing. Uploads
are stored under the file name exactly as sent.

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


def form(pairs):
    return "&".join(n + "=" + urllib.parse.quote_plus(v, encoding="latin-1") for n, v in pairs)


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
                                           "GetAnkenList", "GetAnkenPriceInfoList"]}},
            "replies": {"GetOnLineCatInfo": {"text": "CAT"}, "GetOnLinePartsDataFile": {
                "kind": "datafile", "text": "D"}, "ImportSection": {"text": "reval=1;"},
                "DelCatInfo": {"text": "reval=1;"},
                "GetCatInfoURL": {"text": "http://x/"},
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
            ("first parameter in the path",
             "&" + func("GetOnLineCatInfo", ("SBID", "0"), ("CATID", "5"), ("ATYPE", "0"),
                        ("ACRight", "0"), ("CATINFOVER", "1")).split("&", 1)[1],
             "/kr/login.dll?KrUserID=alice", b"bxrikrok"),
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
        # The estimate post at its own address, with its query; the login is checked.
        head = [("UID", "alice"), ("PWD", "77"), ("AMODE", "0"), ("RegMNo", "0"),
                ("RegDONo", "0"), ("KRLTitle", "a&b")]
        reply = self.send(form(head + [("KRMAKERID[0]", "3")]) + "&", path="/kr/estimate?s=1")
        self.assertEqual(reply, b"<R><MITSUMORINO>5</MITSUMORINO></R>")
        head[1] = ("PWD", "76")
        self.assertIn(b"login refused", self.send(form(head) + "&", path="/kr/estimate"))
        self.assertEqual(self.departures(), "")
        with open(os.path.join(self.folder, "posts.log"), encoding="latin-1") as f:
            log = f.read()
        self.assertIn("POST /kr/estimate?s=1\nUID=alice\nPWD=77\nAMODE=0\nRegMNo=0\n"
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

    def test_uploads_keep_the_name_as_sent_and_imports_need_them(self):
        self.assertTrue(self.send(upload_body(b"VIEW+2.prg"), UPLOAD_TYPE,
                                  path="/kr/upload.dll").startswith(b"bxrikrok"))
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "uploads", "VIEW+2.prg")))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "uploads", "VIEW 2.prg")))
        # The import names the file as the user knows it: an upload stored
        # under an altered name is not found.
        reply = self.send(func("ImportSection", ("ImportDataPrgFileName", "VIEW 2.prg"),
                               ("DatFileName", "1.dat"), ("ACCKEY", ""), step="KRDBEDIT"))
        self.assertIn(b"reval=0;ERRMSG=no uploaded file VIEW 2.prg;", reply)
        self.assertTrue(self.send(upload_body(b"VIEW 2.prg"), UPLOAD_TYPE,
                                  path="/kr/upload.dll").startswith(b"bxrikrok"))
        reply = self.send(func("ImportSection", ("ImportDataPrgFileName", "VIEW 2.prg"),
                               ("DatFileName", "1.dat"), ("ACCKEY", ""), step="KRDBEDIT"))
        self.assertIn(b"reval=1;", reply)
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
