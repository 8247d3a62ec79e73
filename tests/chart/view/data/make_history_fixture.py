#!/usr/bin/env python3
# Writes the hand-built history files of the day document's file tests
# into HIS/ beside this script (run once; the files are kept). Every file
# is a 4-byte header size (8), the record size, the record count, then the
# records, little-endian:
#   HIS/DAY/2/3/2330: 30 day records of 2330, the weekdays from Wednesday
#     1 February 2023: int16 day number, then 11 uint32: close, open, high,
#     low = 10000 + 10 k, 9995 + 10 k, 10020 + 10 k, 9980 + 10 k; volume
#     100 + k; amount 10 k; r10 = k, r11 = 2 k (k = 0 ... 29).
#   HIS/WEEK/2/3/2330: those days by week (Sunday to Saturday): int16 week
#     key (day + 4) / 7, first day, the day after the last, then close, open,
#     high, low, volume.
#   HIS/MONTH/2/3/2330: 24 months from February 2023: int16 month key
#     12 y + m - 1 - 23641, first and end day of the month's weekdays, close
#     2000 + 10 i, open 1995 + 10 i, high 2050 + 10 i, low 1950 + 10 i,
#     volume 1000 + i (i = 0 ... 23).
#   HIS/DAY/0630/TWO and TWO1: 3 float day records from Monday 6 March
#     2023: int16 day, 11 float32: close 12.5 + k, open 12, high 14, low 11,
#     volume 3000, 0, turnover 9000, then zeros.
#   HIS/DAY/future/94/0001/61: 1 day record of a contract on Tuesday 7
#     March 2023: close 103, open 101, high 104, low 100, volume 900, 0,
#     open interest 55, settlement 105, then zeros.
import datetime
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
epoch = datetime.date(1970, 1, 1)


def day(d):
    return (d - epoch).days


def write(path, size, records):
    full = os.path.join(here, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(struct.pack('<III', 8, size, len(records)))
        for r in records:
            assert len(r) == size
            f.write(r)


days = []
d = datetime.date(2023, 2, 1)
while len(days) < 30:
    if d.weekday() < 5:
        days.append(d)
    d += datetime.timedelta(days=1)
recs = []
for k, x in enumerate(days):
    v = [10000 + 10 * k, 9995 + 10 * k, 10020 + 10 * k, 9980 + 10 * k, 100 + k, 10 * k, 0, 0, 0, k, 2 * k]
    recs.append(struct.pack('<h11I', day(x), *v))
write('HIS/DAY/2/3/2330', 46, recs)

weeks = {}
for k, x in enumerate(days):
    weeks.setdefault((day(x) + 4) // 7, []).append(k)
recs = []
for w, ks in sorted(weeks.items()):
    first, last = ks[0], ks[-1]
    v = [10000 + 10 * last, 9995 + 10 * first, 10020 + 10 * last, 9980 + 10 * first, sum(100 + k for k in ks)]
    recs.append(struct.pack('<hhh5I', w, day(days[first]), day(days[last]) + 1, *v))
write('HIS/WEEK/2/3/2330', 26, recs)

recs = []
for i in range(24):
    y, m = 2023 + (1 + i) // 12, (1 + i) % 12 + 1
    first = datetime.date(y, m, 1)
    nxt = datetime.date(y + (m == 12), m % 12 + 1, 1)
    wd = [first + datetime.timedelta(days=j) for j in range((nxt - first).days)]
    wd = [x for x in wd if x.weekday() < 5]
    v = [2000 + 10 * i, 1995 + 10 * i, 2050 + 10 * i, 1950 + 10 * i, 1000 + i]
    recs.append(struct.pack('<hhh5I', 12 * y + m - 1 - 23641, day(wd[0]), day(wd[-1]) + 1, *v))
write('HIS/MONTH/2/3/2330', 26, recs)

for sym in ('TWO', 'TWO1'):
    recs = []
    for k in range(3):
        v = [12.5 + k, 12, 14, 11, 3000, 0, 9000, 0, 0, 0, 0]
        recs.append(struct.pack('<h11f', day(datetime.date(2023, 3, 6)) + k, *v))
    write('HIS/DAY/0630/' + sym, 46, recs)

write('HIS/DAY/future/94/0001/61', 46,
      [struct.pack('<h11I', day(datetime.date(2023, 3, 7)), 103, 101, 104, 100, 900, 0, 55, 105, 0, 0, 0)])
