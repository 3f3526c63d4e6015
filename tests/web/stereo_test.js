// The page's sound in headless Chromium, as the game mixes it: a tap on the audio the game
// sends to the speakers sums each channel's power while the ship fires from the left of the
// field, then from the right; each run is louder on its own side, as on the desktop (where
// tests/tools/sim/sim_sound_test.cpp checks the mix and its mono setting sample for sample).
// Run by scripts/web-test.sh; prints one line per check and exits non-zero on the first that
// fails.
//   node stereo_test.js PAGE_FOLDER
'use strict';
const assert = require('assert');
const { serve, launch, openPage, limitTestTime } = require('./page_driver');
const { startRun } = require('./run_start');

const [kFolder] = process.argv.slice(2);
const kPatience = 60000;  // ms: a guard against a page that never gets there
const kTestLimitMs = 10 * 60000;
const kFiringMs = 5000;   // held fire, at the field's edge
const kOwnSide = 1.05;    // the side fired from carries at least this much more power

// Taps whatever the page connects to the speakers: each channel's summed squares.
function tapTheSpeakers() {
  window.soundTap = { left: 0, right: 0, frames: 0 };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target) {
    const result = connect.apply(this, arguments);
    if (target instanceof AudioDestinationNode && !this.isTap) {
      const tap = this.context.createScriptProcessor(4096, 2, 2);
      tap.isTap = true;
      tap.onaudioprocess = (event) => {
        const left = event.inputBuffer.getChannelData(0), right = event.inputBuffer.getChannelData(1);
        for (let i = 0; i < left.length; ++i) {
          window.soundTap.left += left[i] * left[i];
          window.soundTap.right += right[i] * right[i];
        }
        window.soundTap.frames += left.length;
      };
      connect.call(this, tap);
      connect.call(tap, target);
    }
    return result;
  };
}

// The power each speaker got while the ship, steered to `side`, fired.
async function firingFrom(browser, url, side) {
  const context = await browser.newContext();
  await context.addInitScript(tapTheSpeakers);
  const page = await openPage(context, url);
  await startRun(page, kPatience);
  await page.keyboard.down(side);
  await page.waitForTimeout(1000);  // to the edge of the field
  await page.evaluate(() => { window.soundTap.left = window.soundTap.right = window.soundTap.frames = 0; });
  await page.keyboard.down('z');
  await page.waitForTimeout(kFiringMs);
  const heard = await page.evaluate(() => Object.assign({}, window.soundTap));
  assert.deepStrictEqual(page.errors, [], 'the page said errors');
  await context.close();
  return heard;
}

async function main() {
  limitTestTime(kTestLimitMs);
  const server = await serve(kFolder);
  const browser = await launch();
  let failed = false;
  try {
    const left = await firingFrom(browser, server.url, 'ArrowLeft');
    const right = await firingFrom(browser, server.url, 'ArrowRight');
    assert.ok(left.frames > 44100 && left.left > 0, `the tap heard nothing: ${JSON.stringify(left)}`);
    const leftRatio = left.left / left.right, rightRatio = right.right / right.left;
    assert.ok(leftRatio > kOwnSide, `fired from the left, left/right power ${leftRatio.toFixed(3)}`);
    assert.ok(rightRatio > kOwnSide, `fired from the right, right/left power ${rightRatio.toFixed(3)}`);
    console.log(`ok - fired from the left the left speaker carries ${leftRatio.toFixed(2)}x the ` +
                `right's power, from the right the right carries ${rightRatio.toFixed(2)}x the left's`);
  } catch (e) {
    failed = true;
    console.log(`not ok - ${e.stack || e}`);
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failed ? 1 : 0);
}

main();
