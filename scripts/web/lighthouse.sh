#!/usr/bin/env bash
# Runs Lighthouse's installable-page (PWA) and accessibility checks on the built page
# (build/web, from scripts/web.sh) in Debian's chromium, and prints each check that applies,
# passed or failed, with Lighthouse's reason. Lighthouse is npm's package (Debian has none),
# installed into build/lighthouse when missing; 11 is its last version with the PWA checks.
# Needs the network for that install only, so it is not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=11.7.1
folder=build/lighthouse
[ -f build/web/index.html ] || { echo "lighthouse.sh: no build/web/index.html; run bash scripts/web.sh first" >&2; exit 1; }
installed=$(node -p "try { require('./$folder/node_modules/lighthouse/package.json').version } catch (e) { '' }")
if [ "$installed" != "$version" ]; then
  echo "== npm install lighthouse@$version into $folder"
  mkdir -p "$folder"
  npm install --no-save --no-audit --no-fund --loglevel=error --prefix "$folder" "lighthouse@$version"
fi
scratch=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
python3 -u -m http.server --bind 127.0.0.1 -d build/web 0 >"$scratch/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q "port [0-9]" "$scratch/server.log" && break; sleep 0.1; done
port=$(grep -o "port [0-9]*" "$scratch/server.log" | head -n1 | cut -d' ' -f2)
[ -n "$port" ] || { echo "lighthouse.sh: python3 -m http.server did not start: $(cat "$scratch/server.log")" >&2; exit 1; }
CHROME_PATH=${BLAZEWICK_CHROMIUM:-/usr/bin/chromium} "$folder/node_modules/.bin/lighthouse" \
  "http://127.0.0.1:$port/" --only-categories=pwa,accessibility --quiet \
  --chrome-flags="--headless=new --no-sandbox" --output=json --output-path="$scratch/report.json"
node - "$scratch/report.json" <<'JS'
const report = require(process.argv[2]);
let failed = 0;
for (const [id, category] of Object.entries(report.categories)) {
  console.log(`== ${id}: ${Math.round(category.score * 100)} / 100`);
  for (const ref of category.auditRefs) {
    const audit = report.audits[ref.id];
    if (audit.scoreDisplayMode === 'notApplicable' || audit.scoreDisplayMode === 'manual') continue;
    const passed = audit.score === 1;
    if (!passed) ++failed;
    console.log(`${passed ? 'pass' : 'FAIL'}  ${ref.id}: ${audit.title}` +
                (audit.explanation ? ` (${audit.explanation})` : ''));
  }
}
process.exit(failed ? 1 : 0);
JS
