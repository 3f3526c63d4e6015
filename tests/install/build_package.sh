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
  # Named for the architecture of the program it holds, which a cross build does not share with
  # the machine that made it.
  local arch
  arch=$(program_deb_arch "$build/blazewick") || return 1
  deb=$folder/blazewick_${version}_${arch}.deb
  if [[ ! -f $deb ]]; then
    ls "$folder"
    echo "FAIL: no $deb"
    return 1
  fi
}

# program_deb_arch PROGRAM prints the Debian architecture of an ELF program from its header's
# machine field; returns 1, saying so, for a machine the project does not build for.
program_deb_arch() {
  local machine
  machine=$(LC_ALL=C readelf -h "$1" 2>/dev/null | sed -n 's/^ *Machine: *//p')
  case $machine in
    *X86-64*) echo amd64 ;;
    *AArch64*) echo arm64 ;;
    *) echo "FAIL: $1 is built for \"${machine:-no ELF machine}\", which has no Debian architecture here" >&2
       return 1 ;;
  esac
}
