#!/usr/bin/env bash
# Shared by ./play and ./run-tests: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(build-essential cmake pkg-config git
  libbullet-dev librecast-dev libsdl2-dev libglew-dev libgl-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libegl1 clang-format)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run this, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# build <build-dir> [extra cmake args...]
build() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# Fails with the list of tracked sources that the repository's .clang-format would change.
check_format() {
  local out bad
  out="$(cd "$ROOT" && git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp' |
    xargs -0 clang-format --style=file --dry-run -Werror 2>&1)" && return 0
  bad="$(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)"
  echo "These files are not formatted (run clang-format -i on them):"
  printf '%s\n' "${bad:-$out}" | sed 's/^/  /'
  return 1
}
