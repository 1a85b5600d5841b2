#!/usr/bin/python3
"""HTTP peer on 127.0.0.1 that demands Digest or NTLMv2 authentication.

Usage: auth_peer.py digest|ntlm USER PASSWORD
Prints its port, then one JSON line per request it answered:
{"connection": n, "path": ..., "authorization": ..., "cookie": ..., "status": n}.
NTLM authenticates the connection: later requests on it need no header.
"""
import base64
import hashlib
import hmac
import json
import os
import socket
import struct
import sys
import threading

REALM = "Tarnwick Test"


def md4(data):
    """MD4 (RFC 1320); hashlib may not offer it."""
    def f(x, y, z): return (x & y) | (~x & z)
    def g(x, y, z): return (x & y) | (x & z) | (y & z)
    def h(x, y, z): return x ^ y ^ z
    def rotl(v, s): v &= 0xFFFFFFFF; return ((v << s) | (v >> (32 - s))) & 0xFFFFFFFF
    message = bytearray(data)
    length = (8 * len(data)) & 0xFFFFFFFFFFFFFFFF
    message.append(0x80)
    while len(message) % 64 != 56:
        message.append(0)
    message += struct.pack("<Q", length)
    a, b, c, d = 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476
    for chunk in range(0, len(message), 64):
        x = struct.unpack("<16I", message[chunk:chunk + 64])
        aa, bb, cc, dd = a, b, c, d
        for i in range(16):
            k = i
            s = (3, 7, 11, 19)[i % 4]
            if i % 4 == 0: a = rotl(a + f(b, c, d) + x[k], s)
            elif i % 4 == 1: d = rotl(d + f(a, b, c) + x[k], s)
            elif i % 4 == 2: c = rotl(c + f(d, a, b) + x[k], s)
            else: b = rotl(b + f(c, d, a) + x[k], s)
        for i in range(16):
            k = (i % 4) * 4 + i // 4
            s = (3, 5, 9, 13)[i % 4]
            if i % 4 == 0: a = rotl(a + g(b, c, d) + x[k] + 0x5A827999, s)
            elif i % 4 == 1: d = rotl(d + g(a, b, c) + x[k] + 0x5A827999, s)
            elif i % 4 == 2: c = rotl(c + g(d, a, b) + x[k] + 0x5A827999, s)
            else: b = rotl(b + g(c, d, a) + x[k] + 0x5A827999, s)
        order = (0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15)
        for i in range(16):
            k = order[i]
            s = (3, 9, 11, 15)[i % 4]
            if i % 4 == 0: a = rotl(a + h(b, c, d) + x[k] + 0x6ED9EBA1, s)
            elif i % 4 == 1: d = rotl(d + h(a, b, c) + x[k] + 0x6ED9EBA1, s)
            elif i % 4 == 2: c = rotl(c + h(d, a, b) + x[k] + 0x6ED9EBA1, s)
            else: b = rotl(b + h(c, d, a) + x[k] + 0x6ED9EBA1, s)
        a, b, c, d = [(v + w) & 0xFFFFFFFF for v, w in ((a, aa), (b, bb), (c, cc), (d, dd))]
    return struct.pack("<4I", a, b, c, d)


def ntlm_challenge_message(challenge):
    target = "TARNWICK".encode("utf-16-le")
    info = struct.pack("<HH", 2, len(target)) + target + struct.pack("<HH", 0, 0)
    flags = 0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000 | 0x00080000 | 0x00800000
    offset = 48
    header = b"NTLMSSP\0" + struct.pack("<I", 2)
    header += struct.pack("<HHI", len(target), len(target), offset)
    header += struct.pack("<I", flags) + challenge + b"\0" * 8
    header += struct.pack("<HHI", len(info), len(info), offset + len(target))
    return header + target + info


def field(message, at):
    length, _, offset = struct.unpack("<HHI", message[at:at + 8])
    return message[offset:offset + length]


def ntlm_authenticate_ok(message, challenge, user, password):
    if not message.startswith(b"NTLMSSP\0") or struct.unpack("<I", message[8:12])[0] != 3:
        return False
    nt_response = field(message, 20)
    domain = field(message, 28).decode("utf-16-le")
    sent_user = field(message, 36).decode("utf-16-le")
    if sent_user.lower() != user.lower() or len(nt_response) < 32:
        return False
    key = hmac.new(md4(password.encode("utf-16-le")),
                   (sent_user.upper() + domain).encode("utf-16-le"), hashlib.md5).digest()
    proof, blob = nt_response[:16], nt_response[16:]
    return hmac.compare_digest(hmac.new(key, challenge + blob, hashlib.md5).digest(), proof)


def digest_ok(value, method, user, password, nonce):
    params = {}
    for part in value[len("Digest "):].split(","):
        name, _, v = part.strip().partition("=")
        params[name] = v.strip('"')
    if params.get("username") != user or params.get("nonce") != nonce:
        return False
    ha1 = hashlib.md5(f"{user}:{REALM}:{password}".encode()).hexdigest()
    ha2 = hashlib.md5(f"{method}:{params.get('uri')}".encode()).hexdigest()
    expected = hashlib.md5(
        f"{ha1}:{nonce}:{params.get('nc')}:{params.get('cnonce')}:{params.get('qop')}:{ha2}".encode()).hexdigest()
    return hmac.compare_digest(expected, params.get("response", ""))


class Connection:
    def __init__(self, sock, number, mode, user, password, lock):
        self.sock, self.number, self.mode = sock, number, mode
        self.user, self.password, self.lock = user, password, lock
        self.buffer = b""
        self.authenticated = False
        self.challenge = os.urandom(8)
        self.nonce = base64.b64encode(os.urandom(12)).decode()

    def read_request(self):
        while b"\r\n\r\n" not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                return None
            self.buffer += data
        head, _, rest = self.buffer.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(rest) < length:
            data = self.sock.recv(65536)
            if not data:
                return None
            rest += data
        self.buffer = rest[length:]
        method, path, _ = lines[0].split(" ", 2)
        return method, path, headers

    def answer(self, status, reason, headers=(), body=b""):
        text = f"HTTP/1.1 {status} {reason}\r\n"
        for line in headers:
            text += line + "\r\n"
        text += f"Content-Length: {len(body)}\r\n\r\n"
        self.sock.sendall(text.encode() + body)

    def decide(self, method, headers):
        authorization = headers.get("authorization", "")
        if self.mode == "ntlm":
            if self.authenticated:
                return 200, ()
            scheme, _, token = authorization.partition(" ")
            if scheme in ("NTLM", "Negotiate") and token:
                message = base64.b64decode(token)
                kind = struct.unpack("<I", message[8:12])[0] if len(message) >= 12 else 0
                if kind == 1:
                    return 401, ("WWW-Authenticate: NTLM " +
                                 base64.b64encode(ntlm_challenge_message(self.challenge)).decode(),)
                if kind == 3 and ntlm_authenticate_ok(message, self.challenge, self.user, self.password):
                    self.authenticated = True
                    return 200, ()
            return 401, ("WWW-Authenticate: Negotiate", "WWW-Authenticate: NTLM")
        if authorization.startswith("Digest ") and digest_ok(
                authorization, method, self.user, self.password, self.nonce):
            return 200, ()
        return 401, (f'WWW-Authenticate: Digest realm="{REALM}", nonce="{self.nonce}", '
                     'qop="auth", algorithm=MD5',)

    def serve(self):
        try:
            while True:
                request = self.read_request()
                if request is None:
                    return
                method, path, headers = request
                status, extra = self.decide(method, headers)
                with self.lock:
                    print(json.dumps({"connection": self.number, "path": path,
                                      "authorization": headers.get("authorization", ""),
                                      "cookie": headers.get("cookie", ""), "status": status}), flush=True)
                body = b"welcome" if status == 200 else b"denied"
                self.answer(status, "OK" if status == 200 else "Unauthorized", extra, body)
        except OSError:
            pass
        finally:
            self.sock.close()


def main():
    mode, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    lock = threading.Lock()
    number = 0
    while True:
        sock, _ = listener.accept()
        number += 1
        worker = Connection(sock, number, mode, user, password, lock)
        threading.Thread(target=worker.serve, daemon=True).start()


if __name__ == "__main__":
    main()
