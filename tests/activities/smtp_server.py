#!/usr/bin/python3
# A real SMTP server on 127.0.0.1 for the mail tests (aiosmtpd). Each message
# it takes is written as JSON to the output folder: the envelope, the raw
# message and Python's own reading of its MIME parts, so the test checks our
# client against an independent parser.
#
# usage: smtp_server.py CERT KEY OUTDIR MODE   (MODE: starttls | implicit | open)
# Prints "READY <port>" once it listens; stops when its standard input closes.
import base64
import email
import json
import os
import socket
import ssl
import sys
from email import policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cert, key, outdir, mode = sys.argv[1:5]
ACCOUNT = b"ann"
PASSWORD = "s3cret p\u00e4ss".encode()


class Handler:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        msg = email.message_from_bytes(envelope.content, policy=policy.default)
        text, attachments = None, []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_filename() is not None:
                attachments.append({"filename": part.get_filename(),
                                    "data": base64.b64encode(part.get_payload(decode=True)).decode()})
            elif text is None:
                text = part.get_content().replace("\r\n", "\n")
        out = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"] or ""),
            "cc": str(msg["cc"] or ""),
            "raw": envelope.original_content.decode("utf-8", "replace"),
            "text": text,
            "attachments": attachments,
            "defects": [str(d) for p in msg.walk() for d in p.defects],
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "authenticated": bool(session.authenticated),
        }
        path = os.path.join(outdir, "msg-%d.json" % Handler.count)
        with open(path + ".tmp", "w") as f:
            json.dump(out, f)
        os.rename(path + ".tmp", path)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == ACCOUNT and auth_data.password == PASSWORD
    return AuthResult(success=ok, handled=False)  # handled=True would leave the client without an answer


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
tls.load_cert_chain(cert, key)
for attempt in range(5):
    port = free_port()
    if mode == "implicit":
        # aiosmtpd counts only STARTTLS as encryption for AUTH; this one is TLS from the start.
        ctl = Controller(Handler(), hostname="127.0.0.1", port=port, ssl_context=tls,
                         authenticator=authenticator, auth_required=True, auth_require_tls=False)
    elif mode == "open":
        ctl = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=tls)
    else:
        ctl = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=tls, require_starttls=True,
                         authenticator=authenticator, auth_required=True, auth_require_tls=True)
    try:
        ctl.start()
        break
    except Exception:  # the port was taken meanwhile: try another
        continue
else:
    sys.exit("no free port")
print("READY %d" % port, flush=True)
sys.stdin.read()
ctl.stop()
