#!/usr/bin/env python3
# Writes the committed fixtures of the large-trader conversion tests with
# Python's own struct and zipfile: 20250102.TLD holds 20250102.TL_, a header
# of 60-byte records (A 55, B 60, C 2) and two records of one future (index
# 0x0101, route 0x5E, "TX"): the near month, then the all-months series.
# Bytes 55 to 59 of each record are 0xEE and never read.
import struct, zipfile

B = 60


def rec(month, idx, route, pc, name, vals):
    r = struct.pack('<BHBB', month, idx, route, pc) + name.ljust(10, b'\0') + struct.pack('<10i', *vals)
    return r.ljust(B, b'\xEE')


hdr = struct.pack('<HiiI', 0, 55, B, 2).ljust(B, b'\0')
data = hdr + rec(0, 0x0101, 0x5E, 0, b'TX', [11, 12, 13, 14, 1000, 21, 22, 23, 24, 25]) \
           + rec(255, 0x0101, 0x5E, 0, b'TX', [31, 32, 33, 34, 2000, 41, 42, 43, 44, 45])
with zipfile.ZipFile('20250102.TLD', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('20250102.TL_', data)
