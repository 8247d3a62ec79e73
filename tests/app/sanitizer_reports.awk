# The reports in the log files of the thread, address, leak and undefined-
# behaviour sanitizers, one line each: its kind, then its first frame in
# src/ (else the first in the source tree, else its first frame).
# Run as: awk -v top=SOURCE_FOLDER -f sanitizer_reports.awk FILE...
function frame_of(line,    f, n, loc, fn, part) {
  # "#3 0x5586 in f(int) src/a.cpp:12:5" (address) or "#3 f(int) src/a.cpp:12 (prog+0x1)" (thread);
  # the paths are as the build gave them, relative to the sources or whole.
  f = line
  sub(/^ *#[0-9]+ /, "", f)
  sub(/^0x[0-9a-f]+ in /, "", f)
  sub(/ \([^()]*\+0x[0-9a-f]+\)$/, "", f)
  n = split(f, part, " ")
  if (n < 2) return ""
  loc = part[n]
  fn = substr(f, 1, length(f) - length(loc) - 1)
  if (loc ~ /:[0-9]+:[0-9]+$/) sub(/:[0-9]+$/, "", loc)  # file:line, without the column
  if (loc == "<null>" || loc ~ /^\(/) return ""
  if (index(fn, "(") > 1) fn = substr(fn, 1, index(fn, "(") - 1)
  return fn "\t" loc
}
function path_of(fr) { return substr(fr, index(fr, "\t") + 1) }
function rel(p) {
  if (index(p, top "/") == 1) return substr(p, length(top) + 2)
  return p
}
function in_src(p) { return index(rel(p), "src/") == 1 }
function in_tree(p) { p = rel(p); return p !~ /^\// && p !~ /^\.\.\// }
function emit() {
  if (kind == "") return
  fr = ours != "" ? ours : mine != "" ? mine : first
  if (fr == "") fr = "? (no frame)"
  else if (index(fr, "?\t") == 1) fr = rel(path_of(fr))
  else fr = substr(fr, 1, index(fr, "\t") - 1) " " rel(path_of(fr))
  print kind ": " fr
  kind = ""
}
function begin(k) {
  emit()
  kind = k
  ours = mine = first = ""
}
/WARNING: ThreadSanitizer: / {
  k = $0
  sub(/.*WARNING: ThreadSanitizer: /, "", k)
  sub(/ \(pid=.*$/, "", k)
  begin(k)
  next
}
/ERROR: AddressSanitizer: / {
  k = $0
  sub(/.*ERROR: AddressSanitizer: /, "", k)
  sub(/ on (unknown )?address.*$/, "", k)
  sub(/ \(pc .*$/, "", k)
  begin(k)
  next
}
/^(Direct|Indirect) leak of / {
  begin(($1 == "Direct" ? "direct" : "indirect") " leak")
  next
}
/: runtime error: / {
  # UBSan: the location is the line's start.
  k = $0
  sub(/.*: runtime error: /, "", k)
  sub(/:? [-+]?[0-9].*$/, "", k)
  sub(/: .*$/, "", k)
  loc = $0
  sub(/: runtime error: .*$/, "", loc)
  if (loc ~ /:[0-9]+:[0-9]+$/) sub(/:[0-9]+$/, "", loc)
  begin("runtime error: " k)
  first = "?\t" loc
  if (in_src(loc)) ours = first
  next
}
/^SUMMARY: / { emit(); next }
/^ *#[0-9]+ / {
  if (kind == "" || ours != "") next
  fr = frame_of($0)
  if (fr == "") next
  if (first == "") first = fr
  p = path_of(fr)
  if (in_src(p)) ours = fr
  else if (mine == "" && in_tree(p)) mine = fr
  next
}
END { emit() }
