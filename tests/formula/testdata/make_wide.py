#!/usr/bin/env python3
# Writes WIDE.FMA: a one-formula group whose records are each a few bytes
# longer than the reader's (as a later writer might), to check that the
# reader keeps the first bytes of every record.
import struct, zlib, os

S0, S1, S2, S3, S4 = 300, 140, 20, 12, 170
group = b"WIDE".ljust(S0, b"\0")
head = bytearray(S1)
head[0:1] = b"F"
head[67], head[68] = 3, 1
head[72:136] = struct.pack("<8d", 1, 2, 3, 4, 5, 6, 7, 8)
comments = struct.pack("<H", 2) + struct.pack("<H", 4) + b"wide" + struct.pack("<H", 0)
node0 = (b"\0" + struct.pack("<d", 1.5)).ljust(S3, b"\xee")
node1 = bytes([2, 0, 0, 0, 0, 0, 0, 0, 0]).ljust(S3, b"\xee")
ref = bytearray(163)
ref[0:3] = b"stk"
ref[33:34] = b"c"
ref[161], ref[162] = 30, 9
ref = bytes(ref).ljust(S4, b"\xee")
entries = [(0, S0, 1), (1, S1, 1), (2, S2, 1), (3, S3, 0), (4, S4, 0), (5, 1, len(comments))]
layout_len = 7 + 6 * len(entries)
plain_a = group + bytes(head) + comments
pa = zlib.compress(plain_a, 9)
block_plain = node0 + node1 + ref
pb = zlib.compress(block_plain, 9)
index_pos = layout_len + 8 + len(pa)
block_pos = index_pos + S2
index = struct.pack("<IIIHH", block_pos, len(pb), len(block_plain), 2, 1).ljust(S2, b"\xee")
body = struct.pack("<II", len(pa), len(plain_a)) + pa + index + pb
total = layout_len + len(body)
out = struct.pack("<IhB", total, 3, len(entries)) + b"".join(struct.pack("<HHH", *e) for e in entries) + body
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "WIDE.FMA"), "wb").write(out)
