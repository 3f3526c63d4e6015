#!/usr/bin/env bash
# The browser build's test: builds the page (scripts/web.sh) and the simulator for the browser,
# and checks both in headless Chromium: the page (tests/web/page_test.js: the title is drawn,
# Space starts a run, the best score and the run's replay survive a reload, the replay
# downloads), the page where pages go wrong (tests/web/page_faults_test.js: every pixel ratio
# and a zoom on both render paths, two tabs saving at once, the browser's keys, full screen,
# failed loads, the Replays list while the store loads, a slow display), practice
# (tests/web/practice_test.js: a kept run watched, sought and taken over, the practice run
# checked natively) and the replays (tests/web/replay_test.js: every replay of
# tests/replays meets its digests in the browser, and runs recorded natively and in the browser
# check on the other side), the installable page (tests/web/offline_test.js: the manifest and
# icons, the download in bytes, a run started offline from the service worker, a new build
# replacing the kept files), the sound (tests/web/stereo_test.js: the ship firing from one side
# is louder on that speaker), touch play (tests/web/touch_test.js: on a phone and a tablet the
# touch controls sit outside the picture, a run is started, steered, fired and bombed by
# touches held at once, the pages work by taps and a setting changed so is kept, and the run
# checks natively; a screenshot of each layout in build/web-test/shots) and the board's Watch
# (tests/web/board_watch_test.js: a run verified by a real board serving the page with --web
# plays in it from the board page's Watch link); and the settings text's tests (tests/platform/settings), compiled to WebAssembly, under node.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
echo "== the simulator, for the browser and natively"
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript tools need acorn from there
cmake --build build/web-obj --target blazewick-sim
cmake --build --preset default --target blazewick-sim blazewick-board
echo "== the settings text's tests, in WebAssembly under node"
cmake --build build/web-obj --target blazewick_settings_text_tests
node --no-experimental-fetch build/web-obj/web-check/blazewick_settings_text_tests.js
bash scripts/web/playwright.sh
export BLAZEWICK_WEB_NODE_MODULES=$PWD/build/web-test/node_modules
echo "== browser test: the page"
node tests/web/page_test.js build/web build/default/tools/sim/blazewick-sim build/default
echo "== browser test: the page where pages go wrong"
node tests/web/page_faults_test.js build/web
echo "== browser test: practice"
node tests/web/practice_test.js build/web build/default/tools/sim/blazewick-sim build/default
echo "== browser test: the replays"
node tests/web/replay_test.js build/web-obj/web-check build/default/tools/sim/blazewick-sim build/default
echo "== browser test: the installable page, offline"
node tests/web/offline_test.js build/web
echo "== browser test: the sound placed by where it happens"
node tests/web/stereo_test.js build/web
echo "== browser test: touch play"
node tests/web/touch_test.js build/web build/default/tools/sim/blazewick-sim build/default build/web-test/shots
echo "== browser test: the board's Watch"
node tests/web/board_watch_test.js build/web build/default/blazewick-board build/default/tools/sim/blazewick-sim build/default
