// Starts a run on the game's page for the browser tests: Space until the game opens the best
// score file, as a run does when it starts (a first visit's controls card takes one Space),
// then until the play field replaces the title.
'use strict';
const { samplePicture, pictureDifference, waitFor } = require('./page_driver');

const kBestScoreName = 'Hiscore.sav';
const kLitShare = 0.05;     // of the picture's cells not black: the title is drawn
const kRunDifference = 12;  // mean grey difference from the title: the play field is up
const kSpaceAnswerMs = 3000;

async function titleDrawn(page, patienceMs) {
  return waitFor('the title drawn', async () => {
    const sample = await samplePicture(page);
    return sample.lit > kLitShare ? sample : null;
  }, patienceMs);
}

async function startRun(page, patienceMs) {
  const title = await titleDrawn(page, patienceMs);
  await page.evaluate(() => {
    window.opened = [];
    const fs = Module.FS;
    const open = fs.open;
    fs.open = function(path) {
      window.opened.push(String(path));
      return open.apply(this, arguments);
    };
  });
  const runReadsBest = () => page.evaluate((name) => window.opened.some((o) => o.endsWith(name)), kBestScoreName);
  await waitFor('a run started by Space (the best score read)', async () => {
    await page.keyboard.press('Space');
    return waitFor('', runReadsBest, kSpaceAnswerMs).catch(() => false);
  }, patienceMs);
  return waitFor('the play field on screen', async () => {
    const now = await samplePicture(page);
    return pictureDifference(now, title) > kRunDifference ? now : null;
  }, patienceMs);
}

module.exports = { titleDrawn, startRun };
