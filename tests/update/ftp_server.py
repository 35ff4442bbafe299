#!/usr/bin/python3
"""An FTP server for the update tests, on 127.0.0.1 and a free port (python3-pyftpdlib).

usage: ftp_server.py ROOT [--throttle BYTES_PER_SECOND] [--lie-size TEXT]

User "kivrano", password "geheim", home ROOT with write access. The port is printed as the
first line of standard output. --throttle slows every data transfer down; --lie-size makes SIZE
report 5 bytes more for every file whose name contains TEXT (a listing that does not match what
is then sent).
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--lie-size", default="")
    options = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user("kivrano", "geheim", options.root, perm="elradfmwMT")

    class LyingFS(AbstractedFS):
        def getsize(self, path):
            size = super().getsize(path)
            if options.lie_size and options.lie_size in path:
                size += 5
            return size

    class Handler(FTPHandler):
        abstracted_fs = LyingFS
        permit_foreign_addresses = False

    Handler.authorizer = authorizer
    if options.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = options.throttle
            write_limit = options.throttle
        Handler.dtp_handler = Throttled
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
