#!/usr/bin/env python3
"""The real program sending a reminder's e-mail, under Xvfb with a home of its own:

  mail_reminder   a one-time e-mail task due at the next minute (the clock faked), sent without
                  asking to an SMTP server on loopback (aiosmtpd): the program at rest has no
                  network library loaded; the reminder's mail arrives, sent through the network
                  module beside the program, which is loaded from then on

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402

PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mail", "peers", "smtp_peer.py")
DUE = datetime.datetime(2025, 1, 15, 10, 0)


def start_peer(folder):
    """aiosmtpd on a free port of 127.0.0.1, writing each message it accepts into `folder`;
    it ends when its standard input closes. The Debian package's Python has aiosmtpd."""
    peer = subprocess.Popen(["/usr/bin/python3", PEER, "--out", folder], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)
    line = peer.stdout.readline().split()
    assert line[:1] == ["READY"], "the SMTP peer did not start: %r" % line
    return peer, int(line[1])


def mapped_files(process):
    with open("/proc/%d/maps" % process.pid) as maps:
        return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}


def loads_network(process):
    return any(name.startswith("libQt6Network") or name == "quillaby-network.so" for name in mapped_files(process))


def mail_reminder():
    messages = tempfile.mkdtemp(dir=program.SCRATCH)
    peer, port = start_peer(messages)
    try:
        program.make_database()
        program.add_one_time_task(DUE, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0), AcionType=3,
                                  EmailAskBeforeAction=0, EmailDefaultSettings=0, EmailSMTPServer="127.0.0.1",
                                  EmailPort=port, EmailSender="quillaby@example.org",
                                  EmailRecipient="gardener@example.org", EmailSubject="Water the plants",
                                  EmailMessage="The ferns first.", EmailAuthentication=0, EmailFormat=0,
                                  EmailPriority=0)
        # The clock stands before the minute until the program runs, however long its start takes.
        clock = program.Clock(datetime.datetime(2025, 1, 15, 9, 59, 50))
        process = program.start(clock_file=clock.file)
        program.wait_until(lambda: program.main_windows(process), 30, "the main window")
        assert not loads_network(process), "the program at rest loads no network library"
        clock.run()
        sent = os.path.join(messages, "1.json")
        program.wait_until(lambda: os.path.exists(sent), 60, "the reminder's mail at the server")
        with open(sent) as f:
            record = json.load(f)
        assert record["rcpt_tos"] == ["gardener@example.org"], record["rcpt_tos"]
        assert record["parsed"]["headers"]["Subject"] == "Water the plants", record["parsed"]["headers"]
        assert "quillaby-network.so" in mapped_files(process), "sent through the module beside the program"
        assert program.stop(process) == 0
    finally:
        peer.stdin.close()
        peer.wait()


if __name__ == "__main__":
    program.main(globals())
