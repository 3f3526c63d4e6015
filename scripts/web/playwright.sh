#!/usr/bin/env bash
# Installs playwright-core, the driver the browser test and bench use, into build/web-test with
# npm when it is missing; the browser itself is Debian's chromium (install-deps.sh --web), and
# playwright-core downloads none.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=1.66.0
folder=build/web-test
installed=$(node -p "try { require('./$folder/node_modules/playwright-core/package.json').version } catch (e) { '' }")
if [ "$installed" != "$version" ]; then
  echo "== npm install playwright-core@$version into $folder"
  mkdir -p "$folder"
  npm install --no-save --no-audit --no-fund --loglevel=error --prefix "$folder" "playwright-core@$version"
fi
