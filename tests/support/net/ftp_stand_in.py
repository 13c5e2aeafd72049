"""An FTP server for the tests on 127.0.0.1: one account with full rights on a folder.

Prints "PORT <n>" once it listens on a free port. With --no-mlsd the server does not know
MLSD/MLST. A file whose name starts with "cut_" is sent only in its first half, as a line
that drops mid-transfer does; for one whose name starts with "grown_" SIZE answers half its
size, as for a file that grew since. A file sent to the server whose name holds "cut_" is cut
off after 8 KB, as by a line that drops. The listing of a folder named "kotu" names a file
"../kotu_disari.txt", as a broken or hostile server may.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class CuttingDTPHandler(DTPHandler):
    def handle_read(self):
        super().handle_read()
        if (self.receive and not self._closed and self.file_obj is not None
                and "cut_" in os.path.basename(self.file_obj.name) and self.tot_bytes_received >= 8192):
            self.transfer_finished = False
            self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
            self.close()

    handle_read_event = handle_read  # the base class calls the event by this name


class StandInHandler(FTPHandler):
    dtp_handler = CuttingDTPHandler

    def ftp_RETR(self, file):
        if os.path.basename(file).startswith("cut_"):
            with open(file, "rb") as source:
                data = source.read()
            self.push_dtp_data(data[: len(data) // 2], isproducer=False, cmd="RETR")
            return file
        return super().ftp_RETR(file)

    def ftp_MLSD(self, path):
        if os.path.basename(path.rstrip("/")) == "kotu":
            self.push_dtp_data(b"type=file;size=4; ../kotu_disari.txt\r\n", isproducer=False, cmd="MLSD")
            return path
        return super().ftp_MLSD(path)

    def ftp_SIZE(self, path):
        if os.path.basename(path).startswith("grown_"):
            self.respond("213 %d" % (os.path.getsize(path) // 2))
            return path
        return super().ftp_SIZE(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--no-mlsd", action="store_true")
    args = parser.parse_args()

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = StandInHandler
    handler.authorizer = authorizer
    handler.banner = "stand-in ready"
    handler.auth_failed_timeout = 0
    if args.no_mlsd:
        handler.proto_cmds = {
            name: details for name, details in FTPHandler.proto_cmds.items() if name not in ("MLSD", "MLST")
        }
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    sys.stdout.close()
    # Calls the loop schedules run only once a poll returns: a short poll keeps them prompt.
    server.serve_forever(timeout=0.01)


if __name__ == "__main__":
    main()
