#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests.

  http_server.py start STATE   serve STATE/files on a free port in the background; the port
                               goes to STATE/port once the server listens
  http_server.py stop STATE    stop the server started with the same STATE

Besides the files it answers two paths that break the rules on purpose:
  /special/nolength/NAME   the file NAME without a Content-Length (ended by closing)
  /special/halfway/NAME    the full Content-Length of NAME, but only its first half, then close
  /special/reset/NAME      the full Content-Length of NAME, but only its first half, then a
                           reset of the connection (no orderly close)
  /special/headers         the request's own headers, as text
  /special/charset/CS/NAME the file NAME as "text/html; charset=CS"
A file beside a served file asks for more: FILE.charset sends FILE as "text/html; charset=" and
its text, FILE.redirect answers FILE with a redirect (302) to the address it holds, FILE.cut
sends only the first half of FILE and then closes: with the full Content-Length when it holds
"length", without any when it holds "nolength"; FILE.slow sends FILE in blocks of 4096 bytes
with the number of milliseconds it holds between them, so that a transfer lasts.
Anything missing is a 404 with an HTML page, as real servers send.
Every answered request's path and status go to STATE/requests, one line each.
"""
import http.server
import os
import shutil
import signal
import socket
import struct
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def log_request(self, code="-", size="-"):
        line = "%s %s\n" % (self.path, getattr(code, "value", code))
        with open(os.path.join(os.path.dirname(self.directory), "requests"), "a") as f:
            f.write(line)

    def served(self, name):
        """The bytes of the served file NAME, or None after answering 404."""
        path = os.path.join(self.directory, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        parts = self.path.split("/")
        if self.path == "/special/headers":
            data = str(self.headers).encode("latin-1")
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        if len(parts) == 5 and parts[1] == "special" and parts[2] == "charset":
            data = self.served(parts[4])
            if data is not None:
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=" + parts[3])
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
            return
        if len(parts) == 4 and parts[1] == "special" and parts[2] == "reset":
            data = self.served(parts[3])
            if data is None:
                return
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            # Lingering for no time makes the close a reset.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        if len(parts) == 4 and parts[1] == "special" and parts[2] in ("nolength", "halfway"):
            data = self.served(parts[3])
            if data is None:
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if parts[2] == "halfway":
                self.send_header("Content-Length", str(len(data)))
                data = data[: len(data) // 2]
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()
            self.close_connection = True
            return
        if self.asked(self.translate_path(self.path)):
            return
        super().do_GET()

    def asked(self, path):
        """Answers PATH as its beside-file asks; False when it asks nothing."""
        target = read(path + ".redirect")
        if target:
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return True
        cut = read(path + ".cut")
        if cut in ("length", "nolength") and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if cut == "length":
                self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return True
        pause = read(path + ".slow")
        if pause.isdigit() and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for start in range(0, len(data), 4096):
                    self.wfile.write(data[start:start + 4096])
                    self.wfile.flush()
                    time.sleep(int(pause) / 1000)
            except OSError:
                pass  # the client stopped the transfer
            self.close_connection = True
            return True
        charset = read(path + ".charset")
        if charset and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=" + charset)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return True
        return False


def read(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except OSError:
        return ""


def is_our_server(pid):
    return "http_server.py" in read(f"/proc/{pid}/cmdline").replace("\0", " ")


def stop(state):
    pid = read(os.path.join(state, "pid"))
    if pid.isdigit() and is_our_server(pid):
        os.kill(int(pid), signal.SIGTERM)
    for name in ("pid", "port"):
        try:
            os.remove(os.path.join(state, name))
        except OSError:
            pass


def serve(state, files):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a: Handler(*a, directory=files))
    server.daemon_threads = True
    with open(os.path.join(state, "pid"), "w") as f:
        f.write(str(os.getpid()))
    with open(os.path.join(state, "port.new"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(state, "port.new"), os.path.join(state, "port"))
    server.serve_forever()


def start(state):
    stop(state)
    files = os.path.join(state, "files")
    shutil.rmtree(files, ignore_errors=True)  # a clean folder and log for every run
    try:
        os.remove(os.path.join(state, "requests"))
    except OSError:
        pass
    os.makedirs(files)
    if os.fork() == 0:
        # Detached, with no descriptor of the caller's: the test runner waits for its pipes.
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)
        os.closerange(3, 256)
        serve(state, files)
        os._exit(0)
    for _ in range(200):
        if read(os.path.join(state, "port")):
            print("serving", files, "on 127.0.0.1:" + read(os.path.join(state, "port")))
            return 0
        time.sleep(0.05)
    print("the server did not start", file=sys.stderr)
    return 1


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(start(sys.argv[2]) if sys.argv[1] == "start" else stop(sys.argv[2]) or 0)
