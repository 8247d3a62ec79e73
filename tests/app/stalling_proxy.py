#!/usr/bin/env python3
"""A proxy between the program and the test quote server on loopback that
stalls: it relays the UDP login port and the TCP session port of PROXY to
SERVER, and once a TCP session has lasted STALL seconds it stops passing
the server's bytes to the program, the connection left open. That happens
once: the sessions after it pass whole. It logs each step on its output and
ends by itself after LIMIT seconds."""
import select
import socket
import sys
import time

UDP_PORT, TCP_PORT = 8600, 8680


def log(text):
    print(text, flush=True)


def main():
    proxy, server, stall, limit = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind((proxy, UDP_PORT))
    upstream = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    upstream.bind((proxy, 0))
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((proxy, TCP_PORT))
    listener.listen(4)
    log("listening on %s" % proxy)
    program_udp = None
    sessions = []  # [program socket, server socket, number, opened at, stalled]
    count = 0
    stalled = None  # the number of the session stalled
    end = time.time() + limit
    while time.time() < end:
        sockets = [udp, upstream, listener] + [s for p in sessions for s in p[:2]]
        ready, _, _ = select.select(sockets, [], [], 0.5)
        for s in ready:
            if s is udp:
                data, program_udp = udp.recvfrom(65536)
                upstream.sendto(data, (server, UDP_PORT))
            elif s is upstream:
                data, _ = upstream.recvfrom(65536)
                if program_udp:
                    udp.sendto(data, program_udp)
            elif s is listener:
                program, _ = listener.accept()
                count += 1
                sessions.append([program, socket.create_connection((server, TCP_PORT)), count, time.time(), False])
                log("session %d opened" % count)
            else:
                pair = next(p for p in sessions if s is p[0] or s is p[1])
                try:
                    data = s.recv(65536)
                except OSError:
                    data = b""
                if not data:
                    log("session %d closed by the %s" % (pair[2], "program" if s is pair[0] else "server"))
                    pair[0].close()
                    pair[1].close()
                    sessions.remove(pair)
                    continue
                if s is pair[0]:
                    pair[1].sendall(data)
                elif pair[4] or (stalled is None and time.time() - pair[3] >= stall):
                    if not pair[4]:
                        pair[4] = True
                        stalled = pair[2]
                        log("session %d stalled" % stalled)
                else:
                    pair[0].sendall(data)
    log("proxy ends")


if __name__ == "__main__":
    main()
