// Replays in headless Chromium: the simulator built for WebAssembly plays every replay of
// tests/replays and must meet the digests recorded natively (and print its .expect lines); runs
// kept as replay files natively, by the simulator and by the desktop game, check ok in the
// browser with the very line the native simulator prints; and a run the browser records checks
// ok natively. Run by scripts/web-test.sh; prints one line per check, exits non-zero if any fails.
//   node replay_test.js SIM_PAGE_FOLDER NATIVE_SIM ASSET_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, limitTestTime } = require('./page_driver');

const [kSimFolder, kNativeSim, kAssets] = process.argv.slice(2);
const kReplays = path.join(__dirname, '..', 'replays');
// A run the desktop game kept (played by hand in its window, ended with Escape).
const kDesktopRun = path.join(__dirname, 'desktop_run.replay');
const kCases = '/cases';  // the browser simulator's folder of inputs, its working folder
const kPlayFolder = '/run';  // holds the archives (preloaded), as run_replay.sh's folders do
const kRenderedMaxFrames = 4000;  // replays up to this long are also played drawn
const kTestLimitMs = 15 * 60000;  // the whole test, which takes a minute or two

// The native simulator in a fresh folder holding the archives; its printed lines.
function nativeSim(args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-replay-'));
  try {
    for (const f of ['Graphics.data', 'Sound.data']) fs.copyFileSync(path.join(kAssets, f), path.join(work, f));
    return execFileSync(kNativeSim, [...args, '--workdir', work], { encoding: 'utf8' }).trim().split('\n');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// One run of the browser's simulator, a fresh module (a process of its own): `files` (path in
// its file system -> bytes) are written before it starts; answers its exit code, its printed
// lines (standard output; what it says on standard error is in `err`) and the bytes of `keep`
// after it ends.
function browserSim(page, args, files, keep) {
  const sent = Object.fromEntries(Object.entries(files).map(([p, bytes]) => [p, Array.from(bytes)]));
  return page.evaluate(({ args, sent, keep, cases }) => new Promise((resolve) => {
    const out = [], err = [];
    let module = null;
    BlazewickSim({
      arguments: args,
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [(m) => {
        module = m;
        m.FS.mkdirTree(cases);
        for (const [p, bytes] of Object.entries(sent)) m.FS.writeFile(p, Uint8Array.from(bytes));
        m.FS.chdir(cases);
      }],
      onExit: (code) => {
        let kept = null;
        if (keep) { try { kept = Array.from(module.FS.readFile(keep)); } catch (e) { kept = null; } }
        resolve({ code, out, err, kept });
      },
      onAbort: (what) => resolve({ code: -1, out, err: err.concat(['abort: ' + what]), kept: null }),
    });
  }), { args, sent, keep, cases: kCases });
}

function readCase(name) {
  const text = (suffix) => {
    const p = path.join(kReplays, name + suffix);
    return fs.existsSync(p) ? fs.readFileSync(p, 'utf8') : null;
  };
  const args = text('.args').trim().split(/\s+/);
  const files = { [`${kCases}/${name}.digests`]: Buffer.from(text('.digests')) };
  const keys = args.indexOf('--keys');
  if (keys >= 0) files[`${kCases}/${args[keys + 1]}`] = fs.readFileSync(path.join(kReplays, args[keys + 1]));
  const expect = (text('.expect') || '').split('\n').filter((l) => l !== '');
  return { name, args, files, expect, keyScript: keys >= 0 };
}

async function main() {
  limitTestTime(kTestLimitMs);
  const names = fs.readdirSync(kReplays).filter((f) => f.endsWith('.args')).map((f) => f.slice(0, -5)).sort();
  assert.ok(names.length > 0, `no replays in ${kReplays}`);
  const server = await serve(kSimFolder);
  const browser = await launch();
  let failures = 0;
  const check = async (what, body) => {
    try {
      console.log(`ok - ${what}: ${await body()}`);
    } catch (e) {
      ++failures;
      console.log(`not ok - ${what}: ${e.message}`);
    }
  };
  try {
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url);
    await page.addScriptTag({ url: 'blazewick-sim.js' });

    for (const name of names) {
      const c = readCase(name);
      const frames = Number(c.args[c.args.indexOf('--frames') + 1]);
      // Every replay without rasterising, and the short ones also drawn, as the native tests do.
      for (const drawn of frames <= kRenderedMaxFrames ? [false, true] : [false]) {
        await check(`${name} meets its digests in the browser${drawn ? ', drawn' : ''}`, async () => {
          const started = Date.now();
          const run = await browserSim(page, [...c.args, '--workdir', kPlayFolder, ...(drawn ? [] : ['--no-render']),
                                               '--expect-digests', `${name}.digests`], c.files);
          assert.strictEqual(run.code, 0, `exit ${run.code}: ${run.out.concat(run.err).join(' | ')}`);
          for (const line of c.expect) assert.ok(run.out.includes(line), `no line '${line}' in: ${run.out.join(' | ')}`);
          return `${frames} frames in ${((Date.now() - started) / 1000).toFixed(1)} s`;
        });
      }
      if (!c.keyScript) continue;

      // Recorded natively, checked in the browser.
      await check(`${name} recorded natively checks in the browser`, async () => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-record-'));
        try {
          const file = path.join(dir, 'run.replay');
          const args = c.args.map((a) => (a.endsWith('.keys') ? path.join(kReplays, a) : a));
          const recorded = nativeSim([...args, '--no-render', '--record', file]).find((l) => l.startsWith('recorded: '));
          assert.ok(recorded, 'the native simulator kept no run');
          const run = await browserSim(page, ['--replay', 'run.replay', '--workdir', kPlayFolder],
                                       { [`${kCases}/run.replay`]: fs.readFileSync(file) });
          assert.deepStrictEqual(run.out, [recorded.replace(/^recorded: /, 'ok: ')], `exit ${run.code}: ${run.err.join(' | ')}`);
          assert.strictEqual(run.code, 0);
          return run.out[0];
        } finally {
          fs.rmSync(dir, { recursive: true, force: true });
        }
      });

      // Recorded in the browser, checked natively.
      await check(`${name} recorded in the browser checks natively`, async () => {
        const keep = `${kPlayFolder}/run.replay`;
        const run = await browserSim(page, [...c.args, '--workdir', kPlayFolder, '--no-render', '--record', keep],
                                     c.files, keep);
        assert.strictEqual(run.code, 0, `exit ${run.code}: ${run.out.concat(run.err).join(' | ')}`);
        const recorded = run.out.find((l) => l.startsWith('recorded: '));
        assert.ok(recorded && run.kept, 'the browser kept no run');
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-record-'));
        try {
          fs.writeFileSync(path.join(dir, 'run.replay'), Buffer.from(run.kept));
          assert.deepStrictEqual(nativeSim(['--replay', path.join(dir, 'run.replay')]),
                                 [recorded.replace(/^recorded: /, 'ok: ')]);
          return recorded;
        } finally {
          fs.rmSync(dir, { recursive: true, force: true });
        }
      });
    }

    await check('a run kept by the desktop game checks in the browser as natively', async () => {
      const native = nativeSim(['--replay', kDesktopRun]);
      assert.match(native[0], /^ok: score \d+, level \d+, frames \d+$/);
      const run = await browserSim(page, ['--replay', 'desktop_run.replay', '--workdir', kPlayFolder],
                                   { [`${kCases}/desktop_run.replay`]: fs.readFileSync(kDesktopRun) });
      assert.deepStrictEqual(run.out, native, `exit ${run.code}: ${run.err.join(' | ')}`);
      assert.strictEqual(run.code, 0);
      return run.out[0];
    });

    // A copy with a byte changed mid-file is refused in the browser as natively, with the same
    // exit code and reason (the folder named differs: the browser's is its own).
    await check('a replay with a byte changed is refused the same way in both', async () => {
      const bytes = Buffer.from(fs.readFileSync(kDesktopRun));
      bytes[Math.floor(bytes.length / 2)] ^= 0x01;
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'blazewick-web-changed-'));
      try {
        const file = path.join(dir, 'changed.replay');
        fs.writeFileSync(file, bytes);
        let native;
        try {
          execFileSync(kNativeSim, ['--replay', file, '--workdir', dir], { encoding: 'utf8', stdio: 'pipe' });
          native = { code: 0, said: '' };
        } catch (e) {
          native = { code: e.status, said: `${e.stdout}${e.stderr}`.trim() };
        }
        const run = await browserSim(page, ['--replay', 'changed.replay', '--workdir', kPlayFolder],
                                     { [`${kCases}/changed.replay`]: bytes });
        const said = run.out.concat(run.err.filter((l) => l.startsWith('blazewick-sim:'))).join('\n');
        const reason = (text) => text.replace(/ in \S+: /, ' in FOLDER: ');
        assert.notStrictEqual(native.code, 0, 'the native simulator took the changed copy');
        assert.strictEqual(run.code, native.code, said);
        assert.strictEqual(reason(said), reason(native.said));
        return `exit ${run.code}: ${said}`;
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log(`not ok - ${e.message}`);
  process.exit(1);
});
