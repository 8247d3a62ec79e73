#!/usr/bin/env python3
"""Writes the indicator fixtures: 300 daily OHLCV bars with flat stretches,
equal highs and lows, gaps and high volumes (ohlcv300.csv), and a variant
without outside bars whose up and down moves are equal (ohlcv300_dmi.csv).
Deterministic: the same files on every run."""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tests", "chart", "indicators", "data")
FIRST_DAY = 19000  # day number of bar 0; a bar is stamped day x 86400 + 43200


class Lcg:
    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) % (1 << 31)
        return self.s / float(1 << 31)


def bars(tie_free):
    r = Lcg(20240517)
    close = 100.0
    out = []
    for i in range(300):
        u = r.next()
        if 40 <= i < 48 or 200 <= i < 206:
            # a flat stretch: no trade moves the price
            o = h = l = c = close
            v = 0 if i in (42, 203) else 1000 + int(r.next() * 500)
        else:
            gap = 0.0
            if i in (60, 120, 250):
                gap = 8.0 if i != 120 else -9.0
            o = round(close + gap + (u - 0.5) * 2.0, 2)
            c = round(max(o + (r.next() - 0.48) * 4.0, 1.0), 2)
            h = round(max(o, c) + r.next() * 1.5, 2)
            l = round(max(min(o, c) - r.next() * 1.5, 0.5), 2)
            v = int(20000 + r.next() * 9000000)
            if i % 37 == 5 and out:
                h = out[-1][2]  # equal highs
            if i % 41 == 7 and out:
                l = out[-1][3]  # equal lows
            if i in (150, 275):
                # an outside bar whose up and down moves are equal
                h, l = round(out[-1][2] + 1.0, 2), round(out[-1][3] - 1.0, 2)
                o, c = min(max(o, l), h), min(max(c, l), h)
            h = max(h, o, c)
            l = min(l, o, c)
            close = c
        if tie_free and out:
            ph, pl = out[-1][2], out[-1][3]
            if h - ph == pl - l and h - ph > 0:
                h = round(h + 0.01, 2)
        out.append((FIRST_DAY + i, o, h, l, c, v))
    return out


def write(name, rows):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("day,open,high,low,close,volume\n")
        for d, o, h, l, c, v in rows:
            f.write("%d,%.2f,%.2f,%.2f,%.2f,%d\n" % (d, o, h, l, c, v))


os.makedirs(OUT, exist_ok=True)
write("ohlcv300.csv", bars(False))
write("ohlcv300_dmi.csv", bars(True))
