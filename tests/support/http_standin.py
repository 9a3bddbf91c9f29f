#!/usr/bin/python3
"""A loopback HTTP stand-in with scripted replies and a request log: the
Supabase stand-in as it is, the S3 (R2) stand-in with --sigv4.

Usage: http_standin.py [--port N] [--sigv4 ACCESS_KEY_ID SECRET --bucket NAME]

Prints "listening on http://127.0.0.1:PORT" once ready. With --sigv4 every
request must be a presigned PUT or DELETE of /NAME/__zeb_connection_test_probe__
whose SigV4 query signature (checked with python3-botocore), credential and
expiry hold; otherwise it is answered 403 with an S3 error document.

Control (same port):
  POST /__control/replies {"PUT"|"DELETE"|"GET"|"*": [reply, ...]} appends
     replies; a reply is {"status", "body" (or "bodyBase64"), "headers": {}, "delayMs",
     "hang": true (never answers), "cutBody": true (half the body, then close)}.
  GET /__control/requests  the log: [{method, target, headers (lower-case),
     body, verdict}]
  POST /__control/reset    clears replies and log.
Defaults with nothing queued: 200 (PUT, GET "[]") and 204 (DELETE).
"""

import argparse
import base64
import calendar
import datetime
import json
import sys
import threading
import time
import types
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, quote, urlsplit

import botocore.auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials

PROBE_KEY = "__zeb_connection_test_probe__"
LOCK = threading.Lock()
REPLIES = {}
LOG = []
SIGNER_LOCK = threading.Lock()


def s3_error(code, message):
    return {
        "status": 403,
        "headers": {"Content-Type": "application/xml"},
        "body": f"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>{code}</Code>"
        f"<Message>{message}</Message></Error>",
    }


def expected_signature(method, host, path, query, secret):
    """The X-Amz-Signature botocore gives this request at its own X-Amz-Date."""
    stamp = datetime.datetime.strptime(query["X-Amz-Date"], "%Y%m%dT%H%M%SZ")
    key_id, _, region, service, _ = query["X-Amz-Credential"].split("/")

    class Clock(datetime.datetime):
        @classmethod
        def utcnow(cls):
            return stamp

    with SIGNER_LOCK:
        saved = botocore.auth.datetime
        botocore.auth.datetime = types.SimpleNamespace(datetime=Clock)
        try:
            request = AWSRequest(method=method, url=f"http://{host}{path}")
            botocore.auth.S3SigV4QueryAuth(
                Credentials(key_id, secret), service, region, int(query["X-Amz-Expires"])
            ).add_auth(request)
        finally:
            botocore.auth.datetime = saved
    return dict(parse_qsl(urlsplit(request.url).query, keep_blank_values=True))


def check_sigv4(args, method, host, target):
    """The reason the request is refused, or None."""
    parts = urlsplit(target)
    query = dict(parse_qsl(parts.query, keep_blank_values=True))
    if method not in ("PUT", "DELETE"):
        return s3_error("MethodNotAllowed", f"{method} is not expected")
    if parts.path != f"/{quote(args.bucket, safe='')}/{PROBE_KEY}":
        return s3_error("NoSuchBucket", f"unexpected path {parts.path}")
    needed = ("X-Amz-Algorithm", "X-Amz-Credential", "X-Amz-Date", "X-Amz-Expires",
              "X-Amz-SignedHeaders", "X-Amz-Signature")
    if any(name not in query for name in needed):
        return s3_error("AccessDenied", "not a presigned request")
    key_id, _, region, service, _ = query["X-Amz-Credential"].split("/")
    if key_id != args.sigv4[0]:
        return s3_error("InvalidAccessKeyId", "unknown access key")
    if (region, service, query["X-Amz-SignedHeaders"]) != ("auto", "s3", "host"):
        return s3_error("AuthorizationQueryParametersError", "unexpected scope")
    signed_at = calendar.timegm(time.strptime(query["X-Amz-Date"], "%Y%m%dT%H%M%SZ"))
    now = time.time()
    if signed_at > now + 900 or signed_at + int(query["X-Amz-Expires"]) < now:
        return s3_error("AccessDenied", "Request has expired")
    expected = expected_signature(method, host, parts.path, query, args.sigv4[1])
    if expected != query:
        return s3_error("SignatureDoesNotMatch", "The request signature does not match")
    return None


def make_handler(args):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def body(self):
            length = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(length) if length else b""

        def send(self, status, body=b"", headers=None, cut=False):
            self.send_response(status)
            headers = dict(headers or {})
            for name, value in headers.items():
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if cut:
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            self.wfile.write(body)

        def control(self, body):
            path = urlsplit(self.path).path
            with LOCK:
                if path == "/__control/replies":
                    for method, replies in json.loads(body or b"{}").items():
                        REPLIES.setdefault(method, []).extend(replies)
                    answer = b"null"
                elif path == "/__control/requests":
                    answer = json.dumps(LOG).encode()
                elif path == "/__control/reset":
                    REPLIES.clear()
                    LOG.clear()
                    answer = b"null"
                else:
                    return self.send(404)
            self.send(200, answer, {"Content-Type": "application/json"})

        def handle_any(self):
            body = self.body()
            if self.path.startswith("/__control/"):
                return self.control(body)
            refusal = None
            if args.sigv4:
                refusal = check_sigv4(args, self.command, self.headers.get("Host", ""), self.path)
            with LOCK:
                LOG.append({
                    "method": self.command,
                    "target": self.path,
                    "headers": {k.lower(): v for k, v in self.headers.items()},
                    "body": body.decode("utf-8", "replace"),
                    "verdict": "refused" if refusal else "accepted",
                })
                queue = REPLIES.get(self.command) or REPLIES.get("*")
                scripted = queue.pop(0) if queue else None
            reply = refusal or scripted
            if reply is None:
                default = {"DELETE": 204, "GET": 200}.get(self.command, 200)
                reply = {"status": default, "body": "[]" if self.command == "GET" else ""}
            if reply.get("hang"):
                time.sleep(3600)
                return None
            time.sleep(reply.get("delayMs", 0) / 1000)
            body = (base64.b64decode(reply["bodyBase64"]) if "bodyBase64" in reply
                    else reply.get("body", "").encode())
            return self.send(reply.get("status", 200), body, reply.get("headers"),
                             reply.get("cutBody", False))

        do_GET = do_PUT = do_POST = do_DELETE = do_PATCH = do_HEAD = handle_any

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--sigv4", nargs=2, metavar=("ACCESS_KEY_ID", "SECRET"))
    parser.add_argument("--bucket", default="bucket")
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(args))
    server.daemon_threads = True
    print(f"listening on http://127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
