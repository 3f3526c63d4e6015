// The game's page played by touch in headless Chromium, on a phone (390 x 844 at 3x) and a
// tablet (1024 x 768), touches sent as the device sends them (CDP Input.dispatchTouchEvent):
// the controls show outside the picture in portrait and beside it in landscape; a tap starts a
// run, which steers and fires with two fingers held while a third bombs; turning the phone
// keeps the run; a key hides the controls until the next touch; the pause and options pages
// open and change a setting by taps and the Back button, and the setting is kept after a
// reload; and the run's replay checks natively with the score the page kept. A screenshot of
// each layout goes to SHOT_FOLDER. Run by scripts/web-test.sh.
//   node touch_test.js PAGE_FOLDER NATIVE_SIM ASSET_DIR SHOT_FOLDER
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, waitFor, limitTestTime } = require('./page_driver');

const [kFolder, kNativeSim, kAssets, kShots] = process.argv.slice(2);
const kPatience = 60000;          // ms: a guard against a page that never gets there
const kTestLimitMs = 10 * 60000;  // the whole test, which takes about two minutes
const kReplayFolder = '/save/data/blazewick/replays';
const kBestScorePath = '/save/data/blazewick/Hiscore.sav';
const kSettingsPath = '/save/config/blazewick/settings.ini';
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kTablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
// The kit's bits (platform/sdl/kit_touch.h, platform/keys/game_keys.h).
const kFire = 1 << 1, kWeapon = 1 << 2, kBomb = 1 << 3, kRight = 1 << 8, kLeft = 1 << 7;
const kScenePlay = 1;
// Snapshot codes in a replay's dump: Z fires, C bombs, the arrows steer.
const kCodeFire = 44, kCodeLeft = 203, kCodeRight = 205;
const kSteerMs = 700;      // each way, while firing
const kSteerRounds = 14;

// --- touches, as a touch screen sends them: every finger down is listed in each event ---
function touchScreen(cdp) {
  const down = new Map();  // id: { x, y }
  let nextId = 1;
  const points = () => [...down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8 }));
  return {
    async press(x, y) {
      const id = nextId++;
      down.set(id, { x, y });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
      return id;
    },
    async move(id, x, y) {
      down.set(id, { x, y });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
    },
    async lift(id) {
      // Chromium's touchEnd releases the points it lists, the others staying down.
      const p = down.get(id);
      down.delete(id);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
    },
    async tap(x, y) {
      const id = await this.press(x, y);
      await new Promise((r) => setTimeout(r, 60));
      await this.lift(id);
    },
  };
}

let lastPage = null;  // shown in a screenshot when a check fails
async function openTouchPage(browser, device, url) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(url);
  lastPage = page;
  const cdp = await context.newCDPSession(page);
  return { context, page, touch: touchScreen(cdp) };
}

// What the kit says of the game (platform/sdl/kit_touch.h), -1 before it runs.
function kitView(page) {
  return page.evaluate(() => (typeof Module._blazewick_touch_view === 'function' && runtimeInitialized &&
                              !runtimeExited) ? Module._blazewick_touch_view() : -1);
}
const playing = (v) => v >= 0 && (v & 3) === kScenePlay && (v & 4) === 0;
const pageOpen = (v) => v >= 0 && (v & 4) !== 0;

// The title up: the kit runs and has shown its frames (where the picture lands on the canvas
// is the page's own concern, checked by its own test).
async function titleDrawn(page) {
  await waitFor('the title shown', async () => {
    const v = await kitView(page);
    return v >= 0 && (v & 32) !== 0 && (v & 3) === 0 &&
           (await page.evaluate(() => (Module.frameStats && Module.frameStats.shown) || 0)) > 30;
  }, kPatience);
}

// The 640 x 480 picture in the page's CSS pixels: 4:3, as large as fits, centred in the canvas.
async function pictureRect(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const w = Math.min(box.width, box.height * 4 / 3), h = w * 3 / 4;
    return { x: box.left + (box.width - w) / 2, y: box.top + (box.height - h) / 2, w, h };
  });
}
// Row `row` of a page of `rows` rows (platform/menu/menu_layout.cpp), in CSS pixels.
async function rowPoint(page, rows, row) {
  const pic = await pictureRect(page);
  const panelH = 40 + rows * 24 + 28;
  const y = Math.floor((480 - panelH) / 2) + 40 + row * 24 + 12;
  return { x: pic.x + 320 * pic.w / 640, y: pic.y + y * pic.h / 480 };
}
async function center(page, selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is on the page`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}

// Taps the picture until a run is in play: the first start's card closes on the first tap.
async function startByTap(page, touch) {
  await titleDrawn(page);
  await waitFor('a run started by a tap', async () => {
    const pic = await pictureRect(page);
    await touch.tap(pic.x + pic.w / 2, pic.y + pic.h * 0.6);
    await page.waitForTimeout(700);
    return playing(await kitView(page));
  }, kPatience);
}

// The controls' boxes, and whether each lies outside the picture.
async function controls(page) {
  return page.evaluate(() => {
    const pic = Module.touch.place.picture;
    return ['touch-stick', 'touch-fire', 'touch-switch', 'touch-bomb'].map((id) => {
      const b = document.getElementById(id).getBoundingClientRect();
      const outside = b.top >= pic.y + pic.h - 0.5 || b.bottom <= pic.y + 0.5 ||
                      b.left >= pic.x + pic.w - 0.5 || b.right <= pic.x + 0.5;
      const onScreen = b.left >= 0 && b.top >= 0 && b.right <= innerWidth && b.bottom <= innerHeight;
      return { id, outside, onScreen, below: b.top >= pic.y + pic.h - 0.5, box: [b.left, b.top, b.width, b.height] };
    });
  });
}

async function shot(page, name) {
  fs.mkdirSync(kShots, { recursive: true });
  const file = path.join(kShots, name);
  await page.screenshot({ path: file });
  return file;
}

function readFileIn(page, p) {
  return page.evaluate((file) => {
    try { return Module.FS.readFile(file, { encoding: 'utf8' }); } catch (e) { return null; }
  }, p);
}

// The native simulator on the replay `bytes`, in a fresh folder: its verdict, and the state of
// play at the frames asked (one JSON line each).
function nativeCheck(bytes, frames) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-touch-'));
  try {
    for (const f of ['Graphics.data', 'Sound.data']) fs.copyFileSync(path.join(kAssets, f), path.join(work, f));
    const run = path.join(work, 'run.replay');
    fs.writeFileSync(run, bytes);
    const verdict = execFileSync(kNativeSim, ['--replay', run, '--workdir', work], { encoding: 'utf8' }).trim();
    const length = Number((/frames (\d+)/.exec(verdict) || [0, 0])[1]);
    const asked = frames(length);
    const dump = path.join(work, 'states.json');
    execFileSync(kNativeSim, ['--replay', run, '--seek', asked.join(','), '--dump', dump, '--workdir', work]);
    const states = fs.readFileSync(dump, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    return { verdict, states };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function phone(browser, url) {
  const { page, touch } = await openTouchPage(browser, kPhone, url);
  await titleDrawn(page);
  assert.ok(await page.evaluate(() => Module.touch.mode), 'a phone (pointer: coarse) starts in touch mode');
  await waitFor('the pages in touch mode', async () => ((await kitView(page)) & 16) !== 0, kPatience);
  assert.ok(await page.locator('#touch-menu').isVisible(), 'the menu button shows on the title');
  assert.ok(await page.locator('#touch').isHidden(), 'the controls are hidden on the title');
  console.log('ok - a phone opens in touch mode: the menu button shows, the controls wait for a run');

  await startByTap(page, touch);
  await waitFor('the controls shown', () => page.locator('#touch').isVisible(), kPatience);
  const placed = await controls(page);
  const layout = await page.evaluate(() => Module.touch.place.layout);
  assert.strictEqual(layout, 'below', 'portrait layout');
  for (const c of placed) {
    assert.ok(c.outside && c.below && c.onScreen, `${c.id} at ${c.box.map(Math.round)} lies below the picture`);
  }
  console.log(`ok - a tap starts a run, and in portrait the controls sit below the picture (${
    placed.map((c) => c.id.replace('touch-', '')).join(', ')})`);
  console.log(`  screenshot: ${await shot(page, 'phone-portrait.png')}`);

  // Pause by the corner button; Options and Touch controls by taps, where a tap on Opacity
  // steps it and one on Auto-fire turns it on; Back leaves each page.
  const stick = await center(page, '#touch-stick');
  const reach = stick.box.width * 0.45;
  const held = () => page.evaluate(() => Module.touch.held);
  const corner = await center(page, '#touch-menu');
  const step = async (rows, row) => {
    const p = await rowPoint(page, rows, row);
    await touch.tap(p.x, p.y);
    await page.waitForTimeout(400);
  };
  const touchSettings = () => page.evaluate(() => Module._blazewick_touch_settings());
  const touchPage = async () => {
    await touch.tap(corner.x, corner.y);
    await waitFor('the pause page', async () => pageOpen(await kitView(page)), kPatience);
    assert.strictEqual(await page.locator('#touch-menu').textContent(), 'Back');
    await step(4, 1);  // Paused: Resume, Options, Controls, Quit
    await step(11, 5);  // Options by touch: volumes, Full screen, Scale, Escape, Touch controls, Keys, Pad, Sound, Board, Defaults
  };
  const backToPlay = async () => {
    for (let i = 0; i < 3; ++i) {
      await touch.tap(corner.x, corner.y);
      await page.waitForTimeout(400);
    }
    await waitFor('the run in play again', async () => playing(await kitView(page)), kPatience);
  };
  const before = await touchSettings();
  assert.strictEqual(before & (1 << 17), 0, 'auto-fire is off at first');
  assert.strictEqual((before >> 8) & 255, 60, 'opacity is 60 % at first');
  await touchPage();
  const synced = await page.evaluate(() => Module.savesSynced || 0);
  await step(4, 1);  // Touch controls: Size, Opacity, Stick, Auto-fire
  await step(4, 3);
  await waitFor('opacity 70 % and auto-fire on', async () => {
    const now = await touchSettings();
    return ((now >> 8) & 255) === 70 && (now & (1 << 17)) !== 0;
  }, 5000);
  await waitFor('the settings saved to IndexedDB', () =>
    page.evaluate((n) => (Module.savesSynced || 0) > n, synced), kPatience);
  const ini = await readFileIn(page, kSettingsPath);
  assert.match(ini, /^opacity = 70$/m);
  assert.match(ini, /^auto_fire = true$/m);
  console.log(`  screenshot: ${await shot(page, 'phone-touch-options.png')}`);
  await backToPlay();
  const opacity = await page.evaluate(() => getComputedStyle(document.getElementById('touch')).opacity);
  assert.strictEqual(opacity, '0.7', 'the controls drawn at the new opacity');
  console.log('ok - the corner button pauses; taps open Options and Touch controls, step the opacity and turn auto-fire on; Back leaves each page');

  // Auto-fire: the steering finger alone fires; then off again, by taps.
  const s2 = await touch.press(stick.x, stick.y);
  await touch.move(s2, stick.x - reach, stick.y);
  await page.waitForTimeout(300);
  assert.strictEqual((await held()) & (kFire | kLeft), kFire | kLeft, 'auto-fire fires while steering');
  await touch.lift(s2);
  await page.waitForTimeout(200);
  assert.strictEqual((await held()) & kFire, 0, 'auto-fire stops with the steering finger');
  await touchPage();
  await step(4, 3);
  await waitFor('auto-fire off', async () => ((await touchSettings()) & (1 << 17)) === 0, 5000);
  await backToPlay();
  console.log('ok - with auto-fire the steering finger fires, and lets go with it');

  // Two fingers held at once, the stick and Fire, the stick weaving; a third taps Bomb.
  const fire = await center(page, '#touch-fire');
  const bomb = await center(page, '#touch-bomb');
  const steer = await touch.press(stick.x, stick.y);
  const firing = await touch.press(fire.x, fire.y);
  let sawRightAndFire = false, sawLeftAndFire = false, bombed = false;
  for (let round = 0; round < kSteerRounds; ++round) {
    const right = round % 2 === 0;
    await touch.move(steer, stick.x + (right ? reach : -reach), stick.y + 4);
    await page.waitForTimeout(kSteerMs / 2);
    const h = await held();
    if (right && (h & (kRight | kFire)) === (kRight | kFire)) sawRightAndFire = true;
    if (!right && (h & (kLeft | kFire)) === (kLeft | kFire)) sawLeftAndFire = true;
    if (round === 5) {
      const b = await touch.press(bomb.x, bomb.y);
      await page.waitForTimeout(80);
      assert.strictEqual((await held()) & (kBomb | kFire), kBomb | kFire, 'Bomb and Fire held at once');
      await touch.lift(b);
      await page.waitForTimeout(80);
      assert.strictEqual((await held()) & (kBomb | kFire), kFire, 'Bomb let go, Fire still held');
      bombed = true;
    }
    await page.waitForTimeout(kSteerMs / 2);
  }
  assert.ok(sawRightAndFire && sawLeftAndFire && bombed, 'steered both ways while firing, and bombed');
  assert.ok(((await held()) & kWeapon) === 0, 'Switch is not held by the others');
  await touch.lift(firing);
  await page.waitForTimeout(300);
  assert.strictEqual((await held()) & kFire, 0, 'Fire let go');
  console.log('ok - the stick steers both ways while Fire is held by a second finger, and a third taps Bomb meanwhile');

  // Turning the phone keeps the run: the controls go beside the picture.
  await page.setViewportSize({ width: 844, height: 390 });
  await waitFor('the landscape layout', async () =>
    (await page.evaluate(() => Module.touch.place.layout)) === 'beside', kPatience);
  await page.waitForTimeout(500);
  assert.ok(playing(await kitView(page)), 'the run is still in play after turning');
  for (const c of await controls(page)) assert.ok(c.outside && c.onScreen, `${c.id} at ${c.box.map(Math.round)} beside the picture`);
  console.log('ok - turning the phone keeps the run, and in landscape the controls sit beside the picture');
  console.log(`  screenshot: ${await shot(page, 'phone-landscape.png')}`);
  await page.setViewportSize(kPhone.viewport);
  await touch.lift(steer);
  await waitFor('the portrait layout again', async () =>
    (await page.evaluate(() => Module.touch.place.layout)) === 'below', kPatience);

  // A key hides the controls until the next touch.
  await page.keyboard.press('Shift');
  await waitFor('the controls hidden by a key', () => page.locator('#touch').isHidden(), kPatience);
  assert.ok(await page.locator('#touch-menu').isHidden(), 'the menu button hidden by a key');
  const pic = await pictureRect(page);
  await touch.tap(pic.x + 10, pic.y + pic.h + 10);
  await waitFor('the controls back at a touch', () => page.locator('#touch').isVisible(), kPatience);
  console.log('ok - a key hides the touch controls, and the next touch shows them again');

  // Quit from the menu (a run lost meanwhile is on the scores or the title, whose menu has
  // one more row): the run is kept.
  await touch.tap(corner.x, corner.y);
  await waitFor('the menu', async () => pageOpen(await kitView(page)), kPatience);
  const rows = playing(await kitView(page)) || ((await kitView(page)) & 3) === kScenePlay ? 4 : 5;
  await step(rows, rows - 1);
  await waitFor('the game ended', () => page.evaluate(() => Module.gameEnded === true), kPatience);
  const best = await readFileIn(page, kBestScorePath);
  assert.ok(best !== null && /^\d+\s*$/.test(best), `a best score was kept (${JSON.stringify(best)})`);
  const names = await page.evaluate((f) => Module.FS.readdir(f).filter((n) => n.endsWith('.replay')), kReplayFolder);
  assert.strictEqual(names.length, 1, `runs kept: ${names}`);
  const bytes = await page.evaluate((p) => Array.from(Module.FS.readFile(p)), `${kReplayFolder}/${names[0]}`);

  // The settings changed by taps are kept after a reload.
  await page.reload();
  await titleDrawn(page);
  await waitFor('the kept settings read', async () =>
    (((await page.evaluate(() => runtimeInitialized ? Module._blazewick_touch_settings() : 0)) >> 8) & 255) === 70, kPatience);
  console.log('ok - the opacity set by taps is still 70 % after a reload');

  // The run natively: the same score, fire held with either direction, and a bomb gone.
  const { verdict, states } = nativeCheck(Buffer.from(bytes), (length) => {
    const frames = [];
    for (let f = 5; f < length; f += 5) frames.push(f);
    frames.push(length);
    return frames;
  });
  assert.match(verdict, new RegExp(`^ok: score ${Number(best)}, level \\d+, frames \\d+$`));
  const heldTogether = (code) => states.some((s) => s.keyboard_state.held.includes(kCodeFire) &&
                                                    s.keyboard_state.held.includes(code));
  assert.ok(heldTogether(kCodeRight) && heldTogether(kCodeLeft), 'the replay holds fire with right, and with left');
  const bombs = states.map((s) => JSON.stringify(s).match(/"bombs":(\d+)/)).filter(Boolean).map((m) => Number(m[1]));
  assert.ok(bombs.length > 0 && Math.min(...bombs) < bombs[0], `a bomb was used (bombs ${bombs[0]} to ${Math.min(...bombs)})`);
  console.log(`ok - the touch run's replay checks natively: ${verdict}; fire held with both directions, a bomb used`);

  assert.deepStrictEqual(page.errors.filter((e) => !/WebGL|GPU stall|software/i.test(e)), [], 'errors on the phone\'s console');
}

async function tablet(browser, url) {
  const { page, touch } = await openTouchPage(browser, kTablet, url);
  await startByTap(page, touch);
  await waitFor('the controls shown', () => page.locator('#touch').isVisible(), kPatience);
  assert.strictEqual(await page.evaluate(() => Module.touch.place.layout), 'over', 'a 4:3 screen leaves no room');
  const opacity = Number(await page.evaluate(() => getComputedStyle(document.getElementById('touch')).opacity));
  assert.ok(opacity > 0 && opacity <= 0.5, `over the picture the controls are half seen through (${opacity})`);
  for (const c of await controls(page)) assert.ok(c.onScreen, `${c.id} at ${c.box.map(Math.round)} on screen`);
  const placed = await page.evaluate(() => Module.touch.place);
  assert.ok(placed.stick.x < 1024 / 3 && placed.buttons['touch-fire'].x > 1024 * 2 / 3 &&
            placed.stick.y > 768 / 2, 'the stick at the lower left, the buttons at the lower right');
  console.log(`ok - on a 4:3 tablet the controls lie over the picture's lower corners at opacity ${opacity}`);
  console.log(`  screenshot: ${await shot(page, 'tablet.png')}`);
  assert.deepStrictEqual(page.errors.filter((e) => !/WebGL|GPU stall|software/i.test(e)), [], 'errors on the tablet\'s console');
}

async function main() {
  limitTestTime(kTestLimitMs);
  const server = await serve(kFolder);
  const browser = await launch();
  let failed = false;
  try {
    await phone(browser, server.url);
    await tablet(browser, server.url);
  } catch (e) {
    failed = true;
    console.log(`not ok - ${e.message}`);
    if (lastPage) console.log(`  the page then: ${await shot(lastPage, 'failed.png').catch((why) => why.message)}`);
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failed ? 1 : 0);
}

main();
