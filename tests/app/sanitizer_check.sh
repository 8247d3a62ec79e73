#!/usr/bin/env bash
# The scripted runs' own sanitizer check: a run whose program raced (or read
# outside a block) fails though every check of its own passed, and its output
# names the report's kind and first frame. On a sanitizer build the test-only
# program sanitizerfault makes the report; on every build a report laid into
# the run's folder, as the thread sanitizer writes one, does the same.
set -euo pipefail
fault=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The deliberate reports are this test's own: none joins the suite's.
unset TQ_SANITIZER_REPORTS

# run WHAT: a scripted run (its folder, the program and the server cleanup of
# loopback_server.sh) that does WHAT and ends with 0; its output in $work/run.out.
run() {
  cat >"$work/run.sh" <<EOF
set -euo pipefail
work=\$(mktemp -d)
. "$here/loopback_server.sh"
$1
echo "the run's own checks passed"
EOF
  rc=0
  bash "$work/run.sh" >"$work/run.out" 2>&1 || rc=$?
}
fail() {
  echo "sanitizer check: $1"
  cat "$work/run.out"
  exit 1
}

# A program without a report: the run passes.
run "\"$fault\" none >/dev/null 2>&1 || true"
[ "$rc" = 0 ] || fail "a run without a report failed ($rc)"
! grep -q "sanitizer reported" "$work/run.out" || fail "a run without a report showed one"

# The program's own report, where the build has a sanitizer.
case "${TQ_SANITIZER:-}" in
  thread)
    run "\"$fault\" race >/dev/null 2>&1 || true"
    frame="data race: vSanitizerFaultBump tests/app/tools/sanitizerfault.cpp:"
    ;;
  address)
    run "\"$fault\" overread >/dev/null 2>&1 || true"
    frame="heap-buffer-overflow: iSanitizerFaultOverread tests/app/tools/sanitizerfault.cpp:"
    ;;
  *) frame="" ;;
esac
if [ -n "$frame" ]; then
  [ "$rc" = 1 ] || fail "the run of a program with a report ended with $rc"
  grep -qF -- "$frame" "$work/run.out" || fail "the output lacks \"$frame\""
fi

# A report as the thread sanitizer writes one, its first frames outside src/.
cat >"$work/report" <<'EOF'
==================
WARNING: ThreadSanitizer: data race (pid=4242)
  Write of size 4 at 0x7b0800001210 by thread T32:
    #0 std::__uniq_ptr_impl<C_A, std::default_delete<C_A> >::reset(C_A*) <null> (twquote+0x19e195)
    #1 std::unique_ptr<C_A, std::default_delete<C_A> >::operator=(std::unique_ptr<C_A>&&) /usr/include/c++/12/bits/unique_ptr.h:183 (twquote+0x1879be)
    #2 bInitScreenFontSizes(I_TextTarget*) src/display/TextOut.cpp:87 (twquote+0x17da68)
    #3 iScreenThreadProc(int) src/shell/AppCycle.cpp:466 (twquote+0x2167d2)

  Previous read of size 4 at 0x7b0800001210 by thread T29:
    [failed to restore the stack]

SUMMARY: ThreadSanitizer: data race src/display/TextOut.cpp:87 in bInitScreenFontSizes(I_TextTarget*)
==================
EOF
run "cp \"$work/report\" \"\$work/sanitizer.4242\""
[ "$rc" = 1 ] || fail "the run with a thread report ended with $rc"
grep -qF "1 data race: bInitScreenFontSizes src/display/TextOut.cpp:87" "$work/run.out" ||
  fail "the output lacks the report's kind and first frame in src/"
grep -qF "the run's own checks passed" "$work/run.out" || fail "the run did not reach its end"

# Two reports of the address and undefined-behaviour sanitizers: each once.
cat >"$work/report" <<'EOF'
=================================================================
==77==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000020 at pc 0x55 bp 0x7f sp 0x7f
READ of size 1 at 0x602000000020 thread T0
    #0 0x5586 in vNotify(unsigned char const*) src/decode/XnameCurStatus.cpp:204:9
    #1 0x5587 in main tests/decode/PacketShellTest.cpp:12:3
SUMMARY: AddressSanitizer: heap-buffer-overflow src/decode/XnameCurStatus.cpp:204:9 in vNotify(unsigned char const*)
EOF
# The undefined-behaviour sanitizer writes to the program's error output.
cat >"$work/errors" <<'EOF'
a line of the program's own
src/decode/LegacyPackets.cpp:120:17: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior src/decode/LegacyPackets.cpp:120:17
EOF
run "cp \"$work/report\" \"\$work/sanitizer.77\"; cp \"$work/errors\" \"\$work/out\""
[ "$rc" = 1 ] || fail "the run with an address report ended with $rc"
grep -qF "1 heap-buffer-overflow: vNotify src/decode/XnameCurStatus.cpp:204" "$work/run.out" ||
  fail "the output lacks the address report's kind and first frame"
grep -qF "1 runtime error: signed integer overflow: src/decode/LegacyPackets.cpp:120" "$work/run.out" ||
  fail "the output lacks the undefined-behaviour report's kind and place"
echo "sanitizer check: a run with a sanitizer's report fails and names its kind and first frame"
