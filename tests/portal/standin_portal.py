#!/usr/bin/env python3
"""Stand-in portal for the tests only: a small HTTPS server on 127.0.0.1.

It asks for a client certificate signed by the given client CA (without
--client-ca it asks for none), answers
403 "Forbidden." without one, serves the pages of the answers folder
(<folder>/<page>.html for the page's last path segment) and appends every
query it receives to <folder>/queries.log. While <folder>/hold exists a
request is held without an answer. It prints "PORT <n>" once it listens.
"""
import argparse
import http.server
import os
import ssl
import sys
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--folder", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--client-ca", default="")
    args = ap.parse_args()
    folder = args.folder

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def send_page(self, status, body):
            data = body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            if self.path.startswith("/favicon"):
                self.send_page(404, "")
                return
            with open(os.path.join(folder, "queries.log"), "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            if not self.connection.getpeercert():
                self.send_page(403, "<html><body><p>Forbidden.</p></body></html>")
                return
            deadline = time.time() + 120
            while os.path.exists(os.path.join(folder, "hold")) and time.time() < deadline:
                time.sleep(0.05)
            if os.path.exists(os.path.join(folder, "hold")):
                return
            page = self.path.split("?")[0].rstrip("/").split("/")[-1]
            answer = os.path.join(folder, page + ".html")
            if os.path.exists(answer):
                with open(answer, encoding="utf-8") as f:
                    self.send_page(200, f.read())
            else:
                self.send_page(404, "<html><body>Not found</body></html>")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    if args.client_ca:
        ctx.load_verify_locations(args.client_ca)
        ctx.verify_mode = ssl.CERT_OPTIONAL
    else:
        # Asks for no client certificate: whatever the user has, none arrives.
        ctx.verify_mode = ssl.CERT_NONE
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
