// Practice in the browser build, in headless Chromium: a run played and kept, watched from the
// game's own list of kept runs, paused, sought to its start and 10 s on (Home, Right, Right),
// and taken over there (T); the practice run kept then downloads from the page's Replays list,
// and the native simulator checks it ok, taken over at frame 601 exactly. Run by
// scripts/web-test.sh; prints one line per check and exits non-zero on the first that fails.
//   node practice_test.js PAGE_FOLDER NATIVE_SIM ASSET_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, openPage, samplePicture, pictureDifference, waitFor, limitTestTime } = require('./page_driver');

const [kFolder, kNativeSim, kAssets] = process.argv.slice(2);
const kReplayFolder = '/save/data/blazewick/replays';
const kPatience = 60000;  // ms: a guard against a page that never gets there
const kTestLimitMs = 10 * 60000;
const kLitShare = 0.05;     // of the picture's cells not black: the title is drawn
const kRunDifference = 12;  // mean grey difference from the title: the play field is up
const kPlayMs = 14000;      // the kept run: longer than the 10 s sought into it
const kKeyHoldMs = 120;     // a key held over several frames, so no pass misses it
// Home (the run's first frame, 1), then Right twice: 2 x 5 s at 60 frames a second.
const kTakeOverFrame = 601;

async function keptReplays(page) {
  return page.evaluate((folder) => {
    try { return Module.FS.readdir(folder).filter((n) => n.endsWith('.replay')).sort(); } catch (e) { return []; }
  }, kReplayFolder);
}

async function titleDrawn(page) {
  return waitFor('the title drawn', async () => {
    const sample = await samplePicture(page);
    return sample.lit > kLitShare ? sample : null;
  }, kPatience);
}

async function tap(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(kKeyHoldMs);
  await page.keyboard.up(key);
  await page.waitForTimeout(kKeyHoldMs);
}

// Escape ends the game and keeps the run, which goes to IndexedDB; the page then says so, and
// a key loads it again.
async function endAndReload(page) {
  const syncedBefore = await page.evaluate(() => Module.savesSynced || 0);
  await page.keyboard.press('Escape');
  await waitFor('the kept run saved to IndexedDB', () =>
    page.evaluate((n) => (Module.savesSynced || 0) > n, syncedBefore), kPatience);
  await waitFor('the page saying the game has ended', () => page.evaluate(() => Module.gameEnded === true), kPatience);
  await Promise.all([page.waitForEvent('load'), page.keyboard.press('Space')]);
  return titleDrawn(page);
}

function checkNatively(bytes) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-practice-'));
  try {
    for (const f of ['Graphics.data', 'Sound.data']) fs.copyFileSync(path.join(kAssets, f), path.join(work, f));
    fs.writeFileSync(path.join(work, 'run.replay'), bytes);
    return execFileSync(kNativeSim, ['--replay', path.join(work, 'run.replay'), '--workdir', work],
                        { encoding: 'utf8' }).trim();
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function main() {
  limitTestTime(kTestLimitMs);
  const server = await serve(kFolder);
  const browser = await launch();
  let failed = false;
  try {
    const context = await browser.newContext();
    const page = await openPage(context, server.url);
    const title = await titleDrawn(page);

    // A first visit shows the controls card: Space puts it away, the next starts the run, which
    // then reads the best score.
    await page.evaluate(() => {
      window.opened = [];
      const open = Module.FS.open;
      Module.FS.open = function(p) {
        window.opened.push(String(p));
        return open.apply(this, arguments);
      };
    });
    await waitFor('the run reading the best score', async () => {
      await tap(page, 'Space');
      await page.waitForTimeout(1000);
      return page.evaluate(() => window.opened.some((o) => o.endsWith('Hiscore.sav')));
    }, kPatience);
    await waitFor('the play field on screen', async () =>
      pictureDifference(await samplePicture(page), title) > kRunDifference, kPatience);
    await page.keyboard.down('z');
    for (let played = 0, side = 'ArrowLeft'; played < kPlayMs; played += 700) {
      await page.keyboard.down(side);
      await page.waitForTimeout(700);
      await page.keyboard.up(side);
      side = side === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
    }
    await page.keyboard.up('z');
    await endAndReload(page);
    const played = await keptReplays(page);
    assert.strictEqual(played.length, 1, `runs kept: ${played}`);
    console.log(`ok - a run of about ${kPlayMs / 1000} s is kept (${played[0]})`);

    // R lists the kept runs in the game; Enter watches the newest.
    await tap(page, 'r');
    await tap(page, 'Enter');
    await page.waitForTimeout(1500);
    await tap(page, 'p');
    await tap(page, 'Home');
    await tap(page, 'ArrowRight');
    await tap(page, 'ArrowRight');
    await tap(page, 't');
    await page.keyboard.down('z');
    await page.waitForTimeout(2000);
    await page.keyboard.up('z');
    await endAndReload(page);
    const kept = await keptReplays(page);
    assert.strictEqual(kept.length, 2, `runs kept after the practice: ${kept}`);
    const practice = kept.find((n) => !played.includes(n));
    console.log(`ok - watched, sought and taken over, the practice run is kept (${practice})`);

    // The page's list, newest first: the practice run downloads, and checks natively.
    await page.mouse.move(100, 100);
    await page.mouse.move(120, 110);
    await page.click('#replays-button');
    const links = page.locator('#replays a');
    assert.strictEqual(await links.count(), 2);
    const line = await links.first().textContent();
    assert.ok(line.endsWith('  practice'), `the list's newest line '${line}' says practice`);
    const [download] = await Promise.all([page.waitForEvent('download'), links.first().click()]);
    assert.strictEqual(download.suggestedFilename(), practice);
    const checked = checkNatively(fs.readFileSync(await download.path()));
    assert.match(checked, new RegExp(`^ok: score \\d+, level \\d+, frames \\d+, practice from frame ${kTakeOverFrame}$`));
    console.log(`ok - the practice run downloads, and the desktop's simulator checks it: ${checked}`);

    assert.deepStrictEqual(page.errors.filter((e) => !/WebGL|GPU stall|software/i.test(e)), [],
                           'errors on the page\'s console');
  } catch (e) {
    failed = true;
    console.log(`not ok - ${e.message}`);
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failed ? 1 : 0);
}

main();
