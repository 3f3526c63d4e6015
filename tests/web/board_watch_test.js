// The board's Watch in headless Chromium: a real board on loopback serving the browser build
// (--web), a run recorded by the native simulator uploaded and verified, and the board page's
// Watch link opening the game, which plays that run to its end in the page (its digests,
// score and level met, or the game would not end by itself); an address of another site, and
// one the board does not have, are refused with a line on the page, and the game starts
// without them; a file that is no replay is refused by the game, which says why. Run by
// scripts/web-test.sh; prints one line per check and exits non-zero on the first that fails.
//   node board_watch_test.js PAGE_FOLDER BOARD_PROGRAM NATIVE_SIM ASSET_DIR
'use strict';
const assert = require('assert');
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { launch, openPage, samplePicture, waitFor, limitTestTime } = require('./page_driver');

const [kFolder, kBoard, kNativeSim, kAssets] = process.argv.slice(2);
const kPatience = 60000;  // ms: a guard against a page or a board that never gets there
const kTestLimitMs = 10 * 60000;
const kLitShare = 0.05;   // of the picture's cells not black: the game is drawn
const kKey = '0123456789abcdef0123456789abcdef';
// A few seconds of play: a start, fire, and moves, as the board's own tests record.
const kKeys = '40 40 Space\n200 1100 Z\n250 400 Left\n500 700 Right\n800 800 Left\n806 806 Left\n';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// The simulator's run, as a replay's bytes.
function recordRun(work) {
  for (const f of ['Graphics.data', 'Sound.data']) fs.copyFileSync(path.join(kAssets, f), path.join(work, f));
  fs.writeFileSync(path.join(work, 'keys.txt'), kKeys);
  const replay = path.join(work, 'run.replay');
  execFileSync(kNativeSim, ['--seed', '4', '--frames', '1200', '--no-render', '--keys', path.join(work, 'keys.txt'),
                            '--record', replay, '--workdir', work], { encoding: 'utf8' });
  return fs.readFileSync(replay);
}

async function startBoard(work) {
  const port = await freePort();
  const log = fs.openSync(path.join(work, 'board.log'), 'w');
  const board = spawn(kBoard, ['--data', path.join(work, 'data'), '--listen', `127.0.0.1:${port}`, '--verifiers', '1',
                               '--web', kFolder], { stdio: ['ignore', log, log] });
  const url = `http://127.0.0.1:${port}`;
  board.log = () => fs.readFileSync(path.join(work, 'board.log'), 'utf8');
  await waitFor('the board answering /healthz', async () => {
    if (board.exitCode !== null) throw new Error(`the board exited (${board.exitCode}): ${board.log()}`);
    try { return (await fetch(`${url}/healthz`)).ok; } catch (e) { return false; }
  }, kPatience);
  return { board, url };
}

async function uploadVerified(url, bytes) {
  const sent = await fetch(`${url}/api/v1/runs`, {
    method: 'POST', body: bytes, headers: { 'Blazewick-Name': 'Ana', 'Blazewick-Key': kKey },
  });
  const queued = await sent.json();
  assert.strictEqual(sent.status, 202, JSON.stringify(queued));
  return waitFor('the run verified', async () => {
    const run = await (await fetch(`${url}/api/v1/runs/${queued.id}`)).json();
    if (run.state === 'refused') throw new Error(`the board refused the run: ${run.reason}`);
    return run.state === 'verified' ? run : null;
  }, kPatience);
}

const lineText = (page) => page.evaluate(() => document.getElementById('line').textContent);

async function gameDrawn(page) {
  return waitFor('the game drawn', async () => (await samplePicture(page)).lit > kLitShare, kPatience);
}

async function main() {
  limitTestTime(kTestLimitMs);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-board-'));
  let board = null;
  let browser = null;
  let failed = false;
  try {
    const bytes = recordRun(work);
    const started = await startBoard(work);
    board = started.board;
    const url = started.url;
    const run = await uploadVerified(url, bytes);
    console.log(`ok - a recorded run is verified on the board: score ${run.score}, ${run.frames} frames`);

    // The board page's Watch opens the page with the run's address; the download stays.
    const boardPage = await (await fetch(`${url}/`)).text();
    const replay = `/api/v1/runs/${run.id}/replay`;
    const watchHref = `/play/?watch=${replay}`;
    assert.ok(boardPage.includes(`<a href="${watchHref}">Watch</a>`), `Watch plays in the page: ${boardPage}`);
    assert.ok(boardPage.includes(`<a href="${replay}">Download</a>`), 'the replay still downloads');
    console.log(`ok - the board page's Watch link is ${watchHref}`);

    browser = await launch();
    const context = await browser.newContext();
    const page = await openPage(context, url + watchHref);
    await waitFor('the run fetched', () => page.evaluate(() => Module.watch.watching || Module.watch.refused), kPatience);
    assert.strictEqual(await page.evaluate(() => Module.watch.refused), '');
    await gameDrawn(page);
    // At 1x a shown frame is a frame of the run: the game ends by itself once the run has been
    // watched to its last frame, and only if it played as recorded (a mismatch holds its frame).
    const playMs = Math.ceil(run.frames / 60) * 1000;
    const end = await waitFor('the watched run ending the game', () =>
      page.evaluate(() => Module.gameEnded === true && { how: Module.watch.ended, shown: Module.frameStats.shown }),
      playMs + kPatience);
    assert.strictEqual(end.how, 'watched', `the game ended: ${await lineText(page)}`);
    assert.ok(end.shown >= run.frames, `frames shown ${end.shown}, the run has ${run.frames}`);
    assert.match(await lineText(page), /^The run has been watched\./);
    console.log(`ok - Watch plays the run in the page to its end (${end.shown} frames shown)`);
    // A key then plays the game, without the run.
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Space')]);
    assert.strictEqual(new URL(page.url()).search, '');
    assert.strictEqual(await page.evaluate(() => Module.watch.watching), false);
    await gameDrawn(page);
    console.log('ok - a key after the watched run starts the game without it');
    const errors = page.errors.filter((e) => !/WebGL|GPU stall|software/i.test(e));
    assert.deepStrictEqual(errors, [], 'errors on the page\'s console');
    await page.close();

    // Refused: another site's address, and an address the board does not have.
    const cases = [
      { what: 'another site', watch: 'http://example.invalid/run.replay',
        line: /^The run at http:\/\/example\.invalid\/run\.replay is not watched: the page plays only runs from http:\/\/127\.0\.0\.1:\d+\./ },
      { what: 'a protocol-relative address', watch: '//example.invalid/run.replay', line: /is not watched/ },
      { what: 'a run the board does not have', watch: '/api/v1/runs/999999/replay',
        line: /^The run at http:\/\/127\.0\.0\.1:\d+\/api\/v1\/runs\/999999\/replay could not be fetched: the site answered 404/ },
    ];
    for (const c of cases) {
      const refused = await openPage(context, `${url}/play/?watch=${encodeURIComponent(c.watch)}`);
      await waitFor(`${c.what}: the refusal`, () => refused.evaluate(() => Module.watch.refused), kPatience);
      await gameDrawn(refused);
      assert.strictEqual(await refused.evaluate(() => Module.watch.watching), false);
      assert.match(await lineText(refused), c.line);
      console.log(`ok - ${c.what} is refused: ${await lineText(refused)}`);
      await refused.close();
    }

    // Fetched, but no replay: the game says why it cannot watch it, and ends.
    const notRun = await openPage(context, `${url}/play/?watch=/play/index.html`);
    const how = await waitFor('the game refusing what it was handed', () =>
      notRun.evaluate(() => Module.gameEnded === true && Module.watch.ended), kPatience);
    assert.strictEqual(how, 'failed', `the game ended: ${await lineText(notRun)}`);
    assert.match(await lineText(notRun), /^The run could not be watched: blazewick: cannot watch the replay run\.replay in \/watch: not a replay .*\. Click or press a key to play\.$/);
    console.log(`ok - a file that is no replay is not watched: ${await lineText(notRun)}`);
    await notRun.close();
  } catch (e) {
    failed = true;
    console.log(`not ok - ${e.message}`);
    if (board) console.log(board.log());
  } finally {
    if (browser) await browser.close();
    if (board) board.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
