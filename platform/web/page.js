// The page's side of the game, run before it starts: the saves kept in the browser's IndexedDB,
// where the game's files sit in its file system, a run handed to the page by its address to
// watch, the sound started by a first click or key, the page's full-screen button, its list of
// kept runs to download, and its line of text.

// The game's files: the program "is" /blazewick/bin/blazewick, so it finds its data in
// /blazewick/share/blazewick (preloaded) as an installed game does, and keeps the best score,
// the settings and replays under XDG_DATA_HOME and XDG_CONFIG_HOME, both in /save, which
// IndexedDB keeps across visits.
var blazewickSaves = '/save';
var blazewickProgram = '/blazewick/bin/blazewick';

// A run handed over by its address, ?watch=/api/v1/runs/7/replay (a board's Watch link): its
// bytes are fetched before the game starts, kept outside the saves, and watched as the game's
// --replay watches a file, the game ending with it. Only an address of the page's own site is
// taken. `refused` holds the line the page shows when the run is not watched.
var blazewickWatchFile = '/watch/run.replay';
var blazewickWatch = { address: '', refused: '', watching: false, lastError: '' };
Module.watch = blazewickWatch;  // seen by the page's test
Module.arguments = Module.arguments || [];
// The game's last line on its error output, shown when the run it was handed cannot be watched.
Module.printErr = function(text) {
  blazewickWatch.lastError = String(text);
  console.error(text);
};
(function() {
  var asked = new URLSearchParams(location.search).get('watch');
  if (asked === null) return;
  var url = null;
  try { url = new URL(asked, location.href); } catch (e) {}
  if (!url || url.origin !== location.origin || !/^https?:$/.test(url.protocol))
    blazewickWatch.refused = 'The run at ' + asked + ' is not watched: the page plays only runs from ' +
                             location.origin + '.';
  else
    blazewickWatch.address = url.href;
})();

Module.preRun = (Module.preRun || []).concat([function() {
  FS.mkdirTree(blazewickProgram.replace(/\/[^/]*$/, ''));
  FS.symlink(blazewickProgram, '/proc/self/exe');
  FS.mkdir(blazewickSaves);
  ENV.XDG_DATA_HOME = blazewickSaves + '/data';
  ENV.XDG_CONFIG_HOME = blazewickSaves + '/config';
  // SDL would sleep through Asyncify after each present and in its own waits; the game gives
  // the page back to the browser itself (platform/web/web_pacing.cpp), and only there.
  ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
  // Without a GPU the browser draws WebGL on the processor (SwiftShader), and its compositing
  // then drops frames; SDL's own software renderer holds 60. The desktop kit makes the same
  // choice over Mesa's processor rasterisers.
  if (blazewickWebGLOnProcessor()) ENV.SDL_RENDER_DRIVER = 'software';
  if (blazewickWatch.address) blazewickFetchWatched();
  addRunDependency('blazewick-saves');
  blazewickOpenSaves(function() {  // page_store.js
    blazewickWatchSaves();
    removeRunDependency('blazewick-saves');
  });
}]);

// The watched run's bytes into the file system, and --replay for the game; the game starts
// without it, saying why, when the run cannot be fetched.
function blazewickFetchWatched() {
  var address = blazewickWatch.address;
  addRunDependency('blazewick-watch');
  fetch(address, { credentials: 'same-origin' }).then(function(response) {
    if (response.ok) return response.arrayBuffer();
    // The board says why in {"reason"}.
    return response.text().then(function(body) {
      var reason = '';
      try { reason = JSON.parse(body).reason || ''; } catch (e) {}
      throw new Error('the site answered ' + response.status + (reason ? ' (' + reason + ')' : ''));
    });
  }).then(function(bytes) {
    FS.mkdirTree(blazewickWatchFile.replace(/\/[^/]*$/, ''));
    FS.writeFile(blazewickWatchFile, new Uint8Array(bytes));
    Module.arguments.push('--replay', blazewickWatchFile);
    blazewickWatch.watching = true;
  }).catch(function(error) {
    blazewickWatch.refused = 'The run at ' + address + ' could not be fetched: ' + (error && error.message || error) + '.';
  }).then(function() {
    removeRunDependency('blazewick-watch');
  });
}

// Whether the browser's WebGL is drawn by a rasteriser on the processor, by its renderer's name.
function blazewickWebGLOnProcessor() {
  try {
    var gl = document.createElement('canvas').getContext('webgl');
    var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    var lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name);
  } catch (e) {
    return false;
  }
}

// Every file the game finishes writing under /save goes to IndexedDB at once: its fsync waits
// for that (Asyncify), and a file renamed into place, closed after writing or deleted is
// stored too; writes while one sync runs are taken by the next.
function blazewickWatchSaves() {
  var syncing = false, pending = false;
  function sync() {
    if (blazewickStore.merging) return;  // the store's own files, brought in by a save
    if (syncing) { pending = true; return; }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.error('blazewick: saving to this browser (IndexedDB, ' + blazewickSaves + ') failed: ' + error);
      if (pending) { pending = false; sync(); return; }
      // Every write so far is stored (counted for the page's test).
      Module.savesSynced = (Module.savesSynced || 0) + 1;
    });
  }
  // The game names its files relative to its working folder, the save folder.
  function underSaves(path) {
    if (typeof path !== 'string') return false;
    if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
    return path.indexOf(blazewickSaves + '/') === 0;
  }
  var rename = FS.rename;
  FS.rename = function(from, to) {
    rename(from, to);
    if (underSaves(to)) sync();
  };
  var close = FS.close;
  FS.close = function(stream) {
    var wrote = underSaves(stream.path) && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    close(stream);
    if (wrote) sync();
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    unlink(path);
    if (underSaves(path)) sync();
  };
}

(function() {
  var line = document.getElementById('line');
  var soundHint = 'Click or press a key to start the sound';
  var started = false;   // the game is running
  var touched = false;   // the player has clicked or pressed a key
  var ended = false;
  // Why a run handed over is not watched (blazewickWatch.refused): shown, before what the page
  // waits for, until the first click or key.
  function say(text) {
    if (!line || ended || Module.loadFailed) return;
    // A browser that keeps no saves is told so until the first click or key (page_store.js).
    var unkept = !touched && blazewickStore.problem ? 'Playing without saving: ' + blazewickStore.problem + '.' : '';
    var refused = [unkept, blazewickWatch.refused].filter(Boolean).join(' ');
    line.textContent = refused && text ? refused + ' ' + text : refused || text;
  }
  function soundRunning() {
    var sdl = Module.SDL2;
    return !!(sdl && sdl.audioContext && sdl.audioContext.state === 'running');
  }
  function sayWhatIsWaited() { say(started && !touched && !soundRunning() ? soundHint : ''); }

  // The browser lets sound start only from a click or key: the first one gives the game focus
  // and wakes the sound, and the line goes.
  function firstTouch() {
    touched = true;
    blazewickWatch.refused = '';
    Module.canvas.focus();
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    sayWhatIsWaited();
    ['keydown', 'mousedown', 'touchstart'].forEach(function(kind) {
      window.removeEventListener(kind, firstTouch, true);
    });
  }
  ['keydown', 'mousedown', 'touchstart'].forEach(function(kind) {
    window.addEventListener(kind, firstTouch, true);
  });

  // The download's progress, then the sound's hint until it runs.
  Module.setStatus = function(text) {
    if (text) say(text.replace(/\.\.\./, '…'));
    else sayWhatIsWaited();
  };
  Module.onRuntimeInitialized = function() {
    started = true;
    sayWhatIsWaited();
    var watch = setInterval(function() {
      if (touched || soundRunning()) { clearInterval(watch); sayWhatIsWaited(); }
    }, 250);
  };
  // The game ended (Escape, or Quit from its menu): the next click or key starts it again, as
  // a reload does, with everything it saved. A watched run ends the game with it (or at once
  // when the game could not read it); the game then starts without it.
  function sayEnded(status) {
    if (ended) return;
    var failed = typeof status === 'number' && status !== 0;
    if (!blazewickWatch.watching) say('The game has ended. Click or press a key to play again.');
    else if (failed) say('The run could not be watched: ' + blazewickWatch.lastError + '. Click or press a key to play.');
    else say('The run has been watched. Click or press a key to play.');
    ended = true;
    Module.watch.ended = blazewickWatch.watching ? (failed ? 'failed' : 'watched') : '';
    ['keydown', 'mousedown', 'touchstart'].forEach(function(kind) {
      window.addEventListener(kind, function(event) {
        // The page's own buttons and its list of runs still work.
        if (event.target && event.target.closest && event.target.closest('#buttons, #replays')) return;
        if (blazewickWatch.watching) location.assign(location.pathname);
        else location.reload();
      }, true);
    });
    Module.gameEnded = true;
  }
  Module.onExit = sayEnded;
  // The game's main returns long after the page started it, from an animation frame (the
  // loop gives the page back between frames through Asyncify): its end is seen there.
  Module.postRun = (Module.postRun || []).concat([function() {
    if (typeof Asyncify !== 'undefined' && Asyncify.currData) Asyncify.whenDone().then(sayEnded, sayEnded);
  }]);
  Module.onAbort = function(what) {
    blazewickSayFailed(Module.calledRun ? 'The game stopped: ' + what + ' (the browser console has more).'
                                        : blazewickLoadFailure(what));  // page_load.js
    ended = true;
  };

  // The buttons keep out of the game's picture while it is played: hidden from a key press
  // until the mouse moves again, and for a few seconds after it stops.
  var buttons = document.getElementById('buttons');
  var button = document.getElementById('fullscreen');
  var kButtonShownMs = 3000;
  var buttonTimer = 0;
  function showButtons() {
    buttons.classList.remove('idle');
    clearTimeout(buttonTimer);
    buttonTimer = setTimeout(function() {
      if (replayList.hidden) buttons.classList.add('idle');
    }, kButtonShownMs);
  }

  // The runs the game keeps (in its save folder's replays/), newest first, each a link that
  // downloads its file as it is stored: the desktop game and its simulator play it as well.
  var replayList = document.getElementById('replays');
  var replayFolder = blazewickSaves + '/data/blazewick/replays';
  // A practice run's name ends "-practice.replay" (the game's replay_folder.h).
  var runName = /^run-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)\d\d-\d\d-(\d{8})(-practice)?\.replay$/;
  function listReplays() {
    replayList.textContent = '';
    var names = [];
    try { names = FS.readdir(replayFolder).filter(function(n) { return runName.test(n); }); } catch (e) {}
    names.sort().reverse();
    if (!blazewickStore.loaded) replayList.textContent = 'Reading the kept runs…';
    else if (names.length === 0) replayList.textContent = 'No replays kept yet';
    names.forEach(function(name) {
      var m = runName.exec(name);
      var link = document.createElement('a');
      link.textContent = m[1] + '-' + m[2] + '-' + m[3] + ' ' + m[4] + ':' + m[5] + '  score ' + Number(m[6]) +
                         (m[7] ? '  practice' : '');
      link.href = '#';
      link.addEventListener('click', function(event) {
        event.preventDefault();
        var bytes;
        try { bytes = FS.readFile(replayFolder + '/' + name); } catch (e) {
          console.error('blazewick: cannot read the replay ' + name + ' in ' + replayFolder + ': ' + e);
          return;
        }
        var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        var save = document.createElement('a');
        save.href = url;
        save.download = name;
        document.body.appendChild(save);
        save.click();
        save.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
      });
      replayList.appendChild(link);
    });
  }
  // The list shown before the store was read is filled once it is.
  Module.onStoreLoaded = function() { if (!replayList.hidden) listReplays(); };
  var replaysButton = document.getElementById('replays-button');
  if (replaysButton) {
    replaysButton.addEventListener('click', function() {
      if (replayList.hidden) listReplays();
      replayList.hidden = !replayList.hidden;
      if (replayList.hidden) Module.canvas.focus();
    });
  }

  if (button) {
    window.addEventListener('mousemove', showButtons);
    window.addEventListener('keydown', function(event) {
      if (blazewickKeyForPage(event)) return;  // page_keys.js
      replayList.hidden = true;
      buttons.classList.add('idle');
    });
    button.addEventListener('click', function() {
      var page = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (page.requestFullscreen) page.requestFullscreen();
      Module.canvas.focus();
    });
  }
})();
