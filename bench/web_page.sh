#!/usr/bin/env bash
# The browser build's budgets (bench/README.md, "In a browser"): builds the page when needed
# and measures it in headless Chromium with bench/web_page.js.
#   bench/web_page.sh            LOADS=5 WINDOW_MS=10000 THROTTLE=4 by default
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.wasm ] || bash scripts/web.sh
bash scripts/web/playwright.sh
export BLAZEWICK_WEB_NODE_MODULES=$PWD/build/web-test/node_modules
node bench/web_page.js build/web
