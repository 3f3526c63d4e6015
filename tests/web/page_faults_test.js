// The page where pages go wrong, in headless Chromium: the picture fills the canvas at every
// device pixel ratio and after a zoom, on both render paths; two tabs saving at once keep both
// tabs' saves; the browser's shortcuts and Tab pass the game by; full screen and its setting
// follow the page; a page that cannot load says so with a Retry, and plays without saving where
// there is no IndexedDB; the Replays list waits for the store; and a display too slow for every
// frame draws only the last of each animation frame's. Run by scripts/web-test.sh; prints one
// line per check and exits non-zero when any fails.
//   node page_faults_test.js PAGE_FOLDER [SHOT_FOLDER]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, samplePicture, waitFor, limitTestTime } = require('./page_driver');

const [kFolder, kShots] = process.argv.slice(2);
const kPatience = 60000;  // ms: a guard against a page that never gets there, not a measure
const kTestLimitMs = 15 * 60000;
const kLitShare = 0.05;   // of the picture's cells not black: the title is drawn
const kSettleMs = 2500;   // the title's fade-in, before its picture is compared
const kBoxSlack = 2;      // cells of the 64 x 48 sample grid a lit box may differ by
const kSaves = '/save';
const kBestScore = `${kSaves}/data/blazewick/Hiscore.sav`;
const kReplays = `${kSaves}/data/blazewick/replays`;
const kSettings = `${kSaves}/config/blazewick/settings.ini`;
const kRunA = 'run-20260101-101010-00-00000017.replay';
const kRunB = 'run-20260101-111111-00-00000000.replay';

// Makes the page believe its WebGL runs on a GPU, so that the game keeps WebGL.
function pretendGpu() {
  const kRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  for (const kind of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const get = kind.prototype.getParameter;
    kind.prototype.getParameter = function(what) { return what === kRenderer ? 'A graphics card' : get.call(this, what); };
  }
}

// WebGL keeps its drawing buffer, so that its canvas can be read back between frames.
function keepDrawingBuffer() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, options) {
    if (kind === 'webgl' || kind === 'webgl2' || kind === 'experimental-webgl')
      options = Object.assign({}, options, { preserveDrawingBuffer: true });
    return getContext.call(this, kind, options);
  };
}

async function open(context, url, ...initScripts) {
  const page = await context.newPage();
  await page.addInitScript(keepDrawingBuffer);
  for (const script of initScripts) await page.addInitScript(script);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  if (url) await page.goto(url);
  return page;
}

async function titleDrawn(page) {
  return waitFor('the title drawn', async () => {
    const sample = await samplePicture(page);
    return sample.lit > kLitShare ? sample : null;
  }, kPatience);
}

// The box of lit cells in a sample, in grid cells.
function litBox(sample) {
  const kWidth = 64;
  let left = kWidth, right = -1, top = 1e9, bottom = -1;
  sample.cells.forEach((grey, i) => {
    if (grey <= 8) return;
    const x = i % kWidth, y = Math.floor(i / kWidth);
    left = Math.min(left, x); right = Math.max(right, x);
    top = Math.min(top, y); bottom = Math.max(bottom, y);
  });
  return { left, right, top, bottom };
}

function sameBox(a, b) {
  return ['left', 'right', 'top', 'bottom'].every((side) => Math.abs(a[side] - b[side]) <= kBoxSlack);
}

async function shoot(page, name) {
  if (!kShots) return;
  fs.mkdirSync(kShots, { recursive: true });
  await page.screenshot({ path: path.join(kShots, `${name}.png`) });
}

// The title's lit box at `ratio` on one render path, in a fresh context (nothing saved).
async function titleBoxAt(browser, url, ratio, gpu) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: ratio });
  try {
    const page = await open(context, url, ...(gpu ? [pretendGpu] : []));
    await titleDrawn(page);
    await page.waitForTimeout(kSettleMs);
    // The software renderer draws in the canvas's 2D context, which WebGL's use leaves none of.
    const software = await page.evaluate(() => document.getElementById('canvas').getContext('2d') !== null);
    assert.strictEqual(software, !gpu, `the ${gpu ? 'WebGL' : 'software'} path is the one in use`);
    const box = litBox(await samplePicture(page));
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await shoot(page, `ratio-${ratio}-${gpu ? 'webgl' : 'software'}`);
    // A zoom at run time: the page's CSS pixels shrink and the ratio grows.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 640, height: 480, deviceScaleFactor: ratio * 1.25, mobile: false });
    await page.waitForTimeout(kSettleMs);
    const zoomed = litBox(await samplePicture(page));
    await shoot(page, `ratio-${ratio}-zoomed-${gpu ? 'webgl' : 'software'}`);
    return { box, zoomed, canvas };
  } finally {
    await context.close();
  }
}

async function checkHighDpi(browser, url) {
  for (const gpu of [false, true]) {
    const reference = await titleBoxAt(browser, url, 1, gpu);
    for (const ratio of [1.25, 2, 3]) {
      const at = await titleBoxAt(browser, url, ratio, gpu);
      const where = `ratio ${ratio} on the ${gpu ? 'WebGL' : 'software'} path (canvas ${at.canvas.join(' x ')})`;
      assert.ok(sameBox(at.box, reference.box),
                `${where}: the title lies in ${JSON.stringify(at.box)} of the canvas, at ratio 1 in ${JSON.stringify(reference.box)}`);
      assert.ok(sameBox(at.zoomed, reference.box),
                `${where}, zoomed to 125 %: the title lies in ${JSON.stringify(at.zoomed)}, at ratio 1 in ${JSON.stringify(reference.box)}`);
    }
    console.log(`ok - on the ${gpu ? 'WebGL' : 'software'} path the title fills the canvas at ratios 1, 1.25, 2 ` +
                `and 3, and after a zoom (lit cells ${JSON.stringify(reference.box)})`);
  }
}

// Writes a save file as the game's one writer does: a temporary file, then renamed into place.
async function writeSave(page, file, text) {
  const before = await page.evaluate(() => Module.savesSynced || 0);
  await page.evaluate(([f, t]) => {
    Module.FS.mkdirTree(f.replace(/\/[^/]*$/, ''));
    Module.FS.writeFile(`${f}.tmp`, t);
    Module.FS.rename(`${f}.tmp`, f);
  }, [file, text]);
  await waitFor(`${file} stored`, () => page.evaluate((n) => (Module.savesSynced || 0) > n, before), kPatience);
}

const readSave = (page, file) => page.evaluate((f) => {
  try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
}, file);

// The game starts once the store is read into its folder.
const storeRead = (page) => waitFor('the store read', () => page.evaluate(() => !!(window.Module && Module.calledRun)),
                                    kPatience);

async function checkTwoTabs(browser, url) {
  const context = await browser.newContext();
  try {
    // A first visit: the game writes its settings, all at their defaults.
    const first = await open(context, url);
    await waitFor('the first settings stored', () => first.evaluate((f) => {
      try { Module.FS.stat(f); } catch (e) { return false; }
      return (Module.savesSynced || 0) > 0;
    }, kSettings), kPatience);
    await first.close();
    // Both tabs open before either saves: each has its own view of the folder. Each game holds
    // the settings it read, and writes all of them with its own change.
    const a = await open(context, url);
    const b = await open(context, url);
    await Promise.all([storeRead(a), storeRead(b)]);
    const readA = await readSave(a, kSettings), readB = await readSave(b, kSettings);
    assert.match(readA, /music = 100/);
    assert.match(readB, /scale = auto/);
    await writeSave(a, kBestScore, '17\n');
    await writeSave(a, `${kReplays}/${kRunA}`, 'run A');
    await writeSave(a, kSettings, readA.replace('music = 100', 'music = 40'));
    await writeSave(b, kBestScore, '0\n');
    await writeSave(b, `${kReplays}/${kRunB}`, 'run B');
    await writeSave(b, kSettings, readB.replace('effects = 100', 'effects = 30'));
    await writeSave(b, kSettings, readB.replace('effects = 100', 'effects = 30').replace('scale = auto', 'scale = whole'));
    const later = await open(context, url);
    await storeRead(later);
    assert.strictEqual(await readSave(later, kBestScore), '17\n', 'the best score after both tabs saved');
    const runs = await later.evaluate((f) => Module.FS.readdir(f).filter((n) => n.endsWith('.replay')).sort(), kReplays);
    assert.deepStrictEqual(runs, [kRunA, kRunB], 'the runs kept after both tabs saved');
    const settings = await readSave(later, kSettings);
    for (const line of ['music = 40', 'effects = 30', 'scale = whole'])
      assert.ok(settings.includes(line), `the settings after both tabs saved hold '${line}':\n${settings}`);
    // No temporary file of the writer's comes back from the store.
    const leftovers = await later.evaluate(() => Module.FS.readdir('/save/config/blazewick'));
    assert.ok(!leftovers.some((n) => n.endsWith('.tmp')), `the settings folder holds ${leftovers}`);
    console.log('ok - two tabs saving: the higher best score, both runs and each tab\'s own settings lines are kept');
  } finally {
    await context.close();
  }
}

// A key sent to the canvas as the browser sends it; answers whether its default was left alone.
async function keyPasses(page, key, code, keyCode, mods) {
  return page.evaluate(([k, c, kc, m]) => {
    const event = new KeyboardEvent('keydown', Object.assign({ key: k, code: c, keyCode: kc, which: kc, bubbles: true,
                                                               cancelable: true }, m));
    return Module.canvas.dispatchEvent(event);
  }, [key, code, keyCode, mods || {}]);
}

async function checkKeys(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await open(context, url);
    await titleDrawn(page);
    const shortcuts = [
      ['F5', 'F5', 116], ['F12', 'F12', 123], ['r', 'KeyR', 82, { ctrlKey: true }], ['w', 'KeyW', 87, { ctrlKey: true }],
      ['t', 'KeyT', 84, { ctrlKey: true }], ['l', 'KeyL', 76, { ctrlKey: true }], ['=', 'Equal', 187, { ctrlKey: true }],
      ['-', 'Minus', 189, { ctrlKey: true }], ['0', 'Digit0', 48, { ctrlKey: true }],
      ['ArrowLeft', 'ArrowLeft', 37, { altKey: true }],
    ];
    for (const [key, code, keyCode, mods] of shortcuts)
      assert.strictEqual(await keyPasses(page, key, code, keyCode, mods), true, `${JSON.stringify(mods || {})} ${key} reaches the browser`);
    // The game's own keys are still the game's (SDL leaves the default of those that type text).
    for (const [key, code, keyCode] of [['ArrowLeft', 'ArrowLeft', 37], ['ArrowUp', 'ArrowUp', 38]])
      assert.strictEqual(await keyPasses(page, key, code, keyCode), false, `${code} is taken by the game`);
    assert.strictEqual(await page.evaluate(() => document.activeElement === Module.canvas), true,
                       'the canvas has the focus from the start');
    // Tab moves to the page's buttons, which show, and Enter works them.
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'replays-button', 'the focus after Tab');
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById('buttons')).opacity);
    assert.strictEqual(shown, '1', 'the buttons show while one has the focus');
    await page.keyboard.press('Enter');
    assert.strictEqual(await page.evaluate(() => document.getElementById('replays').hidden), false, 'Enter on Replays opens the list');
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'fullscreen', 'the focus after a second Tab');
    console.log('ok - the browser\'s shortcuts pass the game by, its keys stay its own, and Tab reaches the buttons');
  } finally {
    await context.close();
  }
}

const fullscreenSetting = async (page) => {
  const text = await readSave(page, kSettings);
  const m = /fullscreen\s*=\s*(\w+)/.exec(text || '');
  return m ? m[1] : null;
};

async function checkFullscreen(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await open(context, url);
    await titleDrawn(page);
    const state = async (want) => {
      await waitFor(`full screen ${want}`, async () => {
        const full = await page.evaluate(() => !!document.fullscreenElement);
        return full === want && (await fullscreenSetting(page)) === String(want);
      }, kPatience);
    };
    await page.keyboard.press('F11');
    await state(true);
    // The browser leaves full screen by itself (its Escape).
    await page.evaluate(() => document.exitFullscreen());
    await state(false);
    await page.keyboard.press('F11');
    await state(true);
    await page.keyboard.press('F11');
    await state(false);
    console.log('ok - F11 goes full screen at once, the browser leaving it is followed, and the setting says what is so');
  } finally {
    await context.close();
  }
}

async function lineOf(page) {
  return page.evaluate(() => document.getElementById('line').textContent);
}

async function checkLoadFailures(browser, url) {
  const cases = [
    { file: 'index.data', how: (route) => route.abort('connectionreset'), says: /index\.data/ },
    { file: 'index.wasm', how: (route) => route.abort('connectionreset'), says: /index\.wasm/ },
    { file: 'index.js', how: (route) => route.fulfill({ status: 404, body: 'not here' }), says: /index\.js/ },
  ];
  for (const c of cases) {
    const context = await browser.newContext();
    try {
      let failing = true;
      await context.route(`**/${c.file}`, (route) => (failing ? c.how(route) : route.continue()));
      const page = await open(context, url);
      await waitFor(`a line on ${c.file} failing`, () => page.locator('#retry').isVisible(), kPatience);
      const line = await lineOf(page);
      assert.match(line, c.says, `the line when ${c.file} fails: '${line}'`);
      assert.ok(!/Downloading|Loading/.test(line), `the line when ${c.file} fails: '${line}'`);
      failing = false;
      await Promise.all([page.waitForEvent('load'), page.click('#retry')]);
      await titleDrawn(page);
      console.log(`ok - ${c.file} failing: '${line}', and Retry loads the game`);
    } finally {
      await context.close();
    }
  }
  // No IndexedDB: the game plays, and the page says nothing is kept.
  const context = await browser.newContext();
  try {
    const page = await open(context, url, () => {
      Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
    });
    await titleDrawn(page);
    const line = await lineOf(page);
    assert.match(line, /without saving: this browser has no IndexedDB/, `the line without IndexedDB: '${line}'`);
    console.log(`ok - without IndexedDB the game plays and says so: '${line}'`);
  } finally {
    await context.close();
  }
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  try {
    const page = await open(noScript, url);
    const text = await page.locator('#noscript-line').textContent();
    assert.match(text, /JavaScript/, `the line without JavaScript: '${text}'`);
    assert.strictEqual(await page.locator('#line').isVisible(), false, 'the loading line without JavaScript');
    console.log(`ok - without JavaScript the page says '${text}'`);
  } finally {
    await noScript.close();
  }
}

// Holds the page's IndexedDB from answering until window.releaseStore() is called.
function holdStore() {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  window.releaseStore = () => release();
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function(name, version) {
    const factory = this;
    const waiting = {};
    held.then(() => {
      const real = open.call(factory, name, version);
      Object.defineProperty(waiting, 'result', { get: () => real.result });
      for (const handler of ['onupgradeneeded', 'onsuccess', 'onerror', 'onblocked'])
        real[handler] = (event) => { if (waiting[handler]) waiting[handler].call(real, event); };
    });
    return waiting;
  };
}

async function checkReplaysWhileLoading(browser, url) {
  const context = await browser.newContext();
  try {
    const first = await open(context, url);
    await storeRead(first);
    await writeSave(first, `${kReplays}/${kRunA}`, 'run A');
    await first.close();
    const page = await open(context, url, holdStore);
    await page.waitForFunction(() => window.Module && Module.FS, null, { timeout: kPatience });
    await page.mouse.move(100, 100);
    await page.mouse.move(120, 110);
    await page.click('#replays-button');
    const waiting = await page.locator('#replays').textContent();
    assert.ok(!/No replays kept yet/.test(waiting), `the list while the store loads: '${waiting}'`);
    await page.evaluate(() => window.releaseStore());
    await waitFor('the kept run listed', async () => (await page.locator('#replays a').count()) === 1, kPatience);
    const listed = await page.locator('#replays a').textContent();
    assert.match(listed, /score 17/);
    console.log(`ok - the Replays list says '${waiting}' while the store loads, then lists '${listed}'`);
  } finally {
    await context.close();
  }
}

// The display gives an animation frame only every third of its own: three game frames run in each.
function slowDisplay() {
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request(() => request(() => request(callback)));
}

async function checkSlowDisplay(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await open(context, url, slowDisplay);
    await titleDrawn(page);
    const counts = () => page.evaluate(() => ({ shown: Module.frameStats.shown, drawn: Module.frameStats.drawn }));
    const before = await counts();
    await page.waitForTimeout(3000);
    const after = await counts();
    const shown = after.shown - before.shown, drawn = after.drawn - before.drawn;
    assert.ok(shown > 30, `game frames run in 3 s: ${shown}`);
    // One in three drawn; a third more for the frames whose animation frame ran fewer.
    assert.ok(drawn * 2 < shown, `of ${shown} game frames ${drawn} were drawn`);
    assert.ok((await samplePicture(page)).lit > kLitShare, 'the title still shows');
    console.log(`ok - with an animation frame every third display frame, ${drawn} of ${shown} game frames are drawn`);
  } finally {
    await context.close();
  }
}

async function main() {
  limitTestTime(kTestLimitMs);
  const server = await serve(kFolder);
  const browser = await launch();
  let failures = 0;
  const checks = [checkHighDpi, checkTwoTabs, checkKeys, checkFullscreen, checkLoadFailures,
                  checkReplaysWhileLoading, checkSlowDisplay];
  const only = process.env.BLAZEWICK_WEB_ONLY;  // a check's name, to run it alone
  try {
    for (const check of checks) {
      if (only && check.name !== only) continue;
      try {
        await check(browser, server.url);
      } catch (e) {
        ++failures;
        console.log(`not ok - ${check.name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failures ? 1 : 0);
}

main();
