#!/usr/bin/env python3
"""Writes the international-finance board's fixtures from the file layouts,
independently of the program's data-set code:
  index_ev0.hex, index_ev1.hex  Index_EV.DAT for the near/far flag 0 and 1
  indexes_titles.hex            the 12 column-title records of 25 bytes
One line of hex per file."""
import struct


def compact_int(v):
    b = v.to_bytes(max(1, (v.bit_length() + 7) // 8), 'little')
    return bytes([len(b)]) + b


def text(s):
    b = s.encode('big5')
    return compact_int(len(b)) + b


def index_ev(flag):
    out = text('tb') + text('Index_EV') + compact_int(1) + compact_int(1)
    out += text('cb') + text('INT32') + text('NearFarFlag') + struct.pack('<i', 0)
    out += struct.pack('<i', flag) + text('ce') + text('te')
    assert len(out) == 58
    return out


TITLES = [('國際', 10, 0, 0), ('代碼', 7, 0, 2), ('買進', 6, 1, 2), ('賣出', 6, 1, 2),
          ('成交', 6, 1, 2), ('總量', 7, 2, 2), ('最高', 6, 1, 2), ('最低', 6, 1, 2),
          ('開盤', 6, 1, 2), ('昨收 ', 6, 1, 2), ('漲跌', 6, 4, 2), ('未平倉', 7, 2, 2)]


def titles():
    out = b''
    for i, (caption, width, kind, align) in enumerate(TITLES):
        out += struct.pack('<9s4i', caption.encode('big5'), width, kind, align, i)
    assert len(out) == 300
    return out


for name, data in (('index_ev0.hex', index_ev(0)), ('index_ev1.hex', index_ev(1)),
                   ('indexes_titles.hex', titles())):
    with open(name, 'w') as f:
        f.write(data.hex() + '\n')
