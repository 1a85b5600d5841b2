#!/usr/bin/python3
"""HTTPS peer on 127.0.0.1 with a given certificate.

Usage: tls_peer.py CERT KEY [REDIRECT_URL]
Prints its port; answers every request with 200 "secure", or with a 302 to
REDIRECT_URL when one is given.
"""
import socket
import ssl
import sys
import threading


def serve(connection, redirect):
    try:
        buffer = b""
        while True:
            while b"\r\n\r\n" not in buffer:
                data = connection.recv(65536)
                if not data:
                    return
                buffer += data
            _, _, buffer = buffer.partition(b"\r\n\r\n")
            if redirect:
                answer = f"HTTP/1.1 302 Found\r\nLocation: {redirect}\r\nContent-Length: 0\r\n\r\n"
            else:
                answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecure"
            connection.sendall(answer.encode())
    except (OSError, ssl.SSLError):
        pass
    finally:
        connection.close()


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    redirect = sys.argv[3] if len(sys.argv) > 3 else ""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    while True:
        sock, _ = listener.accept()
        try:
            tls = context.wrap_socket(sock, server_side=True)
        except (OSError, ssl.SSLError):
            sock.close()
            continue
        threading.Thread(target=serve, args=(tls, redirect), daemon=True).start()


if __name__ == "__main__":
    main()
