// The browser build's budgets in headless Chromium: the page's size, the time from navigation to
// the title drawn, the game frames a second held and drawn, the median frame's work, and the
// game's speed on a processor 4 times slower. Run by
// bench/web_page.sh; prints the figures.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, openPage, samplePicture } = require('../tests/web/page_driver');

const kFolder = process.argv[2] || 'build/web';
const kLoads = Number(process.env.LOADS || 5);        // fresh page loads timed to the title
const kSettleMs = 3000;                               // after the title or a run's start
const kWindowMs = Number(process.env.WINDOW_MS || 10000);  // each frame-rate window
const kLitShare = 0.05;
const kThrottle = Number(process.env.THROTTLE || 4);  // the slow device's CPU slowdown

// Stamps, on the page's clock, the first animation frame whose picture is not black.
function watchForTitle() {
  const small = document.createElement('canvas');
  small.width = 32;
  small.height = 24;
  function check() {
    // Where the time goes: the runtime ready (data and wasm loaded), the game's first frame.
    const m = window.Module;
    if (m && m.calledRun && window.runtimeReadyAt === undefined) window.runtimeReadyAt = performance.now();
    if (m && m.frameStats && m.frameStats.shown > 0 && window.firstFrameAt === undefined)
      window.firstFrameAt = performance.now();
    const canvas = document.getElementById('canvas');
    if (canvas && canvas.width > 0) {
      const g = small.getContext('2d');
      g.drawImage(canvas, 0, 0, small.width, small.height);
      const px = g.getImageData(0, 0, small.width, small.height).data;
      let lit = 0;
      for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] > 24) ++lit;
      if (lit / (px.length / 4) > 0.05) { window.titleDrawnAt = performance.now(); return; }
    }
    requestAnimationFrame(check);
  }
  requestAnimationFrame(check);
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

async function frameWindow(page) {
  const before = await page.evaluate(() => ({ shown: Module.frameStats.shown, drawn: Module.frameStats.drawn,
                                               at: performance.now() }));
  await page.waitForTimeout(kWindowMs);
  return page.evaluate((b) => {
    const s = Module.frameStats;
    const seconds = (performance.now() - b.at) / 1000;
    return { fps: (s.shown - b.shown) / seconds, drawn: (s.drawn - b.drawn) / seconds, work: s.work.slice() };
  }, before);
}

async function main() {
  const files = fs.readdirSync(kFolder).filter((f) => /^index\./.test(f));
  let total = 0;
  for (const f of files) {
    const bytes = fs.statSync(path.join(kFolder, f)).size;
    total += bytes;
    console.log(`size ${f}: ${(bytes / 1e6).toFixed(2)} MB`);
  }
  console.log(`size in all: ${(total / 1e6).toFixed(2)} MB (budget 12 MB)`);

  const server = await serve(kFolder);
  const browser = await launch();
  try {
    const times = [], readyTimes = [], firstFrameTimes = [];
    let page = null;
    for (let i = 0; i < kLoads; ++i) {
      const context = await browser.newContext();  // nothing cached: the whole download each time
      page = await openPage(context, server.url, watchForTitle);
      await page.waitForFunction(() => window.titleDrawnAt !== undefined, null, { timeout: 60000 });
      const stamps = await page.evaluate(() => [window.titleDrawnAt, window.runtimeReadyAt, window.firstFrameAt]);
      times.push(stamps[0]);
      readyTimes.push(stamps[1]);
      firstFrameTimes.push(stamps[2]);
      if (i + 1 < kLoads) await context.close();
    }
    console.log(`title drawn after navigation: median ${(median(times) / 1000).toFixed(2)} s, ` +
                `worst ${(Math.max(...times) / 1000).toFixed(2)} s over ${kLoads} fresh loads (budget 2 s)`);
    console.log(`  of which: runtime ready (data and wasm) at median ${(median(readyTimes) / 1000).toFixed(2)} s, ` +
                `the game's first frame at ${(median(firstFrameTimes) / 1000).toFixed(2)} s`);

    // A fresh profile is a first visit: the controls show over the title, the game frozen
    // under them, until a key goes (Shift: nothing on the title itself).
    await page.waitForTimeout(kSettleMs);
    await page.keyboard.press('Shift');
    await page.waitForTimeout(kSettleMs);
    const title = await frameWindow(page);
    console.log(`title: ${title.fps.toFixed(2)} game frames/s, median frame's work ` +
                `${median(title.work).toFixed(2)} ms over ${title.work.length} frames`);

    await page.keyboard.press('Space');
    await page.keyboard.down('z');
    await page.waitForTimeout(kSettleMs);
    const play = await frameWindow(page);
    await page.keyboard.up('z');
    console.log(`play (firing): ${play.fps.toFixed(2)} game frames/s, median frame's work ` +
                `${median(play.work).toFixed(2)} ms over ${play.work.length} frames (budget 60.0 and 4 ms)`);
    // A slow device: the processor 4 times slower (Chromium's throttling). The game keeps its
    // speed by drawing only the last game frame of each animation frame.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: kThrottle });
    await page.keyboard.down('z');
    await page.waitForTimeout(kSettleMs);
    const slow = await frameWindow(page);
    await page.keyboard.up('z');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`play at ${kThrottle}x CPU throttling: ${slow.fps.toFixed(2)} game frames/s ` +
                `(${(100 * slow.fps / 60).toFixed(0)} % speed), ${slow.drawn.toFixed(2)} drawn, median frame's work ` +
                `${median(slow.work).toFixed(2)} ms`);
    const lit = (await samplePicture(page)).lit;
    if (lit < kLitShare) console.log('warning: the play field looked black at the end');
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => { console.error(`web_page: ${e.message}`); process.exit(1); });
