// The game's page in headless Chromium: the title is drawn, a hidden tab pauses, Space starts a
// run, Escape ends the game and a key starts it again, the best score and the replay a run saves
// are still there after that reload, and the page's Replays list downloads that replay, which
// the native simulator checks ok with the same score. Run by scripts/web-test.sh; prints one
// line per check and exits non-zero on the first that fails.
//   node page_test.js PAGE_FOLDER NATIVE_SIM ASSET_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, openPage, samplePicture, pictureDifference, waitFor, limitTestTime } = require('./page_driver');

const [kFolder, kNativeSim, kAssets] = process.argv.slice(2);
const kReplayFolder = '/save/data/blazewick/replays';
// Generous: a guard against a page that never gets there, not a measure of speed (bench/ has that).
const kPatience = 60000;  // ms
const kTestLimitMs = 10 * 60000;  // the whole test, which takes under a minute
const kSpaceAnswerMs = 3000;  // a run started by Space has read the best score by then
const kLitShare = 0.05;   // of the picture's cells not black: the title is drawn
const kRunDifference = 12;  // mean grey difference from the title: the play field is up
const kBestScorePath = '/save/data/blazewick/Hiscore.sav';
// The run's score digits, in the panel right of the field, as fractions of the picture (the
// page's window is a whole multiple of it, so the picture fills the canvas).
const kScoreDigits = { x: 0.83, y: 0.04, width: 0.17, height: 0.04 };
const kScoredDifference = 4;  // mean grey difference of those digits from 00000000

// The paths the game opens, recorded by wrapping the file system's open.
async function recordOpens(page) {
  await page.evaluate(() => {
    window.opened = [];
    const fs = Module.FS;
    const open = fs.open;
    fs.open = function(path) {
      window.opened.push(String(path));
      return open.apply(this, arguments);
    };
  });
}

async function readSaved(page, path) {
  return page.evaluate((p) => {
    try { return Module.FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return null; }
  }, path);
}

async function titleDrawn(page) {
  await waitFor('the title drawn', async () => {
    const sample = await samplePicture(page);
    return sample.lit > kLitShare ? sample : null;
  }, kPatience);
  return samplePicture(page);
}

async function startRun(page) {
  const title = await titleDrawn(page);
  await recordOpens(page);
  // A first visit shows the controls over the title once its fade has cleared, until a key
  // goes: Space then only closes them, and the next starts the run.
  const runReadsBest = () =>
    page.evaluate((p) => window.opened.some((o) => o.endsWith(p.replace(/^.*\//, ''))), kBestScorePath);
  await waitFor('the run reading the best score', async () => {
    await page.keyboard.press('Space');
    return waitFor('', runReadsBest, kSpaceAnswerMs).catch(() => false);
  }, kPatience);
  return waitFor('the play field on screen', async () => {
    const now = await samplePicture(page);
    return pictureDifference(now, title) > kRunDifference ? now : null;
  }, kPatience);
}

// The kept runs' names in the page's file system.
async function keptReplays(page) {
  return page.evaluate((folder) => {
    try { return Module.FS.readdir(folder).filter((n) => n.endsWith('.replay')).sort(); } catch (e) { return []; }
  }, kReplayFolder);
}

// What the native simulator says of the replay `bytes`, played in a fresh folder.
function checkNatively(bytes) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-page-'));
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
    const context = await browser.newContext();  // a fresh profile: nothing saved yet
    const page = await openPage(context, server.url);

    const title = await titleDrawn(page);
    assert.ok(title.lit > kLitShare);
    console.log(`ok - the title is drawn (${Math.round(title.lit * 100)} % of the picture lit)`);

    // Headless Chromium has no GPU: its WebGL is SwiftShader, so the game draws with SDL's
    // software renderer, into the canvas's 2D context (which then has no WebGL one to give).
    const drawnIn2D = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return canvas.getContext('webgl') === null && canvas.getContext('2d') !== null;
    });
    assert.ok(drawnIn2D, 'the game draws in WebGL over a processor rasteriser');
    console.log('ok - with WebGL on the processor the game draws with the software renderer');

    // A tab in the background (hidden as the browser hides it) pauses: no game frame runs
    // until it is back, and then they run again.
    const framesShown = () => page.evaluate(() => Module.frameStats.shown);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(500);
    const hiddenAt = await framesShown();
    await page.waitForTimeout(1500);
    assert.strictEqual(await framesShown(), hiddenAt, 'game frames while the tab is hidden');
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor('game frames again once the tab is back', async () => (await framesShown()) > hiddenAt + 10, kPatience);
    console.log('ok - a hidden tab pauses the game, and it runs on when the tab is back');

    assert.strictEqual(await readSaved(page, kBestScorePath), null, 'a fresh profile has no best score');
    const field = await startRun(page);
    console.log(`ok - Space starts a run (picture ${pictureDifference(field, title).toFixed(1)} away from the title)`);

    // Fire and weave until the score moves, then quit: the run's end saves the best score,
    // which goes to IndexedDB.
    // The run opens with a fade: its score digits are read once they hold still.
    let unscored = await samplePicture(page, kScoreDigits);
    await waitFor('the score panel settled', async () => {
      await page.waitForTimeout(1000);
      const now = await samplePicture(page, kScoreDigits);
      const still = pictureDifference(now, unscored) < 1;
      unscored = now;
      return still;
    }, kPatience);
    await page.keyboard.down('z');
    let side = 'ArrowLeft';
    await waitFor('a score', async () => {
      await page.keyboard.down(side);
      await page.waitForTimeout(400);
      await page.keyboard.up(side);
      side = side === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
      return pictureDifference(await samplePicture(page, kScoreDigits), unscored) > kScoredDifference;
    }, 3 * kPatience);
    await page.waitForTimeout(1000);
    await page.keyboard.up('z');
    const syncedBefore = await page.evaluate(() => Module.savesSynced || 0);
    await page.keyboard.press('Escape');
    await waitFor('the best score saved to IndexedDB', () =>
      page.evaluate((n) => (Module.savesSynced || 0) > n, syncedBefore), kPatience);
    const saved = await readSaved(page, kBestScorePath);
    assert.ok(saved !== null && /^\d+\s*$/.test(saved) && Number(saved) > 0,
              `the run saved a best score above 0 (found ${JSON.stringify(saved)})`);

    const replays = await keptReplays(page);
    assert.strictEqual(replays.length, 1, `runs kept before the reload: ${replays}`);
    const replayBytes = await page.evaluate((p) => Array.from(Module.FS.readFile(p)), `${kReplayFolder}/${replays[0]}`);

    // The game has ended with Escape: the page says so, and a key starts it again.
    await waitFor('the page saying the game has ended', () => page.evaluate(() => Module.gameEnded === true), kPatience);
    const line = await page.locator('#line').textContent();
    assert.strictEqual(line, 'The game has ended. Click or press a key to play again.');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Space')]);
    await titleDrawn(page);
    console.log('ok - after Escape the page says the game has ended, and a key starts it again');
    const kept = await readSaved(page, kBestScorePath);
    assert.strictEqual(kept, saved, 'the best score after the reload');
    console.log(`ok - the best score (${saved.trim()}) survives a reload`);
    assert.deepStrictEqual(await keptReplays(page), replays, 'the runs kept after the reload');
    console.log(`ok - the run's replay (${replays[0]}) survives a reload`);

    // The page's Replays list: the mouse shows the buttons, the list names the run, and its link
    // downloads the file as kept.
    await page.mouse.move(100, 100);
    await page.mouse.move(120, 110);
    await page.click('#replays-button');
    const links = await page.locator('#replays a').allTextContents();
    assert.strictEqual(links.length, 1, `the Replays list shows ${JSON.stringify(links)}`);
    assert.ok(links[0].includes(`score ${Number(saved)}`), `the list's line '${links[0]}' names the score ${saved.trim()}`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#replays a')]);
    assert.strictEqual(download.suggestedFilename(), replays[0]);
    const downloaded = fs.readFileSync(await download.path());
    assert.deepStrictEqual(Array.from(downloaded), replayBytes, 'the downloaded file is the kept one');
    const checked = checkNatively(downloaded);
    assert.match(checked, new RegExp(`^ok: score ${Number(saved)}, level \\d+, frames \\d+$`));
    console.log(`ok - the Replays list downloads it, and the desktop's simulator checks it: ${checked}`);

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
