# Sourced by the install tests: the Debian package, made by cpack from a build folder into a
# scratch folder as `cpack -G DEB` makes it in the build folder.
#
# build_package CPACK BUILD_DIR VERSION FOLDER builds the package into FOLDER and sets deb to
# its file. Returns 1, cpack's log printed, when there is no package.
build_package() {
  local cpack=$1 build=$2 version=$3 folder=$4
  mkdir -p "$folder"
  if ! (cd "$folder" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >"$folder/cpack.log" 2>&1); then
    cat "$folder/cpack.log"
    echo "FAIL: cpack -G DEB"
    return 1
  fi
  deb=$folder/blazewick_${version}_$(dpkg --print-architecture).deb
  if [[ ! -f $deb ]]; then
    ls "$folder"
    echo "FAIL: no $deb"
    return 1
  fi
}
