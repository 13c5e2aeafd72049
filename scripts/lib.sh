# Steps the scripts share; sourced by them, not run.

velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The compiler cache keys paths below the checkout relative to it, so a fresh clone in another
# folder (as CI makes) finds what an earlier build of the same sources left.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$velmora_root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

# Installs the Debian packages named that are not installed yet.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR TYPE [cmake arguments...] [-- targets...]
# Configures DIR with Ninja for the build type and builds the targets named (all without any),
# with BUILD_JOBS jobs (default: every processor).
configure_and_build() {
  local build_dir=$1 build_type=$2
  shift 2
  local args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    args+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$velmora_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${args[@]}"
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"
  else
    cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}"
  fi
}
