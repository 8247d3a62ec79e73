#!/usr/bin/env python3
# Writes strip_bars.txt: a morning of futures ticks (seeded, irregular
# gaps, several ticks in one second) and their bars for the strip list's
# periods, made by pandas resampling on the epoch origin (the bar of a tick
# is floor(time / period)): open, high, low, close, volume summed.
# Run (Debian python3-pandas): /usr/bin/python3 strip_bars.py > strip_bars.txt
import random

import pandas as pd

random.seed(20261217)
rows = []
t = 8 * 3600 + 45 * 60
p = 230450
while len(rows) < 400:
    t += random.choice([0, 0, 1, 1, 2, 3, 7, 15, 31, 59, 61])
    p += random.randint(-3, 3) * 10
    rows.append((t, p, random.randint(1, 30)))
print("# T time price volume (seconds of the day, price in tenths)")
for t, p, v in rows:
    print(f"T {t} {p} {v}")
df = pd.DataFrame(rows, columns=["time", "price", "volume"])
df.index = pd.to_datetime(df["time"], unit="s")
print("# B period bar-start open high low close volume")
for period in (1, 5, 30, 60):
    r = df.resample(f"{period}s", origin="epoch", label="left", closed="left")
    o = r["price"].ohlc()
    v = r["volume"].sum()
    n = r["price"].count()
    for ts in o.index:
        if n[ts] == 0:
            continue
        start = int(ts.value // 10**9)
        b = [int(o.loc[ts, k]) for k in ("open", "high", "low", "close")]
        print(f"B {period} {start} {b[0]} {b[1]} {b[2]} {b[3]} {int(v[ts])}")
