#!/usr/bin/env python3
"""The level review server for testers and tests: it lists the levels waiting for review and takes
their acceptance, speaking the game's review protocol over a folder of level entries.

Every level is one JSON file <id>.json in --levels, holding the entry the list shows:
  {"id": "l09_garden_normal", "a_g": "1", "i_g": "1", "treasure_num": 12, "camera_size": 9,
   "treasure_type_num": 6, "android_state": "待验收", "ios_state": "待验收", "size": "1.2 MB"}
(the file name gives the id when "id" is absent). Accepting a level writes "资源已验收" into the
state of the platform it was accepted on, in that file.

Requests (every reply is {"err_code": int, "msg": text, "data": text}, data being JSON text itself):
  GET  /olvo/fs?action=get_list                              data = {"datas": [entry, ...]} by id
  POST /olvo/fs?action=set_state&platform=P&filename=ID      data = "" ; P is "Android" or "iOS"
An unknown action, platform or level, or an id that is not a plain name, answers err_code 1.

With --test-controls (tests only), two more paths:
  /__fault?kind=K&times=N   the next N review requests fail: K "status" (HTTP 500), "err_code"
                            (err_code 1), "junk" (a body that is not JSON), "payload" (err_code 0
                            with a data text that is not JSON)
  /__stats                  {"requests": [{method, path, content_type, body}, ...]}

Run: python3 tools/review/review_server.py --levels DIR [--host 127.0.0.1] [--port 8765]
Prints "PORT <n>" once listening (port 0 picks a free one); stops on Ctrl-C or when its stdin closes
(with --stdin-stops).
"""
import argparse, json, os, re, sys, threading, urllib.parse
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler

SAFE_NAME = re.compile(r"^[A-Za-z0-9_.-]+$")
ACCEPTED = "资源已验收"
STATE_KEYS = {"Android": "android_state", "iOS": "ios_state"}
MAX_BODY = 64 * 1024

lock = threading.Lock()
faults = []
requests_seen = []


def safe_name(name):
    return bool(SAFE_NAME.match(name)) and ".." not in name


class Review:
    def __init__(self, folder):
        self.folder = folder

    def entries(self):
        out = []
        for name in sorted(os.listdir(self.folder)):
            if not name.endswith(".json"):
                continue
            with open(os.path.join(self.folder, name), encoding="utf-8") as f:
                entry = json.load(f)
            entry.setdefault("id", name[: -len(".json")])
            out.append(entry)
        return out

    def accept(self, level_id, platform):
        path = os.path.join(self.folder, level_id + ".json")
        if not os.path.isfile(path):
            return False
        with open(path, encoding="utf-8") as f:
            entry = json.load(f)
        entry[STATE_KEYS[platform]] = ACCEPTED
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(entry, f, ensure_ascii=False, indent=1)
        os.replace(tmp, path)
        return True


def envelope(err_code, msg, data=""):
    return {"err_code": err_code, "msg": msg, "data": data}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    review = None
    test_controls = False

    def log_message(self, *args):
        pass

    def _send(self, code, body, content_type="application/json; charset=utf-8"):
        raw = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(raw)))
        self.end_headers()
        self.wfile.write(raw)

    def _json(self, obj, code=200):
        self._send(code, json.dumps(obj, ensure_ascii=False))

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(min(length, MAX_BODY)).decode("utf-8", "replace") if length > 0 else ""

    def do_GET(self):
        self._handle("GET")

    def do_POST(self):
        self._handle("POST")

    def _handle(self, method):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        body = self._read_body() if method == "POST" else ""
        if self.test_controls and url.path == "/__fault":
            with lock:
                faults.extend([query.get("kind", "status")] * int(query.get("times", "1")))
            return self._json({"ok": True})
        if self.test_controls and url.path == "/__stats":
            with lock:
                return self._json({"requests": list(requests_seen)})
        if url.path != "/olvo/fs":
            return self._send(404, "not found", "text/plain")
        with lock:
            requests_seen.append({"method": method, "path": self.path,
                                  "content_type": self.headers.get("Content-Type", ""), "body": body})
            fault = faults.pop(0) if faults else None
        if fault == "status":
            return self._send(500, "review server fault", "text/plain")
        if fault == "err_code":
            return self._json(envelope(1, "fault"))
        if fault == "junk":
            return self._send(200, "<html>not the envelope</html>", "text/html")
        if fault == "payload":
            return self._json(envelope(0, "ok", "{not json"))
        self._action(method, query)

    def _action(self, method, query):
        action = query.get("action")
        if action == "get_list" and method == "GET":
            try:
                datas = self.review.entries()
            except (OSError, ValueError) as e:
                return self._json(envelope(1, "cannot read the level entries: %s" % e))
            return self._json(envelope(0, "ok", json.dumps({"datas": datas}, ensure_ascii=False)))
        if action == "set_state" and method == "POST":
            level_id = query.get("filename", "")
            platform = query.get("platform", "")
            if not safe_name(level_id):
                return self._json(envelope(1, "filename is not a plain name"))
            if platform not in STATE_KEYS:
                return self._json(envelope(1, "unknown platform"))
            with lock:
                found = self.review.accept(level_id, platform)
            if not found:
                return self._json(envelope(1, "no such level"))
            return self._json(envelope(0, "ok"))
        return self._json(envelope(1, "unknown action"))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--levels", required=True, help="folder of <id>.json level entries")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8765)
    p.add_argument("--test-controls", action="store_true", help="serve /__fault and /__stats")
    p.add_argument("--stdin-stops", action="store_true", help="stop when stdin closes")
    a = p.parse_args()
    if not os.path.isdir(a.levels):
        sys.exit("review_server: %s is not a folder" % a.levels)
    Handler.review = Review(a.levels)
    Handler.test_controls = a.test_controls
    server = ThreadingHTTPServer((a.host, a.port), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    if a.stdin_stops:
        def wait_stdin():
            sys.stdin.read()
            server.shutdown()
        threading.Thread(target=wait_stdin, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
