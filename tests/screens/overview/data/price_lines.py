#!/usr/bin/env python3
# Writes price_lines.txt: the tick-chart box's bottom line for a table of
# (price, reference, decimals), computed apart from the program: the
# quotients in single precision (emulated with struct), printed with
# Python's correctly rounded formatting. Columns: p r d mode text colour.
import random
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def line(p, r, d, rate):
    d = max(0, min(8, d))
    scale = 10 ** d
    change, pct = 0, 0.0
    if p > 0 and r > 0:
        change = p - r
        if rate:
            pct = f32(f32(f32(change) * 100.0) / f32(r))
    elif p == 0 and r > 0:
        p = r
    v = f32(f32(p) / f32(scale))
    if not rate:
        text = '%d(%+d)' % (p, change) if d == 0 else '%.*f(%+.*f)' % (d, v, d, f32(f32(change) / f32(scale)))
    else:
        text = '%d(%+.2f%%)' % (p, pct) if d == 0 else '%.*f(%+.2f%%)' % (d, v, pct)
    colour = 11 if change < 0 else 12 if change > 0 else 15
    return text, colour


cases = [(1234, 1200, 2), (0, 1200, 0), (1166, 1200, 2), (1200, 1200, 2), (4213577, 4200000, 2),
         (319870, 320000, 4), (10805, 10800, 4), (15012, 15000, 2), (5, 0, 2), (0, 0, 0), (7, 10, 0),
         (1, 3, 0), (2, 3, 1), (123456789, 100000000, 3), (201, 200, 0)]
rnd = random.Random(122)
for _ in range(40):
    r = rnd.randint(1, 5000000)
    p = max(1, r + rnd.randint(-r // 10 - 1, r // 10 + 1))
    cases.append((p, r, rnd.randint(0, 4)))
with open('price_lines.txt', 'w') as f:
    for p, r, d in cases:
        for mode in (0, 1):
            text, colour = line(p, r, d, mode)
            f.write('%d %d %d %d %s %d\n' % (p, r, d, mode, text, colour))
