#!/usr/bin/env python3
"""Weather informer for the tests: serves forecast files from a folder like `python3 -m http.server`, and
answers the faults a real informer may show under special path prefixes:

  /slow/<ms>/<path>     the file, after a pause
  /stall/<path>         headers and half the body, then silence for a long time
  /stall-once/<path>    like /stall for the first request of that path, the file afterwards
  /trickle/<path>       one byte every 200 ms, never finishing within a test
  /redirect/<path>      302 to /<path> on this server (same origin)
  /offsite/<path>       302 to /<path> on this server named "localhost" (another origin)
  /huge/<n>             a forecast padded to n bytes, with Content-Length
  /huge-unsized/<n>     the same without a length, ended by closing the connection
  /bad/<path>           truncated, malformed XML
  /empty/<path>         200 with an empty body

Binds 127.0.0.1 only; prints the port as http.server does and logs each request to stderr.
"""
import argparse
import http.server
import os
import sys
import time

stalled_once = set()

PAD_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?>\n<MMWEATHER><REPORT type="frc3"><TOWN index="1">'
            b'<FORECAST day="1" month="1" year="2026" hour="9" tod="1" predict="0" weekday="5" sname="Pad">'
            b'<PHENOMENA cloudiness="0" precipitation="10" rpower="0" spower="0"/>')
PAD_TAIL = b'</FORECAST></TOWN></REPORT></MMWEATHER>\n'


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write('%s - - [%s] %s\n' % (self.address_string(), self.log_date_time_string(), fmt % args))
        sys.stderr.flush()

    def file_bytes(self, path):
        local = self.translate_path('/' + path)
        try:
            with open(local, 'rb') as f:
                return f.read()
        except OSError:
            return None

    def answer(self, code, body, length=True, content_type='text/xml', extra=None):
        self.send_response(code)
        self.send_header('Content-Type', content_type)
        for key, value in (extra or {}).items():
            self.send_header(key, value)
        if length:
            self.send_header('Content-Length', str(len(body)))
        else:
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()
        return body

    def write_slowly(self, body, pause):
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(pause)
        except (BrokenPipeError, ConnectionResetError):
            sys.stderr.write('client went away from %s\n' % self.path)
            sys.stderr.flush()

    def send_file_or_404(self, path):
        body = self.file_bytes(path)
        if body is None:
            self.send_error(404, 'no such forecast')
            return
        self.wfile.write(self.answer(200, body))

    def stall(self, path):
        body = self.file_bytes(path) or PAD_HEAD + PAD_TAIL
        self.answer(200, body)
        try:
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            for _ in range(600):
                time.sleep(0.1)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        path = self.path.lstrip('/')
        prefix, _, rest = path.partition('/')
        if prefix == 'slow':
            ms, _, rest = rest.partition('/')
            time.sleep(int(ms) / 1000.0)
            self.send_file_or_404(rest)
        elif prefix == 'stall':
            self.stall(rest)
        elif prefix == 'stall-once':
            if rest in stalled_once:
                self.send_file_or_404(rest)
            else:
                stalled_once.add(rest)
                self.stall(rest)
        elif prefix == 'trickle':
            body = self.file_bytes(rest) or PAD_HEAD + PAD_TAIL
            self.answer(200, body)
            self.write_slowly(body, 0.2)
        elif prefix == 'redirect':
            self.wfile.write(self.answer(302, b'', extra={'Location': '/' + rest}))
        elif prefix == 'offsite':
            port = self.server.server_address[1]
            self.wfile.write(self.answer(302, b'', extra={'Location': 'http://localhost:%d/%s' % (port, rest)}))
        elif prefix in ('huge', 'huge-unsized'):
            size = int(rest.split('_')[0])
            body = PAD_HEAD + b'<!--' + b'x' * max(0, size - len(PAD_HEAD) - len(PAD_TAIL) - 7) + b'-->' + PAD_TAIL
            self.answer(200, body, length=(prefix == 'huge'))
            sent = 0
            try:
                for start in range(0, len(body), 65536):
                    self.wfile.write(body[start:start + 65536])
                    sent = start + 65536
                    self.wfile.flush()
                    time.sleep(0.002)
                sys.stderr.write('sent all %d bytes of %s\n' % (len(body), self.path))
            except (BrokenPipeError, ConnectionResetError):
                sys.stderr.write('client went away after %d of %d bytes of %s\n' % (sent, len(body), self.path))
            sys.stderr.flush()
            self.close_connection = True
        elif prefix == 'bad':
            body = self.file_bytes(rest) or PAD_HEAD
            self.wfile.write(self.answer(200, body[:len(body) * 2 // 3]))
        elif prefix == 'empty':
            self.wfile.write(self.answer(200, b''))
        else:
            self.send_file_or_404(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--directory', default=os.getcwd())
    args = parser.parse_args()

    def handler(*a, **kw):
        return Handler(*a, directory=args.directory, **kw)

    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print('Serving HTTP on %s port %d (http://%s:%d/) ...' % (host, port, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
