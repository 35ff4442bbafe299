#!/usr/bin/python3
"""An FTP server for the update tests, on 127.0.0.1 and a free port (python3-pyftpdlib).

usage: ftp_server.py ROOT [--throttle BYTES_PER_SECOND] [--trickle] [--slow-query MS]
                         [--lie-size TEXT [--size-delta N]] [--inject-name NAME] [--flaky]
                         [--tls CERT_AND_KEY_PEM]

User "kivrano", password "geheim", home ROOT with write access. The port is printed as the
first line of standard output. --throttle slows every data transfer down; --slow-query makes
every file query (SIZE) take MS milliseconds; --lie-size makes SIZE report 5 bytes more (or
--size-delta more; negative: fewer) for every file whose name contains TEXT (a listing that
does not match what is then sent); --inject-name adds a file line of that name (say "../x") to
every folder listing, with the size of the file the name leads to, as a hostile server would;
with --flaky, a file named "flaky-N..." refuses its first N downloads. --trickle sends every listing and file
3 bytes at a time, about 2 bytes a second, as a server on a dying line does. --tls makes it an
FTPS server (explicit AUTH TLS) with that test certificate that refuses logins and transfers
without TLS.
"""
import argparse
import logging
import os
import re
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--lie-size", default="")
    parser.add_argument("--size-delta", type=int, default=5)
    parser.add_argument("--inject-name", default="")
    parser.add_argument("--flaky", action="store_true")
    parser.add_argument("--trickle", action="store_true")
    parser.add_argument("--slow-query", type=int, default=0)
    parser.add_argument("--tls", default="")
    options = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user("kivrano", "geheim", options.root, perm="elradfmwMT")

    class LyingFS(AbstractedFS):
        def getsize(self, path):
            size = super().getsize(path)
            if options.lie_size and options.lie_size in path:
                size = max(0, size + options.size_delta)
            return size

        def format_list(self, basedir, listing, ignore_err=True):
            yield from super().format_list(basedir, listing, ignore_err)
            if options.inject_name:
                target = os.path.join(basedir, options.inject_name)
                size = os.path.getsize(target) if os.path.isfile(target) else 3
                line = "-rw-r--r--   1 owner group %d Jan 01 10:00 %s\r\n" % (size, options.inject_name)
                yield line.encode("utf8")

    refused = {}

    if options.tls:
        TLS_FTPHandler.certfile = options.tls
        TLS_FTPHandler.tls_control_required = True
        TLS_FTPHandler.tls_data_required = True
    base = TLS_FTPHandler if options.tls else FTPHandler

    class TlsDataHandler(TLS_DTPHandler):
        # Clients start the data connection's TLS handshake at once, before the command that
        # uses it; the library would take that early read for a closed connection.
        def readable(self):
            if not self.receive and not self._initialized:
                return self._ssl_accepting or self._ssl_want_read
            return super().readable()

    class Handler(base):
        abstracted_fs = LyingFS
        permit_foreign_addresses = False

        def ftp_SIZE(self, path):
            if options.slow_query:
                time.sleep(options.slow_query / 1000.0)
            return super().ftp_SIZE(path)

        def ftp_RETR(self, file):
            match = re.match(r"flaky-(\d+)", os.path.basename(file))
            if options.flaky and match and refused.get(file, 0) < int(match.group(1)):
                refused[file] = refused.get(file, 0) + 1
                self.respond("451 Try again later.")
                return
            return super().ftp_RETR(file)

    Handler.authorizer = authorizer
    if options.tls:
        Handler.dtp_handler = TlsDataHandler
        # Clients resume the control connection's TLS session on each data connection; the
        # server needs a session id context for that.
        Handler.get_ssl_context().set_session_id(b"kivrano-test")
    if options.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = options.throttle
            write_limit = options.throttle
        Handler.dtp_handler = Throttled
    if options.trickle:
        class Trickling(ThrottledDTPHandler):
            ac_out_buffer_size = 3
            write_limit = 3
        Handler.dtp_handler = Trickling
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
