#!/usr/bin/env bash
# What cmake --install lays out (exactly these files: no simulator, packer or generator), the
# menu entry and AppStream metadata as their validators see them, and the Debian package that
# cpack makes from the same build.
#   install_files_test.sh CMAKE CPACK BUILD_DIR VERSION
set -euo pipefail
cmake=$1 cpack=$2 build=$3 version=$4
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

DESTDIR=$tmp/root "$cmake" --install "$build" --prefix /usr >"$tmp/install.log"
app=io.github.blazewick.Blazewick
expected="usr/bin/blazewick
usr/share/applications/$app.desktop
usr/share/blazewick/Graphics.data
usr/share/blazewick/Sound.data
usr/share/icons/hicolor/128x128/apps/blazewick.png
usr/share/icons/hicolor/256x256/apps/blazewick.png
usr/share/icons/hicolor/32x32/apps/blazewick.png
usr/share/icons/hicolor/48x48/apps/blazewick.png
usr/share/icons/hicolor/64x64/apps/blazewick.png
usr/share/man/man6/blazewick.6.gz
usr/share/metainfo/$app.metainfo.xml"
installed=$(cd "$tmp/root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [[ $installed == "$expected" ]]; then echo "ok  : installed files"; else
  fail "installed files differ:"; diff <(echo "$expected") <(echo "$installed") || true
fi

# Each icon is a PNG of its own size (width and height stand at bytes 16 to 23).
for size in 32 48 64 128 256; do
  icon=$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/blazewick.png
  [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "icon $size is no PNG"
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
  w=$(( (w3 << 24) | (w2 << 16) | (w1 << 8) | w0 )) h=$(( (h3 << 24) | (h2 << 16) | (h1 << 8) | h0 ))
  [[ $w -eq $size && $h -eq $size ]] || fail "icon $size is $w x $h"
done

desktop-file-validate "$tmp/root/usr/share/applications/$app.desktop" && echo "ok  : desktop-file-validate" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/$app.metainfo.xml" && echo "ok  : appstreamcli validate" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$tmp/root/usr/share/metainfo/$app.metainfo.xml" || fail "metainfo lacks release $version"
grep -q '<content_rating type="oars-1.1">' "$tmp/root/usr/share/metainfo/$app.metainfo.xml" || fail "no content rating"
gzip -dc "$tmp/root/usr/share/man/man6/blazewick.6.gz" | grep -q '^\.TH BLAZEWICK 6 ' || fail "man page is not section 6"

# The package, built from the same build folder into a scratch folder.
(cd "$tmp" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$tmp/pkg/blazewick_${version}_${arch}.deb
[[ -f $deb ]] || { ls "$tmp/pkg"; fail "no $deb"; exit 1; }
echo "ok  : $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == blazewick ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Description) == *"Steer a ship"* ]] || fail "Description: $(field Description)"
# Dependencies come from the binary: the SDL libraries it links, with their versions.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6 fonts-dejavu-core; do
  [[ $(field Depends) == *"$lib"* ]] || fail "Depends lacks $lib: $(field Depends)"
done
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
[[ $packaged == "$expected" ]] || { fail "packaged files differ:"; diff <(echo "$expected") <(echo "$packaged") || true; }
[[ $status -eq 0 ]] && echo "ok  : package fields and files"
exit $status
