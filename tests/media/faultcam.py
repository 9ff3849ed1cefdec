#!/usr/bin/env python3
"""A loopback camera that misbehaves on request, for what real MJPEG servers do not do on their own.

Paths (an optional first component "basic" or "digest" demands that authentication first):
  /mjpeg          multipart stream of the --jpeg frame at --fps, Content-Length on every part
  /nolength       parts without Content-Length
  /hugelength     one part announcing 999999999999 bytes, then good parts
  /drip           every part sent a few bytes at a time
  /damaged        good parts in turn with parts that are cut in half and with parts of garbage after a JPEG start
  /stall          one good part, then silence with the connection open
  /wrongtype      200 with text/html
  /unauthorized   always 401 with an HTML body
  /close          the connection is closed without an answer
  /ptz/...        200 "ok" at once
  /slowptz/...    200 "ok" after 30 s
Every request is logged to --log as "METHOD PATH auth=<scheme or none>" (never the credentials).
Prints "listening 127.0.0.1 PORT" once it accepts connections.
"""
import argparse
import base64
import hashlib
import http.server
import os
import socketserver
import sys
import threading
import time

args = None
log_lock = threading.Lock()
NONCE = hashlib.md5(os.urandom(16)).hexdigest()


def log(line):
    with log_lock:
        with open(args.log, "a") as f:
            f.write(line + "\n")


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def parse_digest(value):
    fields = {}
    for item in value.split(","):
        if "=" not in item:
            continue
        k, v = item.strip().split("=", 1)
        fields[k.strip().lower()] = v.strip().strip('"')
    return fields


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *a):
        pass

    def auth_scheme(self):
        h = self.headers.get("Authorization", "")
        return h.split(" ", 1)[0] if h else "none"

    def check_auth(self, kind):
        h = self.headers.get("Authorization", "")
        if kind == "basic" and h.startswith("Basic "):
            want = base64.b64encode(f"{args.user}:{args.password}".encode()).decode()
            if h[6:].strip() == want:
                return True
        if kind == "digest" and h.startswith("Digest "):
            f = parse_digest(h[7:])
            ha1 = md5(f"{args.user}:cam:{args.password}")
            ha2 = md5(f"GET:{f.get('uri', '')}")
            if f.get("qop"):
                want = md5(f"{ha1}:{f.get('nonce')}:{f.get('nc')}:{f.get('cnonce')}:{f.get('qop')}:{ha2}")
            else:
                want = md5(f"{ha1}:{f.get('nonce')}:{ha2}")
            if f.get("username") == args.user and f.get("nonce") == NONCE and f.get("response") == want:
                return True
        self.send_response(401)
        if kind == "basic":
            self.send_header("WWW-Authenticate", 'Basic realm="cam"')
        else:
            self.send_header("WWW-Authenticate", f'Digest realm="cam", nonce="{NONCE}", qop="auth", algorithm=MD5')
        body = b"<html>401</html>"
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        return False

    def stream_head(self, ctype="multipart/x-mixed-replace; boundary=\"fault cam\""):
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def part(self, length=True, announced=None, body=None):
        body = JPEG if body is None else body
        head = b"--fault cam\r\nContent-Type: image/jpeg\r\n"
        if length:
            head += b"Content-Length: %d\r\n" % (announced if announced is not None else len(body))
        return head + b"\r\n" + body + b"\r\n"

    def frames(self, mode):
        period = 1.0 / args.fps
        deadline = time.time() + args.duration
        first = True
        sequence = 0
        while time.time() < deadline:
            sequence += 1
            if mode == "damaged" and sequence % 3 == 1:
                data = self.part(body=JPEG[:len(JPEG) // 2])
            elif mode == "damaged" and sequence % 3 == 2:
                data = self.part(body=b"\xff\xd8" + bytes((i * 7919 + 13) % 251 for i in range(3000)))
            elif mode == "nolength":
                data = self.part(length=False)
            elif mode == "hugelength" and first:
                data = self.part(announced=999999999999)
            else:
                data = self.part()
            if mode == "drip":
                for i in range(0, len(data), 7):
                    self.wfile.write(data[i:i + 7])
                    self.wfile.flush()
                    time.sleep(0.0005)
            else:
                self.wfile.write(data)
                self.wfile.flush()
            if mode == "stall":
                time.sleep(args.duration)
                return
            first = False
            time.sleep(period)

    def do_GET(self):
        parts = [p for p in self.path.split("?")[0].split("/") if p]
        log(f"GET {self.path} auth={self.auth_scheme()}")
        kind = None
        if parts and parts[0] in ("basic", "digest"):
            kind = parts.pop(0)
            if not self.check_auth(kind):
                return
        mode = parts[0] if parts else ""
        try:
            if mode in ("mjpeg", "nolength", "hugelength", "drip", "stall", "damaged"):
                self.stream_head()
                self.frames(mode)
            elif mode == "wrongtype":
                body = b"<html>not a camera</html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            elif mode == "unauthorized":
                body = b"<html>401</html>"
                self.send_response(401)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            elif mode == "close":
                self.close_connection = True
                self.connection.shutdown(2)
            elif mode in ("ptz", "slowptz"):
                if mode == "slowptz":
                    time.sleep(30)
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", "2")
                self.end_headers()
                self.wfile.write(b"ok")
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global args, JPEG
    p = argparse.ArgumentParser()
    p.add_argument("--jpeg", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--fps", type=float, default=20)
    p.add_argument("--duration", type=float, default=60)
    p.add_argument("--user", default="viewer")
    p.add_argument("--password", default="s3cret pass")
    args = p.parse_args()
    JPEG = open(args.jpeg, "rb").read()
    server = Server(("127.0.0.1", 0), Handler)
    print(f"listening 127.0.0.1 {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
