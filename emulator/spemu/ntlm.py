"""NTLM server side ([MS-NLMP]): the CHALLENGE message and verification
of NTLMv2 responses.  NTLMv1 responses are refused."""

import hashlib
import hmac
import os
import struct
import time

from .md4 import md4

SIGNATURE = b"NTLMSSP\x00"
NEGOTIATE_UNICODE = 0x00000001
NEGOTIATE_OEM = 0x00000002
REQUEST_TARGET = 0x00000004
NEGOTIATE_SIGN = 0x00000010
NEGOTIATE_SEAL = 0x00000020
NEGOTIATE_NTLM = 0x00000200
NEGOTIATE_ALWAYS_SIGN = 0x00008000
TARGET_TYPE_DOMAIN = 0x00010000
NEGOTIATE_EXTENDED_SESSIONSECURITY = 0x00080000
NEGOTIATE_TARGET_INFO = 0x00800000
NEGOTIATE_VERSION = 0x02000000
NEGOTIATE_128 = 0x20000000
NEGOTIATE_KEY_EXCH = 0x40000000
NEGOTIATE_56 = 0x80000000

# Flags the server accepts when the client asks for them.
_ECHOED = (NEGOTIATE_SIGN | NEGOTIATE_SEAL | NEGOTIATE_ALWAYS_SIGN |
           NEGOTIATE_EXTENDED_SESSIONSECURITY | NEGOTIATE_VERSION |
           NEGOTIATE_128 | NEGOTIATE_KEY_EXCH | NEGOTIATE_56)


class NtlmError(ValueError):
    """A message that is not a well-formed NTLM message of the expected
    type."""


def message_type(token):
    if len(token) < 12 or token[:8] != SIGNATURE:
        raise NtlmError("not an NTLM message")
    return struct.unpack("<I", token[8:12])[0]


def parse_negotiate(token):
    if message_type(token) != 1 or len(token) < 16:
        raise NtlmError("expected NEGOTIATE_MESSAGE")
    return struct.unpack("<I", token[12:16])[0]


def _av_pair(kind, value):
    return struct.pack("<HH", kind, len(value)) + value


def _filetime_now():
    return int((time.time() + 11644473600) * 10_000_000)


def make_challenge(client_flags, domain, computer):
    """Return (CHALLENGE_MESSAGE bytes, 8-byte server challenge)."""
    challenge = os.urandom(8)
    flags = (NEGOTIATE_UNICODE | REQUEST_TARGET | NEGOTIATE_NTLM |
             TARGET_TYPE_DOMAIN | NEGOTIATE_TARGET_INFO |
             (client_flags & _ECHOED))
    target = domain.upper().encode("utf-16-le")
    info = (_av_pair(2, domain.upper().encode("utf-16-le")) +
            _av_pair(1, computer.upper().encode("utf-16-le")) +
            _av_pair(4, domain.lower().encode("utf-16-le")) +
            _av_pair(3, computer.lower().encode("utf-16-le")) +
            _av_pair(7, struct.pack("<Q", _filetime_now())) +
            _av_pair(0, b""))
    header_length = 56
    target_offset = header_length
    info_offset = target_offset + len(target)
    message = (SIGNATURE + struct.pack("<I", 2) +
               struct.pack("<HHI", len(target), len(target), target_offset) +
               struct.pack("<I", flags) + challenge + b"\x00" * 8 +
               struct.pack("<HHI", len(info), len(info), info_offset) +
               bytes([10, 0]) + struct.pack("<H", 19041) + b"\x00\x00\x00\x0f")
    assert len(message) == header_length
    return message + target + info, challenge


class Authenticate:
    """The fields of an AUTHENTICATE_MESSAGE that verification needs."""

    def __init__(self, user, domain, workstation, nt_response, lm_response,
                 flags):
        self.user = user
        self.domain = domain
        self.workstation = workstation
        self.nt_response = nt_response
        self.lm_response = lm_response
        self.flags = flags


def _field(token, offset):
    length, _, start = struct.unpack("<HHI", token[offset:offset + 8])
    if start + length > len(token):
        raise NtlmError("field outside the message")
    return token[start:start + length]


def parse_authenticate(token):
    if message_type(token) != 3 or len(token) < 64:
        raise NtlmError("expected AUTHENTICATE_MESSAGE")
    flags = struct.unpack("<I", token[60:64])[0]
    encoding = "utf-16-le" if flags & NEGOTIATE_UNICODE else "latin-1"

    def text(offset):
        return _field(token, offset).decode(encoding, errors="replace")

    return Authenticate(user=text(36), domain=text(28), workstation=text(44),
                        nt_response=_field(token, 20),
                        lm_response=_field(token, 12), flags=flags)


def nt_hash(password):
    return md4(password.encode("utf-16-le"))


def ntowf_v2(password, user, domain):
    return hmac.new(nt_hash(password),
                    (user.upper() + domain).encode("utf-16-le"),
                    hashlib.md5).digest()


def verify_v2(message, password, server_challenge):
    """True when the NTLMv2 response proves knowledge of the password."""
    response = message.nt_response
    if len(response) <= 24:
        return False
    proof, blob = response[:16], response[16:]
    key = ntowf_v2(password, message.user, message.domain)
    expected = hmac.new(key, server_challenge + blob, hashlib.md5).digest()
    return hmac.compare_digest(proof, expected)


def client_negotiate():
    """A NEGOTIATE_MESSAGE, for tests acting as the client."""
    flags = (NEGOTIATE_UNICODE | REQUEST_TARGET | NEGOTIATE_NTLM |
             NEGOTIATE_ALWAYS_SIGN | NEGOTIATE_EXTENDED_SESSIONSECURITY |
             NEGOTIATE_128 | NEGOTIATE_56)
    return SIGNATURE + struct.pack("<II", 1, flags) + b"\x00" * 16


def client_authenticate(challenge_message, user, domain, password,
                        workstation="CLIENT"):
    """An AUTHENTICATE_MESSAGE with an NTLMv2 response (tests only)."""
    if message_type(challenge_message) != 2:
        raise NtlmError("expected CHALLENGE_MESSAGE")
    server_challenge = challenge_message[24:32]
    info = _field(challenge_message, 40)
    client_challenge = os.urandom(8)
    blob = (b"\x01\x01\x00\x00\x00\x00\x00\x00" +
            struct.pack("<Q", _filetime_now()) + client_challenge +
            b"\x00\x00\x00\x00" + info + b"\x00\x00\x00\x00")
    key = ntowf_v2(password, user, domain)
    proof = hmac.new(key, server_challenge + blob, hashlib.md5).digest()
    nt_response = proof + blob
    lm_response = hmac.new(key, server_challenge + client_challenge,
                           hashlib.md5).digest() + client_challenge
    payload = [lm_response, nt_response, domain.encode("utf-16-le"),
               user.encode("utf-16-le"), workstation.encode("utf-16-le"),
               b""]
    offset = 64
    fields = []
    for item in payload:
        fields.append(struct.pack("<HHI", len(item), len(item), offset))
        offset += len(item)
    flags = NEGOTIATE_UNICODE | NEGOTIATE_NTLM | \
        NEGOTIATE_EXTENDED_SESSIONSECURITY
    # Field order on the wire: LM, NT, domain, user, workstation, key.
    header = (SIGNATURE + struct.pack("<I", 3) + b"".join(fields) +
              struct.pack("<I", flags))
    return header + b"".join(payload)
