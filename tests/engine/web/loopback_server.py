#!/usr/bin/env python3
"""Loopback HTTP(S) server for the web and download tests.

Serves files under --root and a few test paths:
  /__status/<code>       answers with that status and a short body
  /__slow/<ms>           waits, then answers "slow"
  /__short               announces 1000 bytes, sends 100, closes
  /__reset               announces 100000 bytes, sends 1000, resets the connection
  /__echo                echoes method, path, headers and body as JSON (GET or POST)
  /__drip/<bytes>/<ms>   sends the bytes in 16 slices spread over that many milliseconds
  /__hold/<name>         answers "held" once /__release/<name> was asked for (at most two minutes on)
  /__release/<name>      lets the requests held under that name answer
  /__stats               {"max_concurrent": n, "requests": [paths...], "posts": [{path, body, authorization}...],
                          "ranges": [{path, range}...]}
  /__fault?path=P&kind=K&times=N[&code=C]
                         the next N requests for file P fail: K "status" answers code C (default 503),
                         "cut" announces the whole answer, sends half of it and closes, "corrupt" sends
                         it with one byte changed
Any other path serves the file under --root, for POST too (the body is read and kept for /__stats);
a "Range: bytes=N-" request gets the file from byte N (206).
Prints "PORT <n>" once listening on 127.0.0.1 (port 0 picks a free one).
"""
import argparse, io, json, os, socket, ssl, struct, sys, threading, time, urllib.parse
from http.server import ThreadingHTTPServer, SimpleHTTPRequestHandler

lock = threading.Lock()
state = {"active": 0, "max": 0, "requests": [], "posts": [], "ranges": []}
holds = {}
faults = {}  # file path -> list of pending faults (kind, code)


def take_fault(path):
    with lock:
        pending = faults.get(path)
        return pending.pop(0) if pending else None


def hold(name):
    with lock:
        return holds.setdefault(name, threading.Event())


class Handler(SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _enter(self):
        self._left = False
        with lock:
            state["active"] += 1
            state["max"] = max(state["max"], state["active"])
            if not self.path.startswith("/__stats"):
                state["requests"].append(self.path)

    # A request stops counting as active before the last bytes of its answer go out: a client that
    # has the whole answer may already be sending its next request, on another connection served by
    # another thread, and that one must not be seen as running at the same time.
    def _leave(self):
        if self._left:
            return
        self._left = True
        with lock:
            state["active"] -= 1

    def _last_write(self, data):
        self._leave()
        self.wfile.write(data)

    def _send(self, code, body, ctype="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self._last_write(body)

    # A file with a range request or a fault: the whole answer is built here.
    def _serve_file(self, path):
        rng = self.headers.get("Range")
        if rng:
            with lock:
                state["ranges"].append({"path": path, "range": rng})
        fault = take_fault(path)
        local = self.translate_path(path)
        if not os.path.isfile(local):
            self._send(404, b"not found")
            return
        with open(local, "rb") as f:
            data = f.read()
        if fault and fault[0] == "status":
            self._send(fault[1], b"fault")
            return
        if fault and fault[0] == "corrupt" and data:
            mid = len(data) // 2
            data = data[:mid] + bytes([data[mid] ^ 0xFF]) + data[mid + 1:]
        start = 0
        if rng and rng.startswith("bytes=") and rng[6:].endswith("-") and rng[6:-1].isdigit():
            start = int(rng[6:-1])
            if start >= len(data):
                self._send(416, b"range not satisfiable")
                return
        body = data[start:]
        self.send_response(206 if start else 200)
        if start:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if fault and fault[0] == "cut":
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
            return
        self._last_write(body)

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0") or 0)
        self._body = self.rfile.read(n) if n else b""
        with lock:
            state["posts"].append({"path": self.path, "body": self._body.decode("utf-8", "replace"),
                                   "authorization": self.headers.get("Authorization", "")})
        self.do_GET()

    def do_GET(self):
        self._enter()
        try:
            self._route()
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            self._body = None  # the handler object serves the connection's next request too
            self._leave()

    def _route(self):
        p = self.path.split("?")[0]
        parts = p.strip("/").split("/")
        if p.startswith("/__status/"):
            self._send(int(parts[1]), b"status body")
        elif p.startswith("/__slow/"):
            time.sleep(int(parts[1]) / 1000.0)
            self._send(200, b"slow")
        elif p.startswith("/__hold/"):
            hold(parts[1]).wait(120)
            self._send(200, b"held")
        elif p.startswith("/__release/"):
            hold(parts[1]).set()
            self._send(200, b"released")
        elif p == "/__short":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif p == "/__reset":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"y" * 1000)
            self.wfile.flush()
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
        elif p == "/__echo":
            raw = getattr(self, "_body", None)
            if raw is None:
                n = int(self.headers.get("Content-Length", "0") or 0)
                raw = self.rfile.read(n) if n else b""
            body = raw.decode("utf-8", "replace")
            out = {"method": self.command, "path": self.path, "headers": dict(self.headers), "body": body}
            self._send(200, json.dumps(out).encode(), "application/json")
        elif p.startswith("/__drip/"):
            total, ms = int(parts[1]), int(parts[2])
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            step = max(1, total // 16)
            sent = 0
            while sent < total:
                n = min(step, total - sent)
                if sent + n < total:
                    self.wfile.write(b"z" * n)
                else:
                    self._last_write(b"z" * n)
                self.wfile.flush()
                sent += n
                time.sleep(ms / 16000.0)
        elif p == "/__stats":
            with lock:
                body = json.dumps({"max_concurrent": state["max"], "requests": state["requests"],
                                   "posts": state["posts"], "ranges": state["ranges"]}).encode()
            self._send(200, body, "application/json")
        elif p == "/__fault":
            q = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "")
            path, kind = q.get("path", [""])[0], q.get("kind", ["status"])[0]
            code, times = int(q.get("code", ["503"])[0]), int(q.get("times", ["1"])[0])
            with lock:
                faults.setdefault(path, []).extend([(kind, code)] * times)
            self._send(200, b"fault set")
        elif self.headers.get("Range") or faults.get(urllib.parse.unquote(p)):
            self._serve_file(urllib.parse.unquote(p))
        else:
            # The whole answer (a file or an error page) is made first, so it can go out in one last write.
            real, buffered = self.wfile, io.BytesIO()
            self.wfile = buffered
            try:
                SimpleHTTPRequestHandler.do_GET(self)
            finally:
                self.wfile = real
            self._last_write(buffered.getvalue())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=".")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    a = ap.parse_args()
    os.chdir(a.root)
    srv = ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    srv.daemon_threads = True
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    print("PORT %d" % srv.server_address[1], flush=True)
    # Ends with the test: stdin closes when the parent goes away.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    srv.serve_forever()


if __name__ == "__main__":
    main()
