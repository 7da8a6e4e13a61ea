"""An SMTP server for the mail client's tests, on 127.0.0.1 only (aiosmtpd).

Prints "READY <port>" once it listens. Every accepted message is written to the output folder
as <n>.json: the envelope, the login used, the raw message, and what Python's email package
reads from it (decoded headers, parts, charsets). Every command the server receives is added to
commands.jsonl with whether the connection was encrypted then. Ends when its standard input
closes.
"""
import argparse
import asyncio
import base64
import email
import email.header
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def decoded_header(message, name):
    value = message.get(name)
    if value is None:
        return None
    return str(email.header.make_header(email.header.decode_header(value)))


def describe(raw):
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    parts = []
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        charset = part.get_content_charset()
        parts.append({
            "content_type": part.get_content_type(),
            "charset": charset,
            "transfer_encoding": part.get("Content-Transfer-Encoding"),
            "filename": part.get_filename(),
            "content_id": part.get("Content-ID"),
            "payload_base64": base64.b64encode(payload).decode(),
            "text": payload.decode(charset or "latin-1", "replace") if part.get_content_maintype() == "text" else None,
        })
    return {
        "defects": [str(d) for d in message.defects],
        "content_type": message.get_content_type(),
        "headers": {k: decoded_header(message, k) for k in message.keys()},
        "parts": parts,
    }


class LoggingSMTP(SMTP):
    """Writes each command it handles, with the connection's encryption, before handling it."""

    def __init__(self, handler, log_path, **kwargs):
        super().__init__(handler, **kwargs)
        for name, method in list(self._smtp_methods.items()):
            self._smtp_methods[name] = self._logged(name, method)
        self.log_path = log_path

    def _logged(self, name, method):
        async def logged(arg):
            encrypted = self._tls_protocol is not None or self.transport.get_extra_info("ssl_object") is not None
            with open(self.log_path, "a") as f:
                f.write(json.dumps({"command": name, "tls": encrypted}) + "\n")
            return await method(arg)
        return logged


class LoggingController(Controller):
    def __init__(self, handler, log_path, **kwargs):
        self.log_path = log_path
        super().__init__(handler, **kwargs)

    def factory(self):
        return LoggingSMTP(self.handler, self.log_path, **self.SMTP_kwargs)


class Recorder:
    def __init__(self, folder, refuse_rcpt, refuse_data, hide_auth):
        self.folder, self.count = folder, 0
        self.refuse_rcpt, self.refuse_data, self.hide_auth = refuse_rcpt, refuse_data, hide_auth

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.hide_auth:
            responses = [r for r in responses if not r.startswith("250-AUTH")]
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse_rcpt:
            return "550 5.1.1 Recipient refused by the test peer"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse_data:
            return "554 5.6.0 Message refused by the test peer"
        self.count += 1
        auth = session.auth_data
        login = auth.login.decode() if getattr(auth, "login", None) is not None else None
        record = {
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login,
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "raw_base64": base64.b64encode(envelope.original_content).decode(),
            "parsed": describe(envelope.original_content),
        }
        path = os.path.join(self.folder, f"{self.count}.json")
        with open(path + ".part", "w") as f:
            json.dump(record, f)
        os.rename(path + ".part", path)
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--refuse-rcpt", action="store_true")
    p.add_argument("--refuse-data", action="store_true")
    p.add_argument("--hide-auth", action="store_true")
    p.add_argument("--implicit-tls", action="store_true", help="TLS from the first byte (with --cert)")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (mechanism == "LOGIN" and auth_data.login.decode() == a.user
              and auth_data.password.decode() == a.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    kwargs = {}
    if a.user is not None:
        kwargs["authenticator"] = authenticator
    # Without encryption the server still offers its login, as a careless server would: the
    # client must be the one that refuses.
    kwargs["auth_require_tls"] = False
    if a.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)
        kwargs["ssl_context" if a.implicit_tls else "tls_context"] = context
        kwargs["auth_require_tls"] = not a.implicit_tls
    port = free_port()
    controller = LoggingController(Recorder(a.out, a.refuse_rcpt, a.refuse_data, a.hide_auth),
                                   os.path.join(a.out, "commands.jsonl"),
                                   hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(f"READY {port}", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
