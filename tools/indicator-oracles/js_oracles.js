// The TA-Lib (npm "talib") and npm "technicalindicators" twins of the
// indicators, over the fixture bars. Writes one CSV per function and
// parameter set: a first line naming the library, its version, the function
// and the parameters, then "bar,<outputs>" rows (NA for no value).
// Usage: NODE_PATH=<node_modules> node js_oracles.js <data folder>
"use strict";
const fs = require("fs");
const path = require("path");
const talib = require("talib");
const ti = require("technicalindicators");

const dir = process.argv[2] || "tests/chart/indicators/data";
const out = path.join(dir, "oracle");
fs.mkdirSync(out, { recursive: true });
// The version of a package, from the package.json above its entry point.
function version(name) {
  let d = path.dirname(require.resolve(name));
  while (!fs.existsSync(path.join(d, "package.json")) || JSON.parse(fs.readFileSync(path.join(d, "package.json"))).name !== name)
    d = path.dirname(d);
  return JSON.parse(fs.readFileSync(path.join(d, "package.json"))).version;
}
const vTalib = version("talib");
const vTi = version("technicalindicators");

function read(file) {
  const lines = fs.readFileSync(path.join(dir, file), "utf8").trim().split("\n").slice(1);
  const b = { open: [], high: [], low: [], close: [], volume: [] };
  for (const l of lines) {
    const [, o, h, lo, c, v] = l.split(",").map(Number);
    b.open.push(o); b.high.push(h); b.low.push(lo); b.close.push(c); b.volume.push(v);
  }
  return b;
}
const bars = read("ohlcv300.csv");
const dmi = read("ohlcv300_dmi.csv");
const N = bars.close.length;
const fmt = (v) => (v === undefined || v === null || Number.isNaN(v) ? "NA" : Number(v.toPrecision(10)).toString());

// cols: { name: array aligned to bars (undefined = no value) }
function put(file, what, cols) {
  const names = Object.keys(cols);
  const rows = [`# ${what}`, ["bar", ...names].join(",")];
  for (let i = 0; i < N; ++i) rows.push([i, ...names.map((n) => fmt(cols[n][i]))].join(","));
  fs.writeFileSync(path.join(out, file + ".csv"), rows.join("\n") + "\n");
}

function ta(name, input, opts, data = bars) {
  const r = talib.execute(Object.assign({ name, startIdx: 0, endIdx: N - 1 }, data, input, opts));
  if (r.error) throw new Error(name + ": " + JSON.stringify(r.error));
  const cols = {};
  for (const [k, v] of Object.entries(r.result)) {
    const a = new Array(N);
    for (let i = 0; i < v.length; ++i) a[r.begIndex + i] = v[i];
    cols[k] = a;
  }
  return cols;
}
const T = `talib ${vTalib}`;

for (const n of [3, 5, 6, 8, 10, 12, 13, 20, 21, 22, 26, 30, 34, 52, 55, 65, 72, 89])
  put(`talib_sma_close_${n}`, `${T} SMA(close, ${n})`, ta("SMA", { inReal: bars.close }, { optInTimePeriod: n }));
for (const n of [5, 22])
  put(`talib_sma_volume_${n}`, `${T} SMA(volume, ${n})`, ta("SMA", { inReal: bars.volume }, { optInTimePeriod: n }));
const wcl = ta("WCLPRICE", {}, {}).outReal;
put("talib_wclprice", `${T} WCLPRICE(high, low, close)`, { outReal: wcl });
put("talib_avgprice", `${T} AVGPRICE(open, high, low, close)`, ta("AVGPRICE", {}, {}));
const wclIn = wcl.map((v) => v);
for (const n of [12, 24])
  put(`talib_ema_wclprice_${n}`, `${T} EMA(WCLPRICE, ${n})`, ta("EMA", { inReal: wclIn }, { optInTimePeriod: n }));
put("talib_stochf_9", `${T} STOCHF(high, low, close, fastK 9, fastD 1 SMA): fastK`,
  ta("STOCHF", {}, { optInFastK_Period: 9, optInFastD_Period: 1, optInFastD_MAType: 0 }));
for (const n of [6, 12]) put(`talib_rsi_${n}`, `${T} RSI(close, ${n})`, ta("RSI", { inReal: bars.close }, { optInTimePeriod: n }));
put("talib_obv", `${T} OBV(close, volume)`, ta("OBV", { inReal: bars.close }, {}));
for (const f of ["PLUS_DI", "MINUS_DI", "DX"])
  put(`talib_${f.toLowerCase()}_dmi_14`, `${T} ${f}(high, low, close of ohlcv300_dmi, 14)`, ta(f, {}, { optInTimePeriod: 14 }, dmi));
put("talib_bbands_20", `${T} BBANDS(close, 20, nbdevup = nbdevdn = 2 x sqrt(20 / 19), SMA)`,
  ta("BBANDS", { inReal: bars.close }, { optInTimePeriod: 20, optInNbDevUp: 2 * Math.sqrt(20 / 19), optInNbDevDn: 2 * Math.sqrt(20 / 19), optInMAType: 0 }));
put("talib_mom_10", `${T} MOM(close, 10)`, ta("MOM", { inReal: bars.close }, { optInTimePeriod: 10 }));
put("talib_rocr100_10", `${T} ROCR100(close, 10)`, ta("ROCR100", { inReal: bars.close }, { optInTimePeriod: 10 }));
for (const n of [10, 20]) put(`talib_willr_${n}`, `${T} WILLR(high, low, close, ${n})`, ta("WILLR", {}, { optInTimePeriod: n }));
for (const [a, b] of [[6, 26], [12, 52]])
  put(`talib_apo_sma_${a}_${b}`, `${T} APO(close, ${a}, ${b}, SMA)`, ta("APO", { inReal: bars.close }, { optInFastPeriod: a, optInSlowPeriod: b, optInMAType: 0 }));
put("talib_max_high_3", `${T} MAX(high, 3)`, ta("MAX", { inReal: bars.high }, { optInTimePeriod: 3 }));
put("talib_min_low_3", `${T} MIN(low, 3)`, ta("MIN", { inReal: bars.low }, { optInTimePeriod: 3 }));

const I = `technicalindicators ${vTi}`;
for (const n of [5, 22, 65]) {
  const r = ti.WEMA.calculate({ period: n, values: bars.close });
  const a = new Array(N);
  r.forEach((v, i) => { a[N - r.length + i] = v; });
  put(`ti_wema_close_${n}`, `${I} WEMA(close, ${n})`, { value: a });
}
const ha = ti.HeikinAshi.calculate({ open: bars.open, high: bars.high, low: bars.low, close: bars.close, volume: bars.volume, timestamp: bars.close.map((_, i) => i) });
put("ti_heikinashi", `${I} HeikinAshi(open, high, low, close)`, { open: ha.open, high: ha.high, low: ha.low, close: ha.close });
