#!/usr/bin/env python3
"""HTTPS servers on 127.0.0.1 whose certificates a client must refuse, for
the tests of certificate checking. The certificates are made by openssl at
start; nothing is added to any trust store here.

    tls_test_server.py start DIR   make the certificates, start in the background
    tls_test_server.py stop DIR    stop the servers started for DIR
    tls_test_server.py serve DIR   run in the foreground

DIR/ports holds one "name=port" line per server; every certificate is
self-signed:
    selfsigned  a certificate for 127.0.0.1, valid now, that no test trusts
    trusted     a certificate for 127.0.0.1, valid now
    expired     a certificate for 127.0.0.1 that expired yesterday
    wrongname   a certificate for "localhost" only, valid now
    redirect    the certificate of "trusted"; answers every request with a
                redirect (302) to the "plain" server
    plain       plain http
The certificates of "trusted", "expired" and "wrongname" are also in
DIR/<name>.der: a test that trusts them (as roots, so that nothing but the
fault of each is found) adds them to its own store and takes them away
again.
Every HTTPS server answers a request with the framed reply "bxrikrok", a
32-bit little-endian length and "TLS=<name>;"; the plain one with
"PLAIN=1;". Each request that reaches a server (a refused handshake never
does) is logged as its request line in DIR/<name>.log.
"""
import os
import ssl
import struct
import subprocess
import threading
import time
from http.server import ThreadingHTTPServer

import background_service

LIFETIME = 3 * 60 * 60  # a server left behind stops by itself
NAMES = ("selfsigned", "trusted", "expired", "wrongname", "redirect", "plain")
CERTIFICATES = {"selfsigned": "selfsigned", "trusted": "trusted", "expired": "expired",
                "wrongname": "wrongname", "redirect": "trusted"}


def openssl(*args, cwd):
    subprocess.run(["openssl"] + list(args), cwd=cwd, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """Self-signed server certificates: (name, host, days); "-days -1" ends
    the validity a day before it starts. All but "selfsigned" are written in
    DER form too, for tests that trust them."""
    for name, host, days in (("selfsigned", "127.0.0.1", "2"), ("trusted", "127.0.0.1", "2"),
                             ("expired", "127.0.0.1", "-1"), ("wrongname", "localhost", "2")):
        with open(os.path.join(folder, name + ".ext"), "w") as f:
            # The address also as a DNS name: not every client matches IP entries.
            f.write("subjectAltName=DNS:%s%s\n" % (host, ",IP:" + host if host[0].isdigit()
                                                    else ""))
            # A root must be an authority to be trusted as one.
            f.write("basicConstraints=critical,CA:TRUE\n"
                    "keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign\n"
                    "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid:always\n")
        openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                "-out", name + ".csr", "-subj", "/CN=" + host, cwd=folder)
        openssl("x509", "-req", "-in", name + ".csr", "-signkey", name + ".key", "-out",
                name + ".pem", "-days", days, "-extfile", name + ".ext", cwd=folder)
        if name != "selfsigned":
            openssl("x509", "-in", name + ".pem", "-outform", "DER", "-out", name + ".der",
                    cwd=folder)


class Handler(background_service.QuietHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        if 0 < length <= 1 << 20:
            self.rfile.read(length)
        name = self.server.name
        with open(os.path.join(self.server.folder, name + ".log"), "a", encoding="latin-1") as log:
            log.write("%s %s\n" % (self.command, self.path))
        if name == "redirect":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/kr/login.dll" % self.server.plain)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        payload = b"PLAIN=1;" if name == "plain" else ("TLS=%s;" % name).encode()
        data = b"bxrikrok" + struct.pack("<I", len(payload)) + payload
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def serve(folder):
    servers = {}
    for name in NAMES:
        server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        server.name, server.folder = name, folder
        servers[name] = server
    make_certificates(folder)
    for name, server in servers.items():
        if name != "plain":
            cert = CERTIFICATES[name]
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(os.path.join(folder, cert + ".pem"),
                                    os.path.join(folder, cert + ".key"))
            server.socket = context.wrap_socket(server.socket, server_side=True)
    for server in servers.values():
        server.plain = servers["plain"].server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(os.getpid()))
    tmp = os.path.join(folder, "ports.tmp")
    with open(tmp, "w") as f:
        for name, server in servers.items():
            f.write("%s=%d\n" % (name, server.server_address[1]))
    os.replace(tmp, os.path.join(folder, "ports"))
    deadline = time.monotonic() + LIFETIME
    stop = os.path.join(folder, "stop")
    while time.monotonic() < deadline and not os.path.exists(stop):
        time.sleep(0.2)
    for server in servers.values():
        server.shutdown()
        server.server_close()


def start(folder):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    return background_service.start(__file__, folder, "ports")


if __name__ == "__main__":
    background_service.main(__doc__, start, serve)
