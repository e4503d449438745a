#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly from Debian's source packages:
# Bullet, Recast/Detour, SQLite and SDL2. Emscripten's own download-on-demand ports are not
# used. Sources land in $WEB_DEPS/src, the built libraries and headers in $WEB_DEPS/prefix;
# each library is built once (a stamp file per library), so a second run only checks.
#   web_deps_build <deps-dir>
set -euo pipefail

# Source package, version and the folder its original tarball unpacks into. Recast's
# bookworm tarball is missing from the mirror here, so the next release's is taken; its API is
# the one the engine uses.
WEB_SOURCES=(
  "bullet 3.24+dfsg-2 bullet3-3.24"
  "recastnavigation 1.6.0+dfsg-3 recastnavigation-1.6.0"
  "sqlite3 3.40.1-2+deb12u2 sqlite3-3.40.1"
  "libsdl2 2.26.5+dfsg-1 SDL2-2.26.5"
)
WEB_APT_SOURCES=/etc/apt/sources.list.d/ragdoll-web-src.sources

web_add_source_entries() {
  [ -f "$WEB_APT_SOURCES" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The web build fetches Debian source packages; as root, run ./play --web once, or add"
    echo "deb-src entries for bookworm and sid to your apt sources and run apt-get update."
    exit 1
  fi
  cat >"$WEB_APT_SOURCES" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm sid
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# web_fetch <src-dir> <package> <version> <folder>
web_fetch() {
  local src="$1" pkg="$2" version="$3" folder="$4"
  [ -d "$src/$folder" ] && return 0
  local upstream="${version%-*}"
  if ! ls "$src/${pkg}_${upstream}".orig.tar.* >/dev/null 2>&1; then
    web_add_source_entries
    # Only the original tarball is needed; a missing .dsc on the mirror does not matter.
    (cd "$src" && apt-get source --download-only -qq "$pkg=$version" 2>&1 | grep -v '^W:' || true)
  fi
  local tarball
  tarball=$(ls "$src/${pkg}_${upstream}".orig.tar.* 2>/dev/null | grep -v -e -www -e '\.asc$' | head -1)
  if [ -z "$tarball" ]; then
    echo "Could not fetch the source of $pkg $version (apt-get source)." >&2
    exit 1
  fi
  tar -xf "$tarball" -C "$src"
  [ -d "$src/$folder" ] || { echo "$tarball did not unpack into $folder" >&2; exit 1; }
}

# web_cmake <name> <source-dir> <build-root> <prefix> [cmake args...]
web_cmake() {
  local name="$1" source="$2" root="$3" prefix="$4"; shift 4
  emcmake cmake -S "$source" -B "$root/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$root/$name.log" 2>&1 ||
    { tail -30 "$root/$name.log"; return 1; }
  cmake --build "$root/$name" -j"${WEB_JOBS:-5}" >>"$root/$name.log" 2>&1 &&
    cmake --install "$root/$name" >>"$root/$name.log" 2>&1 ||
    { tail -30 "$root/$name.log"; return 1; }
}

web_build_bullet() {
  web_cmake bullet "$1/bullet3-3.24" "$2" "$3" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF
}

web_build_recast() {
  web_cmake recast "$1/recastnavigation-1.6.0" "$2" "$3" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}

# SQLite's source tree makes its single-file amalgamation with tclsh; that file is then
# compiled for the web as a single-threaded library. A page is the only user of its files, so
# the exclusive locking mode keeps the write-ahead log's index in memory instead of the shared
# memory file that the browser's file system cannot map.
web_build_sqlite() {
  local dir="$2/sqlite"
  mkdir -p "$dir" "$3/include" "$3/lib"
  (cd "$dir" && "$1/sqlite3-3.40.1/configure" --disable-tcl >"$dir.log" 2>&1 &&
    make sqlite3.c >>"$dir.log" 2>&1) || { tail -30 "$dir.log"; return 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$dir/sqlite3.c" -o "$dir/sqlite3.o"
  emar rcs "$3/lib/libsqlite3.a" "$dir/sqlite3.o"
  cp "$dir/sqlite3.h" "$3/include/"
}

web_build_sdl() {
  web_cmake sdl "$1/SDL2-2.26.5" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

# The header-only libraries are the installed Debian ones, seen through a folder of their
# own so that the web compiler never searches /usr/include itself.
web_link_headers() {
  local inc="$1/include"
  mkdir -p "$inc"
  ln -sfn /usr/include/glm "$inc/glm"
  ln -sfn /usr/include/nlohmann "$inc/nlohmann"
  ln -sfn /usr/include/stb "$inc/stb"
  # Emscripten 3.1.6's C++ library has coroutines only under std::experimental; the compiler
  # takes them from std when they are named there.
  cat >"$inc/coroutine" <<'EOF'
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
EOF
}

web_deps_build() {
  local deps
  deps="$(mkdir -p "$1" && cd "$1" && pwd)"
  local src="$deps/src" root="$deps/build" prefix="$deps/prefix"
  mkdir -p "$src" "$root" "$prefix"
  for entry in "${WEB_SOURCES[@]}"; do
    # shellcheck disable=SC2086
    web_fetch "$src" $entry
  done
  for lib in bullet recast sqlite sdl; do
    [ -f "$root/$lib.done" ] && continue
    echo "Building $lib for the web..."
    "web_build_$lib" "$src" "$root" "$prefix"
    touch "$root/$lib.done"
  done
  web_link_headers "$prefix"
}
