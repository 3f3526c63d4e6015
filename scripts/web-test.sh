#!/usr/bin/env bash
# The browser build's test: builds the page (scripts/web.sh) and checks it in headless Chromium
# (tests/web/page_test.js): the title is drawn, Space starts a run, the best score survives a
# reload.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
bash scripts/web/playwright.sh
export BLAZEWICK_WEB_NODE_MODULES=$PWD/build/web-test/node_modules
echo "== browser test"
node tests/web/page_test.js build/web
