#!/usr/bin/env bash
# What cmake --install lays out (exactly these files: no simulator, packer or generator), the
# menu entry, AppStream metadata and man page as their validators see them, and the Debian
# package that cpack makes from the same build, as lintian sees it.
#   install_files_test.sh CMAKE CPACK BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build_package.sh"
cmake=$1 cpack=$2 build=$3 version=$4
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps dpkg-parsechangelog groff lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

DESTDIR=$tmp/root "$cmake" --install "$build" --prefix /usr >"$tmp/install.log"
app=io.github.blazewick.Blazewick
# The program is in bin/ here; the package has it where Debian keeps games.
expected="usr/bin/blazewick
usr/share/applications/$app.desktop
usr/share/blazewick/Graphics.data
usr/share/blazewick/Sound.data
usr/share/doc/blazewick/changelog.gz
usr/share/doc/blazewick/copyright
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
man=$tmp/root/usr/share/man/man6/blazewick.6.gz
gzip -dc "$man" | grep -q '^\.TH BLAZEWICK 6 ' || fail "man page is not section 6"
groff_says=$(gzip -dc "$man" | groff -man -ww -z 2>&1) && [[ -z $groff_says ]] && echo "ok  : groff -man -ww" ||
  fail "groff -man -ww on the man page: $groff_says"

# The changelog's newest entry is this version, released on the day the metadata gives.
changelog=$tmp/changelog
gzip -dc "$tmp/root/usr/share/doc/blazewick/changelog.gz" >"$changelog"
[[ $(dpkg-parsechangelog -l "$changelog" -S Version) == "$version" ]] ||
  fail "the changelog's newest entry is $(dpkg-parsechangelog -l "$changelog" -S Version), not $version"
released=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
grep -q "<release version=\"$version\" date=\"$released\"" "$tmp/root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo does not give $version as released on $released, as the changelog does"

# The package, built from the same build folder into a scratch folder.
build_package "$cpack" "$build" "$version" "$tmp/pkg" || exit 1
echo "ok  : $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == blazewick ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
# Cross-built, the package still describes the program it holds.
arch=$(program_deb_arch "$build/blazewick")
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture), the program is $arch"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Description) == *"Steer a ship"* ]] || fail "Description: $(field Description)"
# Dependencies come from the binary: the SDL libraries it links, with their versions.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6 fonts-dejavu-core libcurl4; do
  [[ $(field Depends) == *"$lib"* ]] || fail "Depends lacks $lib: $(field Depends)"
done
[[ $(field Recommends) == *ca-certificates* ]] || fail "Recommends lacks ca-certificates: $(field Recommends)"
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
expected_packaged=$(echo "$expected" | sed 's|^usr/bin/blazewick$|usr/games/blazewick|' | LC_ALL=C sort)
[[ $packaged == "$expected_packaged" ]] ||
  { fail "packaged files differ:"; diff <(echo "$expected_packaged") <(echo "$packaged") || true; }
[[ $status -eq 0 ]] && echo "ok  : package fields and files"

# Debian's own checks: no error and no warning. They include the copyright file's format, the
# changelog, the man page as man renders it, and the menu entry's command found in the package.
# lintian exits non-zero on any of them, and when it cannot check the package at all.
if lintian --no-cfg --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err"; then
  echo "ok  : lintian reports no error or warning"
else
  fail "lintian:"; cat "$tmp/lintian.log" "$tmp/lintian.err"
fi
exit $status
