#!/usr/bin/env bash
# What every machine must make alike, compared between two build folders of this machine and
# another (the ARM64 one, its programs run under qemu-user): Graphics.data byte for byte, and
# every sound's synthesised samples. Sound.data itself is not compared: Debian's arm64 LAME and
# libebur128 are built with fused multiply-adds, so they encode and level the same samples a
# little differently (see bench/README.md).
#   same-bytes.sh NATIVE_BUILD OTHER_BUILD
set -euo pipefail
native=$1 other=$2
status=0
if cmp "$native/Graphics.data" "$other/Graphics.data"; then
  echo "ok  : Graphics.data is the same in $native and $other"
else
  echo "FAIL: Graphics.data differs between $native and $other"; status=1
fi
run_other=$other/tools/assetgen/run-blazewick-sound-digests
[ -x "$run_other" ] || run_other=$other/tools/assetgen/blazewick-sound-digests
if diff <("$native/tools/assetgen/blazewick-sound-digests") <("$run_other"); then
  echo "ok  : every sound's samples are the same in $native and $other"
else
  echo "FAIL: the sounds above are synthesised differently in $native and $other"; status=1
fi
exit $status
