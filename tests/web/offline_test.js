// The installable page in headless Chromium: its manifest and icons are served and hold what an
// install needs, the data's download is shown in bytes, and after one visit the page loads from
// its service worker with the network cut and starts a run; a new build then replaces the kept
// files and the old cache. Run by scripts/web-test.sh; prints one line per check and exits
// non-zero on the first that fails.
//   node offline_test.js PAGE_FOLDER
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, openPage, waitFor, limitTestTime } = require('./page_driver');
const { titleDrawn, startRun } = require('./run_start');

const [kBuiltFolder] = process.argv.slice(2);
// Generous: a guard against a page that never gets there, not a measure of speed.
const kPatience = 60000;  // ms
const kTestLimitMs = 10 * 60000;
const kNextBuildMark = '<!-- the next build -->';

// Every line the page's text shows, recorded from its start.
function recordLines() {
  window.linesSeen = [];
  new MutationObserver(() => {
    const line = document.getElementById('line');
    if (line && line.textContent) window.linesSeen.push(line.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The version of the worker that answers the page, asked over a message channel.
async function workerVersion(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const worker = navigator.serviceWorker.controller;
    if (!worker) return resolve(null);
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('version', [channel.port2]);
    setTimeout(() => resolve(null), 2000);
  }));
}

// The icon at `src` decoded by the browser: its size and its corner pixel as #rrggbb.
async function decodeIcon(page, src) {
  return page.evaluate(async (s) => {
    const response = await fetch(s);
    const type = response.headers.get('content-type');
    const bitmap = await createImageBitmap(await response.blob());
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const p = g.getImageData(0, 0, 1, 1).data;
    const hex = (v) => v.toString(16).padStart(2, '0');
    return { ok: response.ok, type, width: bitmap.width, height: bitmap.height,
             corner: '#' + hex(p[0]) + hex(p[1]) + hex(p[2]), alpha: p[3] };
  }, src);
}

async function checkManifest(page) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const theme = document.querySelector('meta[name="theme-color"]');
    const icon = document.querySelector('link[rel="icon"]');
    if (!link) return { missing: 'link rel="manifest"' };
    const response = await fetch(link.href);
    return { ok: response.ok, text: await response.text(), theme: theme && theme.content,
             favicon: icon && icon.getAttribute('href') };
  });
  assert.ok(!found.missing, `the page has no ${found.missing}`);
  assert.ok(found.ok, 'the manifest the page links is not served');
  const manifest = JSON.parse(found.text);
  assert.strictEqual(manifest.name, 'Blazewick!');
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.strictEqual(manifest.orientation, 'any');
  assert.strictEqual(manifest.start_url, './');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.strictEqual(found.theme, manifest.theme_color, 'the page\'s theme-color is the manifest\'s');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && /\bmaskable\b/.test(i.purpose));
    assert.ok(icon, `the manifest has no maskable ${size}x${size} icon`);
    const decoded = await decodeIcon(page, icon.src);
    assert.ok(decoded.ok, `${icon.src} is not served`);
    assert.strictEqual(decoded.type, 'image/png', `${icon.src} is not served as a PNG`);
    assert.deepStrictEqual([decoded.width, decoded.height], [size, size], `${icon.src}'s size`);
    // A maskable icon is opaque to its corners, on the ground the theme colour names.
    assert.strictEqual(decoded.alpha, 255, `${icon.src}'s corner is not opaque`);
    assert.strictEqual(decoded.corner, manifest.theme_color, `${icon.src}'s ground`);
  }
  const favicon = await decodeIcon(page, found.favicon);
  assert.ok(favicon.ok && favicon.type === 'image/png' && favicon.width === 32, `the favicon ${found.favicon}`);
  console.log(`ok - the manifest (fullscreen, any orientation, theme ${manifest.theme_color}), its ` +
              'maskable 192 and 512 pixel icons and the 32 pixel favicon are served and decode');
}

async function main() {
  limitTestTime(kTestLimitMs);
  // A copy of the page, which the test rebuilds as a new version.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-offline-'));
  fs.cpSync(kBuiltFolder, folder, { recursive: true });
  const server = await serve(folder);
  const browser = await launch();
  let failed = false;
  try {
    const context = await browser.newContext();
    await context.addInitScript(recordLines);
    const page = await openPage(context, server.url);
    await titleDrawn(page, kPatience);
    await checkManifest(page);

    // The data's download said in bytes, up to the whole file.
    const dataBytes = fs.statSync(path.join(folder, 'index.data')).size;
    const progress = await page.evaluate(() => ({ last: Module.dataProgress, lines: window.linesSeen }));
    assert.ok(progress.last, 'the page never said how much of its data had come');
    assert.strictEqual(progress.last.total, dataBytes);
    assert.strictEqual(progress.last.loaded, dataBytes);
    const bytesLine = progress.lines.find((l) => /data: [\d.]+ of [\d.]+ MB \(\d+ %\)/.test(l));
    assert.ok(bytesLine, `no line said the download in bytes: ${JSON.stringify(progress.lines)}`);
    console.log(`ok - the download was shown in bytes ("${bytesLine}")`);

    const version = await waitFor('the service worker answering the page', () => workerVersion(page), kPatience);
    console.log(`ok - the service worker (version ${version}) answers the page after one visit`);

    await context.setOffline(true);
    const offline = await openPage(context, server.url);
    await startRun(offline, kPatience);
    assert.deepStrictEqual(offline.errors, [], 'the page offline said errors');
    console.log('ok - with the network cut, the page loads from the service worker and starts a run');
    await offline.close();
    await context.setOffline(false);

    // A new build: the page changes, and so does its worker's version.
    const html = path.join(folder, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('</body>', kNextBuildMark + '\n</body>'));
    const worker = path.join(folder, 'service_worker.js');
    const next = 'next' + version.slice(4);
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(`'${version}'`, `'${next}'`));
    // The reload finds the new worker, which takes over once it has kept the new files.
    await page.reload();
    await waitFor('the new version answering the page', async () => (await workerVersion(page)) === next, kPatience);
    await context.setOffline(true);
    const updated = await openPage(context, server.url);
    const served = await updated.content();
    assert.ok(served.includes(kNextBuildMark), 'the new build\'s page was not served');
    const caches = await updated.evaluate(() => caches.keys());
    assert.deepStrictEqual(caches, ['blazewick-page-' + next], 'the old version\'s cache is still kept');
    await startRun(updated, kPatience);
    console.log(`ok - after a new build (${next}) its files are served, offline too, and the old cache is gone`);
  } catch (e) {
    failed = true;
    console.log(`not ok - ${e.stack || e}`);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
