// Drives the game's page (build/web) in headless Chromium for its test and its bench: serves the
// folder over HTTP, opens the page, and reads the picture on its canvas.
'use strict';
const { spawn } = require('child_process');
const path = require('path');

// playwright-core comes from the folder scripts/web-test.sh installs it into.
const modules = process.env.BLAZEWICK_WEB_NODE_MODULES;
if (!modules) throw new Error('BLAZEWICK_WEB_NODE_MODULES is not set: run this through scripts/web-test.sh');
const { chromium } = require(path.join(modules, 'playwright-core'));

const kChromium = process.env.BLAZEWICK_CHROMIUM || '/usr/bin/chromium';
// The page's window: the picture at 2x, or WIDTHxHEIGHT from BLAZEWICK_WEB_VIEWPORT.
const kViewport = (() => {
  const asked = /^(\d+)x(\d+)$/.exec(process.env.BLAZEWICK_WEB_VIEWPORT || '');
  return asked ? { width: Number(asked[1]), height: Number(asked[2]) } : { width: 1280, height: 960 };
})();
const kSampleGrid = { width: 64, height: 48 };   // the picture averaged into cells, to compare two
const kAnswerGraceMs = 5000;  // a call of waitFor's test may outlast its patience by this much

// python3 -m http.server on a free port; resolves to { url, stop }.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '-d', folder, '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const failed = (why) => reject(new Error(`python3 -m http.server on ${folder}: ${why}`));
    server.on('error', (e) => failed(e.message));
    server.on('exit', (code) => failed(`exited (${code}) before serving: ${said}`));
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) {
        server.removeAllListeners('exit');
        resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
      }
    });
    server.stderr.on('data', () => {});  // the request log
  });
}

// Chromium with sound allowed to start without a click, as a player's click would.
function launch() {
  return chromium.launch({ executablePath: kChromium, args: ['--autoplay-policy=no-user-gesture-required'] });
}

// A page whose canvas can be read back between frames: WebGL keeps its drawing buffer.
// `watch`, when given, runs in the page before its own scripts.
async function openPage(context, url, watch) {
  const page = await context.newPage();
  if (watch) await page.addInitScript(watch);
  await page.setViewportSize(kViewport);
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, options) {
      if (kind === 'webgl' || kind === 'webgl2' || kind === 'experimental-webgl')
        options = Object.assign({}, options, { preserveDrawingBuffer: true });
      return getContext.call(this, kind, options);
    };
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(url);
  return page;
}

// The canvas (or `region` of it: x, y, width, height as fractions) averaged into kSampleGrid
// cells of 0..255 grey, and the share of cells that are not black.
async function samplePicture(page, region) {
  return page.evaluate(([grid, r]) => {
    const canvas = document.getElementById('canvas');
    if (!canvas || canvas.width === 0 || canvas.height === 0) return { cells: [], lit: 0 };
    const small = document.createElement('canvas');
    small.width = grid.width;
    small.height = grid.height;
    const g = small.getContext('2d');
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'high';
    r = r || { x: 0, y: 0, width: 1, height: 1 };
    g.drawImage(canvas, r.x * canvas.width, r.y * canvas.height, r.width * canvas.width,
                r.height * canvas.height, 0, 0, grid.width, grid.height);
    const pixels = g.getImageData(0, 0, grid.width, grid.height).data;
    const cells = [];
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const grey = (pixels[i] * 3 + pixels[i + 1] * 6 + pixels[i + 2]) / 10;
      cells.push(grey);
      if (grey > 8) ++lit;
    }
    return { cells, lit: lit / cells.length };
  }, [kSampleGrid, region]);
}

// Mean difference of two samples' cells, 0..255.
function pictureDifference(a, b) {
  if (a.cells.length !== b.cells.length || a.cells.length === 0) return 255;
  let sum = 0;
  for (let i = 0; i < a.cells.length; ++i) sum += Math.abs(a.cells[i] - b.cells[i]);
  return sum / a.cells.length;
}

// Polls `test` (an async function answering a value or null) until it answers, or throws after
// `timeoutMs` naming `what`; also when a call of `test` itself hangs (a page whose script never
// gives the browser back answers nothing).
async function waitFor(what, test, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    let timer;
    const hung = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: the page stopped answering`)),
                         Math.max(until - Date.now(), 0) + kAnswerGraceMs);
    });
    const value = await Promise.race([test(), hung]).finally(() => clearTimeout(timer));
    if (value) return value;
    if (Date.now() > until) throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Ends the process as failed when the test is still running after `limitMs`: a page whose
// script never gives the browser back would otherwise hang a call into it for ever.
function limitTestTime(limitMs) {
  setTimeout(() => {
    console.log(`not ok - the test did not end within ${limitMs / 1000} s (the page stopped answering?)`);
    process.exit(1);
  }, limitMs).unref();
}

module.exports = { serve, launch, openPage, samplePicture, pictureDifference, waitFor, limitTestTime };
