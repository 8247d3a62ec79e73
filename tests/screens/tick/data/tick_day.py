#!/usr/bin/env python3
# Writes tick_day.txt: a morning of stock trades with their best bid and ask
# (seeded, irregular gaps, several trades in one second, a few one-sided
# books), and two independent checks of the tick chart's calculators:
#  - A: the volume-weighted average after each trade, once exactly (integer
#    sums, floor) and once by the single-precision recurrence
#    A' = (v*P + (V - v)*A) / V in numpy float32, truncated;
#  - N: the net of outer minus inner volume per minute, by pandas resampling
#    into minutes closed and labelled on the right (a trade at 09:00:01
#    belongs to 09:01, one at 09:01:00 too); trade 0 is never classified.
# A trade is outer when it is at or above the middle of its book; with only
# a bid it is outer, with only an ask inner, with neither it compares with
# the reference price.
# Run (Debian python3-pandas): /usr/bin/python3 tick_day.py > tick_day.txt
import random

import numpy as np
import pandas as pd

REFERENCE = 58000
random.seed(20261218)
rows = []
t = 9 * 3600
level = REFERENCE
while len(rows) < 300:
    t += random.choice([0, 0, 1, 2, 5, 11, 29, 60, 61, 97, 120])
    if t > 13 * 3600 + 30 * 60:
        break
    level += random.randint(-2, 2) * 50
    bid, ask = level, level + 50
    side = random.random()
    if side < 0.05:
        ask = 0          # only a bid: the price is the limit up
        price = bid
    elif side < 0.10:
        bid = 0          # only an ask
        price = ask
    else:
        price = random.choice([bid, ask, ask, bid + 25])
    rows.append((t, bid, ask, price, random.randint(1, 499)))

print(f"# R reference {REFERENCE}")
print(f"R {REFERENCE}")
print("# T time bid ask price volume (seconds of the day, prices in hundredths)")
for r in rows:
    print("T %d %d %d %d %d" % r)

print("# A trade exact-floor float32-truncated")
total_pv = 0
total_v = 0
f_volume = np.float32(0)
f_average = np.float32(0)
for i, (t, bid, ask, price, volume) in enumerate(rows):
    total_pv += price * volume
    total_v += volume
    exact = total_pv // total_v
    P = np.float32(price)
    v = np.float32(volume)
    f_volume = np.float32(f_volume + v)
    if i == 0:
        f_average = P
    else:
        f_average = np.float32(np.float32(np.float32(v * P) + np.float32(np.float32(f_volume - v) * f_average)) / f_volume)
    print(f"A {i} {exact} {int(f_average)}")


def outer(bid, ask, price):
    if bid and not ask:
        return True
    if ask and not bid:
        return False
    if not bid and not ask:
        return price >= REFERENCE
    return 2 * price >= bid + ask


df = pd.DataFrame(rows[1:], columns=["time", "bid", "ask", "price", "volume"])
df["net"] = [v if outer(b, a, p) else -v for b, a, p, v in zip(df.bid, df.ask, df.price, df.volume)]
df.index = pd.to_datetime(df["time"], unit="s")
print("# N minute-end net")
r = df["net"].resample("1min", closed="right", label="right")
s = r.sum()
n = r.count()
for ts in s.index:
    if n[ts] == 0:
        continue
    print(f"N {int(ts.value // 10**9)} {int(s[ts])}")
