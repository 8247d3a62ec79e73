# Writes indicator_oracle.csv: 60 day bars (price integers, two decimals)
# with the 9-bar fast %K of TTR's stoch, the 12- and 24-bar EMAs of the
# weighted close (H + L + 2C) / 4 / 100 from TTR's EMA (SMA seed; the first
# n - 1 values are the running mean), their DIF x 100, and the 9-bar signal
# line of that DIF from stats::filter with a zero seed.
# Run: Rscript make_indicator_oracle.R
suppressMessages(library(TTR))
set.seed(7)
n <- 60
close <- round(10000 + cumsum(round(rnorm(n, 0, 80))))
open <- close + round(rnorm(n, 0, 40))
high <- pmax(open, close) + round(abs(rnorm(n, 0, 50))) + 1
low <- pmin(open, close) - round(abs(rnorm(n, 0, 50))) - 1
rsv9 <- stoch(cbind(high, low, close), nFastK = 9, nFastD = 1)[, "fastK"] * 100
w <- (high + low + 2 * close) / 4 / 100
ema <- function(x, k) {
  e <- EMA(x, k)
  e[1:(k - 1)] <- cumsum(x)[1:(k - 1)] / (1:(k - 1))
  e
}
e12 <- ema(w, 12)
e24 <- ema(w, 24)
dif <- (e12 - e24) * 100
alpha <- 2 / (9 + 1)
sig <- as.numeric(stats::filter(alpha * dif, 1 - alpha, method = "recursive", init = 0))
out <- data.frame(i = 0:(n - 1), high = high, low = low, open = open, close = close,
                  rsv9 = ifelse(is.na(rsv9), -1, rsv9), ema12 = e12, ema24 = e24, dif = dif, signal = sig)
write.csv(out, "indicator_oracle.csv", row.names = FALSE, quote = FALSE)
