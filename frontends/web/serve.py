#!/usr/bin/env python3
"""Serves the web build's folder (made by make_dist.py) as a static server should for it.

usage: serve.py HOST PORT DIST

- NAME.br or NAME.gz beside a file is sent instead of it to a browser that accepts that encoding
  (Content-Encoding, and Vary: Accept-Encoding on every file that has such copies);
- a file with a content hash in its name never changes: browsers may keep it for a year;
  everything else (index.html, sw.js, the manifest, the icons) is revalidated on every use,
  which costs a 304 answer when it is current (ETag);
- only the folder's own files are served; each request is logged with the bytes sent.
"""
import email.utils
import hashlib
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.\w+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # in the order they are preferred


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    allowed = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        coding = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            name, _, value = f.strip().partition("=")
            if name == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if coding and q > 0:
            allowed.add(coding)
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "estrellas"
    sys_version = ""
    dist = "."

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if name == "/" else name.lstrip("/")
        ext = os.path.splitext(name)[1]
        if "/" in name or name.startswith(".") or ext not in TYPES or not os.path.isfile(os.path.join(self.dist, name)):
            return self.plain(404, "not found\n", send_body)

        path = os.path.join(self.dist, name)
        encoding = None
        has_copies = False
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if os.path.isfile(path + suffix):
                has_copies = True
                if encoding is None and coding in allowed:
                    encoding, path = coding, path + suffix
        with open(path, "rb") as f:
            body = f.read()
        stat = os.stat(path)
        etag = '"%s"' % hashlib.sha256(body).hexdigest()[:20]

        headers = [("Content-Type", TYPES[ext])]
        if encoding:
            headers.append(("Content-Encoding", encoding))
        if has_copies:
            headers.append(("Vary", "Accept-Encoding"))
        if HASHED.search(name):
            headers.append(("Cache-Control", "public, max-age=31536000, immutable"))
        else:
            headers.append(("Cache-Control", "no-cache"))
        headers.append(("ETag", etag))
        headers.append(("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True)))

        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for h in headers[1:]:
                if h[0] not in ("Content-Encoding",):
                    self.send_header(*h)
            self.end_headers()
            self.sent = 0
            return
        self.send_response(200)
        for h in headers:
            self.send_header(*h)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.sent = len(body) if send_body else 0

    def plain(self, status, text, send_body):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.sent = len(body) if send_body else 0

    def log_request(self, code="-", size="-"):
        pass  # logged once the answer is out, with its size (below)

    def handle_one_request(self):
        self.sent = None
        self.header_bytes = 0
        super().handle_one_request()
        if self.sent is not None:
            # One line per answer: the request, its status and the bytes sent (headers and body).
            sys.stderr.write('%s "%s" %s %d bytes\n' % (self.address_string(), self.requestline,
                                                       self.status, self.header_bytes + self.sent))
            sys.stderr.flush()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        self.header_bytes = sum(len(line) for line in getattr(self, "_headers_buffer", [])) + 2
        super().end_headers()


def main():
    host, port, dist = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    Handler.dist = dist
    server_class = http.server.ThreadingHTTPServer
    if ":" in host:
        import socket

        class V6(server_class):
            address_family = socket.AF_INET6

        server_class = V6
    with server_class((host, port), Handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
