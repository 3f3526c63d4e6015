#!/usr/bin/env bash
# What Windows sees of blazewick.exe before it runs: a GUI program that imports only Windows'
# own DLLs, carrying the art generator's icon at every size, its version and a manifest that
# asks for per-monitor DPI awareness.
#   program_resources_test.sh PROGRAM.exe ICONS_FOLDER VERSION
set -euo pipefail
exe=$1 icons=$2 version=$3
for tool in x86_64-w64-mingw32-objdump wrestool icotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh --windows installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"
# Linked statically: no DLL of SDL, of the C++ runtime or of the threads library.
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
[[ -n $dlls ]] || fail "no imported DLLs listed"
while read -r dll; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|imm32.dll|\
    version.dll|winmm.dll|setupapi.dll|msvcrt.dll) ;;
    *) fail "imports $dll, which Windows does not have" ;;
  esac
done <<<"$dlls"

wrestool -x --type=14 "$exe" >"$work/blazewick.ico" || fail "no icon"
sizes=$(icotool -l "$work/blazewick.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[[ $sizes == "32 48 64 128 256 " ]] || fail "the icon holds sizes '$sizes'"
# The largest is kept as the generator's own PNG, byte for byte.
(cd "$work" && icotool -x --width=256 blazewick.ico)
cmp -s "$work"/blazewick_*256x256*.png "$icons/256x256/blazewick.png" || fail "the 256 px icon is not the generator's"

wrestool -x --raw --type=24 "$exe" >"$work/manifest.xml" || fail "no manifest"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$work/manifest.xml" || fail "the manifest asks for no per-monitor DPI awareness"
grep -q "version=\"$version.0\"" "$work/manifest.xml" || fail "the manifest names another version"

wrestool -x --raw --type=16 "$exe" >"$work/version.res" || fail "no version resource"
strings -el "$work/version.res" | grep -qx "$version" || fail "the version resource does not say $version"
echo "a GUI program importing only Windows' DLLs ($(wc -l <<<"$dlls")), icon sizes $sizes, per-monitor DPI, version $version"
