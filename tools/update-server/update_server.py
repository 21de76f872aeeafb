#!/usr/bin/env python3
"""A small update server for makers and testers.

Answers the game's update check: a POST of the one-field form "pkname=..." to
/mandatory-update.php, over HTTPS with the certificate given. The reply for a
package is read from a JSON file on every request, so it can be edited while
the server runs:

    {"com.example.bankshot": {"server_version": 2, "message": "A new season",
                               "download_link": "https://example.org/bankshot.apk",
                               "mandatory_status": "0"},
     "*": {"server_version": 1}}

"*" answers packages the file does not name; without it they get {} (no
update information). Standard library only.
"""

import argparse
import http.server
import json
import ssl
import sys
import urllib.parse

PATH = "/mandatory-update.php"
MAX_FORM_BYTES = 4096


def make_handler(replies_file):
    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = "bankshot-update-server"

        def do_POST(self):
            if urllib.parse.urlsplit(self.path).path != PATH:
                return self.send_error(404, "only " + PATH + " is served")
            try:
                length = int(self.headers.get("Content-Length", "0"))
            except ValueError:
                return self.send_error(400, "bad Content-Length")
            if length < 0 or length > MAX_FORM_BYTES:
                return self.send_error(413, "the form is too large")
            form = urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8", "replace"))
            names = form.get("pkname", [])
            if len(names) != 1:
                return self.send_error(400, "the form needs one pkname field")
            try:
                with open(replies_file, encoding="utf-8") as f:
                    replies = json.load(f)
            except (OSError, ValueError) as e:
                self.log_message("cannot read %s: %s", replies_file, e)
                return self.send_error(500, "the replies file cannot be read")
            reply = replies.get(names[0], replies.get("*", {})) if isinstance(replies, dict) else {}
            body = json.dumps(reply).encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.send_error(405, "the update check is a POST")

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Answer the game's update check over HTTPS.")
    parser.add_argument("replies", help="JSON file: package name -> reply")
    parser.add_argument("--cert", required=True, help="the server's certificate (PEM)")
    parser.add_argument("--key", required=True, help="the certificate's private key (PEM)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8443, help="port (default 8443; 0 picks a free one)")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server = http.server.ThreadingHTTPServer((args.host, args.port), make_handler(args.replies))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    host, port = server.server_address[:2]
    print("listening on https://%s:%d%s" % (host, port, PATH), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
