#!/usr/bin/env bash
# The web build: ./play --web builds it into build-web/ and serves it; ./run-tests drives it
# in a headless browser when it is there. Sourced after scripts/common.sh.
set -euo pipefail
source "$ROOT/scripts/web-deps.sh"

WEB_DIR="$ROOT/build-web"
WEB_SITE="$WEB_DIR/site"
# tclsh makes SQLite's single source file; chromium, python3-websocket and python3-pil run the
# browser test.
WEB_PACKAGES=(emscripten tcl chromium python3-websocket python3-pil)
# Emscripten's tools load Debian's node modules (acorn); a node from elsewhere on the PATH
# does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Configures and builds the game for the browser and puts the page, the module and its data
# into build-web/site (index.html opens the game).
web_build() {
  PACKAGES+=("${WEB_PACKAGES[@]}")
  install_missing_packages
  web_deps_build "$WEB_DIR/deps"
  emcmake cmake -S "$ROOT" -B "$WEB_DIR/game" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF \
    -DWERROR=ON -DWEB_DEPS="$WEB_DIR/deps/prefix" >/dev/null
  cmake --build "$WEB_DIR/game" -j"${WEB_JOBS:-$(nproc)}" --target ragdoll
  mkdir -p "$WEB_SITE"
  cp "$WEB_DIR/game/ragdoll.js" "$WEB_DIR/game/ragdoll.wasm" "$WEB_DIR/game/ragdoll.data" "$WEB_SITE/"
  cp "$WEB_DIR/game/ragdoll.html" "$WEB_SITE/index.html"
}

# Serves build-web/site on localhost (WEB_HOST=0.0.0.0 opens it to the local network, for a
# phone) until interrupted.
web_serve() {
  local host="${WEB_HOST:-127.0.0.1}" port="${WEB_PORT:-8080}"
  echo "The game is at http://localhost:$port/ (Ctrl-C stops the server)"
  if [ "$host" != 127.0.0.1 ]; then
    for ip in $(hostname -I 2>/dev/null); do
      case "$ip" in *:*) ;; *) echo "  from a phone on the same network: http://$ip:$port/" ;; esac
    done
  fi
  exec python3 -m http.server "$port" --bind "$host" --directory "$WEB_SITE"
}
