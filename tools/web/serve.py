#!/usr/bin/python3
"""Serves the page from 127.0.0.1: each file as its brotli or else gzip copy to a browser that
accepts one (as a web server configured for the game would), with the types a browser needs
to compile WebAssembly as it arrives. Usage: serve.py DIR [PORT]; port 0 picks a free one, and
the first line printed is the address."""
import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png"}
SERVED = {"index.html", "index.js", "index.wasm", "index.data"}


class Handler(http.server.BaseHTTPRequestHandler):
    directory = "."

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def send(self, body):
        name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
        # Only the page's own files: nothing else in the build directory is reachable.
        if name not in SERVED:
            self.send_error(404)
            return
        path = os.path.join(self.directory, name)
        encoding = None
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if coding in accepted and os.path.isfile(path + suffix):
                path, encoding = path + suffix, coding
                break
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        if os.environ.get("RIMEHOLT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    Handler.directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
