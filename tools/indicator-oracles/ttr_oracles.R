# The TTR twins of the indicators, over the fixture bars. Writes one CSV per
# function and parameter set: a first line naming the library, its version,
# the function and the parameters, then "bar,value" rows (NA for no value).
# Usage: Rscript ttr_oracles.R <data folder>
suppressMessages(library(TTR))
args <- commandArgs(trailingOnly = TRUE)
dir <- if (length(args) > 0) args[1] else "tests/chart/indicators/data"
out <- file.path(dir, "oracle")
dir.create(out, showWarnings = FALSE)
ver <- as.character(packageVersion("TTR"))
bars <- read.csv(file.path(dir, "ohlcv300.csv"))
dmi <- read.csv(file.path(dir, "ohlcv300_dmi.csv"))

put <- function(name, what, values) {
  f <- file(file.path(out, paste0("ttr_", name, ".csv")), "w")
  writeLines(sprintf("# TTR %s %s", ver, what), f)
  m <- as.matrix(values)
  cols <- if (is.null(colnames(m))) "value" else colnames(m)
  writeLines(paste(c("bar", cols), collapse = ","), f)
  for (i in seq_len(nrow(m))) {
    v <- ifelse(is.na(m[i, ]), "NA", sprintf("%.10g", m[i, ]))
    writeLines(paste(c(i - 1, v), collapse = ","), f)
  }
  close(f)
}

C <- bars$close; H <- bars$high; L <- bars$low; O <- bars$open; V <- bars$volume
W <- (2 * C + H + L) / 4

for (n in c(5, 22, 65)) {
  put(sprintf("sma_close_%d", n), sprintf("SMA(close, n = %d)", n), SMA(C, n))
  put(sprintf("wilder_close_%d", n), sprintf("EMA(close, n = %d, wilder = TRUE)", n), EMA(C, n, wilder = TRUE))
}
for (n in c(5, 22)) put(sprintf("sma_volume_%d", n), sprintf("SMA(volume, n = %d)", n), SMA(V, n))
for (n in c(12, 24)) put(sprintf("ema_wclprice_%d", n), sprintf("EMA((2C + H + L) / 4, n = %d)", n), EMA(W, n))
put("macd_12_24_9", "MACD((2C + H + L) / 4, 12, 24, 9, percent = FALSE)", MACD(W, 12, 24, 9, percent = FALSE))
put("stoch_fastk_9", "stoch(HLC, nFastK = 9)[, 'fastK'] x 100", stoch(cbind(H, L, C), nFastK = 9)[, "fastK"] * 100)
for (n in c(6, 12)) put(sprintf("rsi_%d", n), sprintf("RSI(close, n = %d) (Wilder)", n), RSI(C, n))
for (n in c(6, 13)) {
  up <- c(NA, as.numeric(C[-1] > C[-length(C)]))
  put(sprintf("psy_%d", n), sprintf("runSum(close > lag(close), %d) x 100 / %d", n, n), runSum(up, n) * 100 / n)
}
put("runsd_close_20", "runSD(close, n = 20, sample = TRUE)", runSD(C, 20, sample = TRUE))
for (n in c(10, 20)) put(sprintf("wpr_%d", n), sprintf("WPR(HLC, n = %d) x 100", n), WPR(cbind(H, L, C), n) * 100)
for (n in c(12, 26, 38)) put(sprintf("cmo_%d", n), sprintf("CMO(close, n = %d)", n), CMO(C, n))
for (n in c(4, 14, 24)) put(sprintf("wilder_qstick_%d", n), sprintf("EMA(close - open, n = %d, wilder = TRUE)", n), EMA(C - O, n, wilder = TRUE))
for (n in c(65, 180, 300)) put(sprintf("rtm_%d", n), sprintf("100 x close / EMA(close, n = %d, wilder = TRUE)", n), 100 * C / EMA(C, n, wilder = TRUE))
put("wilder_wclprice_3", "EMA((2C + H + L) / 4, n = 3, wilder = TRUE)", EMA(W, 3, wilder = TRUE))
force <- c(0, V[-1] * diff(C) / 100)
for (n in c(5, 22)) put(sprintf("wilder_power_%d", n), sprintf("EMA(V x diff(C) / 100 with 0 at bar 0, n = %d, wilder = TRUE)", n), EMA(force, n, wilder = TRUE))
Cd <- dmi$close; Hd <- dmi$high; Ld <- dmi$low
put("adx_dmi_14", "ADX(HLC of ohlcv300_dmi, n = 14)", ADX(cbind(Hd, Ld, Cd), 14))
# AVG: the smoothed averages of the high, the low and the open (the close's is above).
put("wilder_high_5", "EMA(high, n = 5, wilder = TRUE)", EMA(H, 5, wilder = TRUE))
put("wilder_low_5", "EMA(low, n = 5, wilder = TRUE)", EMA(L, 5, wilder = TRUE))
put("wilder_open_5", "EMA(open, n = 5, wilder = TRUE)", EMA(O, 5, wilder = TRUE))
