# A throwaway SMTP server for the tests that send mail: Debian's aiosmtpd on
# a free port of 127.0.0.1, which it prints first. It takes a login of one
# user (rms / salasona) without TLS, as only a server on this machine may,
# and writes every mail it receives into the folder given: N.json with the
# envelope and what Python's own mail parser reads of the message, N.eml
# with the message as received, N-K.bin with the bytes of attachment K.
import email
import email.policy
import json
import os
import socket
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder = sys.argv[1]
lock = threading.Lock()
count = [0]


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"rms" and auth_data.password == b"salasona"
    # Not handled: the server itself answers a refusal with 535 5.7.8.
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        with lock:
            count[0] += 1
            n = count[0]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "authenticated": bool(session.authenticated),
            "headers": {k: str(v) for k, v in message.items()},
            "content_type": message.get_content_type(),
            "body": "",
            "attachments": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment" or part.get_filename():
                k = len(record["attachments"])
                path = os.path.join(folder, "%d-%d.bin" % (n, k))
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True) or b"")
                record["attachments"].append(
                    {"filename": part.get_filename() or "", "content_type": part.get_content_type(), "path": path})
            elif part.get_content_type() == "text/plain" and not record["body"]:
                record["body"] = part.get_content()
        with open(os.path.join(folder, "%d.eml" % n), "wb") as f:
            f.write(envelope.original_content)
        # The record last, under its final name, so that a reader never sees
        # half of it.
        tmp = os.path.join(folder, "%d.part" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(tmp, os.path.join(folder, "%d.json" % n))
        return "250 OK"


probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticator,
                        auth_require_tls=False, auth_required=False)
controller.start()
print(port, flush=True)
while True:
    time.sleep(3600)
