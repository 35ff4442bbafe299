#!/usr/bin/python3
"""A small web server for the update tests, on 127.0.0.1 and a free port.

usage: http_server.py ANSWER_FOLDER [--tls CERT_AND_KEY_PEM]

The port is printed as the first line of standard output. A GET answers with the bytes of the
file in ANSWER_FOLDER named like the last path element of the request (the query is ignored),
or 404 when there is none. A file of that name with ".silent" appended makes the server accept
the request and never answer; one with ".redirect" appended answers 302 with the URL it holds as
the new location. With --tls the server speaks https with that test certificate. Every request is appended to ANSWER_FOLDER/requests.log as
"<path with query> <user agent>".
"""
import http.server
import os
import ssl
import sys
import time


class AnswerHandler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(self.folder, "requests.log"), "a", encoding="latin-1") as log:
            log.write("%s %s\n" % (self.path, self.headers.get("User-Agent", "")))
        name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
        path = os.path.join(self.folder, name)
        if os.path.exists(path + ".silent"):
            time.sleep(3600)
            return
        if os.path.isfile(path + ".redirect"):
            with open(path + ".redirect", encoding="latin-1") as target:
                location = target.read().strip()
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if not name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as answer:
            body = answer.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class AnswerServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that went away (a test killed it) is no error of the server


def main():
    AnswerHandler.folder = sys.argv[1]
    server = AnswerServer(("127.0.0.1", 0), AnswerHandler)
    if len(sys.argv) > 3 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
