#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the host's network tests.

Usage: https_server.py CERT KEY [FILES_DIR]
Prints "PORT <n>" on one line once it listens, then serves until killed.
"""
import http.server
import os
import socketserver
import ssl
import sys
import time

CERT, KEY = sys.argv[1], sys.argv[2]
FILES = sys.argv[3] if len(sys.argv) > 3 else None
FEED = b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n"


def filler(size):
    head = b"BEGIN:VCALENDAR\n"
    return head + b"x" * (size - len(head))


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        kind, arg = parts[0], (parts[1] if len(parts) > 1 else "")
        port = self.server.server_address[1]
        if kind == "feed":
            self.answer(200, FEED)
        elif kind == "status":
            self.answer(int(arg), b"nope")
        elif kind == "redirect":
            n = int(arg)  # redirects still to come
            target = "/feed" if n <= 1 else "/redirect/%d" % (n - 1)
            self.answer(302, headers=[("Location", target)])
        elif kind == "to-http":
            self.answer(302, headers=[("Location", "http://127.0.0.1:%d/feed" % port)])
        elif kind == "html":
            self.answer(200, b"<!doctype html><html><body>Sign in</body></html>")
        elif kind == "size":
            self.answer(200, filler(int(arg)))
        elif kind == "cut":
            # `arg` bytes, then a two-byte character straddling the limit.
            self.answer(200, filler(int(arg)) + "\u00e9".encode())
        elif kind == "stall":
            time.sleep(120)
        elif kind == "files" and FILES:
            path = os.path.join(FILES, os.path.basename(arg))
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self.answer(200, f.read())
            else:
                self.answer(404, b"missing")
        else:
            self.answer(404, b"unknown")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
