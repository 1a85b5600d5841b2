"""MD4 (RFC 1320) in pure Python: the NT password hash needs it and
OpenSSL 3 builds of hashlib no longer offer it."""

import struct


def _rotl(value, shift):
    value &= 0xFFFFFFFF
    return ((value << shift) | (value >> (32 - shift))) & 0xFFFFFFFF


def _f(x, y, z):
    return (x & y) | (~x & z)


def _g(x, y, z):
    return (x & y) | (x & z) | (y & z)


def _h(x, y, z):
    return x ^ y ^ z


def md4(data: bytes) -> bytes:
    """Return the 16-byte MD4 digest of data."""
    length_bits = (8 * len(data)) & 0xFFFFFFFFFFFFFFFF
    message = data + b"\x80"
    message += b"\x00" * ((56 - len(message) % 64) % 64)
    message += struct.pack("<Q", length_bits)
    a, b, c, d = 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476
    for offset in range(0, len(message), 64):
        x = struct.unpack("<16I", message[offset:offset + 64])
        aa, bb, cc, dd = a, b, c, d
        for i in (0, 4, 8, 12):
            a = _rotl(a + _f(b, c, d) + x[i], 3)
            d = _rotl(d + _f(a, b, c) + x[i + 1], 7)
            c = _rotl(c + _f(d, a, b) + x[i + 2], 11)
            b = _rotl(b + _f(c, d, a) + x[i + 3], 19)
        for i in (0, 1, 2, 3):
            a = _rotl(a + _g(b, c, d) + x[i] + 0x5A827999, 3)
            d = _rotl(d + _g(a, b, c) + x[i + 4] + 0x5A827999, 5)
            c = _rotl(c + _g(d, a, b) + x[i + 8] + 0x5A827999, 9)
            b = _rotl(b + _g(c, d, a) + x[i + 12] + 0x5A827999, 13)
        for i in (0, 2, 1, 3):
            a = _rotl(a + _h(b, c, d) + x[i] + 0x6ED9EBA1, 3)
            d = _rotl(d + _h(a, b, c) + x[i + 8] + 0x6ED9EBA1, 9)
            c = _rotl(c + _h(d, a, b) + x[i + 4] + 0x6ED9EBA1, 11)
            b = _rotl(b + _h(c, d, a) + x[i + 12] + 0x6ED9EBA1, 15)
        a = (a + aa) & 0xFFFFFFFF
        b = (b + bb) & 0xFFFFFFFF
        c = (c + cc) & 0xFFFFFFFF
        d = (d + dd) & 0xFFFFFFFF
    return struct.pack("<4I", a, b, c, d)
