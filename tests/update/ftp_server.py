#!/usr/bin/python3
"""An FTP server for the update tests, on 127.0.0.1 and a free port (python3-pyftpdlib).

usage: ftp_server.py ROOT [--throttle BYTES_PER_SECOND] [--lie-size TEXT] [--inject-name NAME] [--flaky]

User "kivrano", password "geheim", home ROOT with write access. The port is printed as the
first line of standard output. --throttle slows every data transfer down; --lie-size makes SIZE
report 5 bytes more for every file whose name contains TEXT (a listing that does not match what
is then sent); --inject-name adds a file line of that name (say "../x") to every folder
listing, with the size of the file the name leads to, as a hostile server would; with --flaky,
a file named "flaky-N..." refuses its first N downloads.
"""
import argparse
import logging
import os
import re

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--lie-size", default="")
    parser.add_argument("--inject-name", default="")
    parser.add_argument("--flaky", action="store_true")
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

        def format_list(self, basedir, listing, ignore_err=True):
            yield from super().format_list(basedir, listing, ignore_err)
            if options.inject_name:
                target = os.path.join(basedir, options.inject_name)
                size = os.path.getsize(target) if os.path.isfile(target) else 3
                line = "-rw-r--r--   1 owner group %d Jan 01 10:00 %s\r\n" % (size, options.inject_name)
                yield line.encode("utf8")

    refused = {}

    class Handler(FTPHandler):
        abstracted_fs = LyingFS
        permit_foreign_addresses = False

        def ftp_RETR(self, file):
            match = re.match(r"flaky-(\d+)", os.path.basename(file))
            if options.flaky and match and refused.get(file, 0) < int(match.group(1)):
                refused[file] = refused.get(file, 0) + 1
                self.respond("451 Try again later.")
                return
            return super().ftp_RETR(file)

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
