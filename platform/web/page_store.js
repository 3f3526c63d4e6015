// The save folder's store in the browser's IndexedDB, which every tab of the page shares: read
// once before the game starts, and each save merged with what the store holds by then, as the
// desktop's saves merge, so that two tabs never undo each other: the higher best score stays,
// runs kept by either stay, and a settings change touches only its own line. A browser without
// IndexedDB plays without saving, and the page says so.
var blazewickStore = {
  loaded: false,    // the store's files are in the save folder (or there is no store)
  kept: true,       // saves reach the store
  merging: false,   // the save folder is being written from the store: no save of its own
  settingsSeen: null,  // the settings text as the game last read or wrote it
  settingsMerged: null,  // the settings text a save last left in the folder
  dropped: {},      // files the game deleted since the last save: not brought back
  problem: ''       // why nothing is kept, for the page's line
};
Module.store = blazewickStore;  // seen by the page's test

var blazewickBestScoreName = 'Hiscore.sav';
var blazewickSettingsName = 'settings.ini';

// Whether the browser offers IndexedDB at all (some private windows and locked-down browsers
// do not).
function blazewickHasIndexedDB() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB !== null && typeof indexedDB.open === 'function';
  } catch (e) {
    return false;
  }
}

function blazewickPlayWithoutSaving(why) {
  blazewickStore.kept = false;
  blazewickStore.problem = why;
  console.error('blazewick: ' + why);
}

// Mounts the save folder and reads the store into it; `done` once the game may start.
function blazewickOpenSaves(done) {
  function finish() {
    blazewickStore.settingsSeen = blazewickReadText(blazewickSettingsPath());
    blazewickStore.loaded = true;
    if (Module.onStoreLoaded) Module.onStoreLoaded();
    done();
  }
  if (!blazewickHasIndexedDB()) {
    // The folder stays in memory: the game plays, and forgets at the end of the visit.
    blazewickPlayWithoutSaving('this browser has no IndexedDB, so the best score, the settings and the runs ' +
                               'are not kept after this visit');
    finish();
    return;
  }
  FS.mount(IDBFS, {}, blazewickSaves);
  blazewickMergeEverySave();
  FS.syncfs(true, function(error) {
    if (error)
      blazewickPlayWithoutSaving('the saves in this browser (IndexedDB, ' + blazewickSaves + ') could not be read (' +
                                 error + '), so nothing is kept after this visit');
    finish();
  });
}

function blazewickSettingsPath() { return blazewickSaves + '/config/blazewick/' + blazewickSettingsName; }

function blazewickReadText(path) {
  try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
}

// Writes into the save folder without counting as the game's own save.
function blazewickWriteMerged(path, contents) {
  blazewickStore.merging = true;
  try {
    FS.mkdirTree(path.replace(/\/[^/]*$/, ''));
    FS.writeFile(path, contents);
  } finally {
    blazewickStore.merging = false;
  }
}

// An INI text's lines, each with the key that names it ("[section] key"; null for headings,
// comments and blank lines).
function blazewickIniLines(text) {
  var section = '';
  return (text || '').split('\n').map(function(line) {
    var heading = /^\s*\[([^\]]*)\]/.exec(line);
    if (heading) { section = heading[1].trim().toLowerCase(); return { key: null, line: line, section: section }; }
    var pair = /^\s*([^=;#\s][^=]*?)\s*=/.exec(line);
    return { key: pair ? '[' + section + '] ' + pair[1].toLowerCase() : null, line: line, section: section };
  });
}

// The store's settings with this tab's changes since `seen` (what the game last read or wrote)
// laid over them, line by line; a line the tab did not change keeps the store's.
function blazewickMergeSettings(stored, mine, seen) {
  var before = {}, now = {};
  blazewickIniLines(seen).forEach(function(l) { if (l.key) before[l.key] = l.line; });
  var mineLines = blazewickIniLines(mine);
  mineLines.forEach(function(l) { if (l.key) now[l.key] = l.line; });
  var changed = {};
  Object.keys(now).forEach(function(key) { if (before[key] !== now[key]) changed[key] = true; });
  Object.keys(before).forEach(function(key) { if (!(key in now)) changed[key] = true; });
  var out = [], placed = {};
  var storedLines = blazewickIniLines(stored);
  storedLines.forEach(function(l) {
    if (l.key && changed[l.key]) {
      placed[l.key] = true;
      if (l.key in now) out.push(now[l.key]);
      return;
    }
    out.push(l.line);
  });
  // A line new in this tab goes after the last line of its section in the store's text, or
  // ends the text under its own heading.
  mineLines.forEach(function(l) {
    if (!l.key || !changed[l.key] || placed[l.key]) return;
    var at = -1, sectionOf = '';
    blazewickIniLines(out.join('\n')).forEach(function(o, i) {
      sectionOf = o.section;
      if (sectionOf === l.section && (o.key || o.key === null && /^\s*\[/.test(o.line))) at = i;
    });
    if (at < 0) {
      if (out.length && out[out.length - 1] === '') out.pop();
      out.push('[' + l.section + ']', l.line, '');
    } else {
      out.splice(at + 1, 0, l.line);
    }
  });
  return out.join('\n');
}

function blazewickBestScore(bytes) {
  var text = typeof bytes === 'string' ? bytes : new TextDecoder().decode(bytes);
  var n = parseInt(text, 10);
  return isNaN(n) ? -1 : n;
}

// Every file of the store into the save folder where the tab lacks it, and the best score and
// the settings merged; the tab's own deletions are not undone.
function blazewickMergeStore(entries, dropped) {
  var settingsPath = blazewickSettingsPath();
  Object.keys(entries).forEach(function(path) {
    var entry = entries[path];
    if (!entry || !entry.contents || dropped[path] || blazewickStore.dropped[path]) return;
    if (FS.isDir(entry.mode)) return;
    var here = null;
    try { here = FS.readFile(path); } catch (e) {}
    var name = path.replace(/^.*\//, '');
    if (here === null) {
      blazewickWriteMerged(path, entry.contents);
    } else if (name === blazewickBestScoreName) {
      if (blazewickBestScore(entry.contents) > blazewickBestScore(here)) blazewickWriteMerged(path, entry.contents);
    } else if (path === settingsPath) {
      var mine = new TextDecoder().decode(here);
      var stored = new TextDecoder().decode(entry.contents);
      // The game has not written the file since the last save: it changed nothing.
      var unchanged = mine === blazewickStore.settingsMerged;
      var merged = unchanged ? stored : blazewickMergeSettings(stored, mine, blazewickStore.settingsSeen);
      if (!unchanged) blazewickStore.settingsSeen = mine;
      blazewickStore.settingsMerged = merged;
      if (merged !== mine) blazewickWriteMerged(path, merged);
    }
  });
}

// The store's files and their contents, by path.
function blazewickReadStore(callback) {
  var mount = FS.lookupPath(blazewickSaves).node.mount;
  IDBFS.getDB(mount.mountpoint, function(error, db) {
    if (error) return callback(error);
    var entries = {};
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      transaction.onerror = function(event) { event.preventDefault(); callback(transaction.error); };
      var request = transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor();
      request.onsuccess = function(event) {
        var cursor = event.target.result;
        if (!cursor) return callback(null, entries);
        entries[cursor.primaryKey] = cursor.value;
        cursor.continue();
      };
    } catch (e) {
      callback(e);
    }
  });
}

// Where the game names a file relative to its working folder, the save folder.
function blazewickAbsolute(path) {
  path = String(path);
  return path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
}

// Every save, the page's own and the game's fsync alike, goes through IDBFS's sync to the store:
// it reads the store and merges it into the save folder first. Tabs take turns (a lock that
// every tab of the page's site shares), so no other tab's save falls between the read and the
// write. A file the game renamed or deleted is noted, so that the store's copy goes.
function blazewickMergeEverySave() {
  var storeSync = IDBFS.syncfs;
  IDBFS.syncfs = function(mount, populate, callback) {
    if (populate) return storeSync(mount, populate, callback);
    if (!blazewickStore.kept) return callback(null);
    function save(finished) {
      var dropped = blazewickStore.dropped;
      blazewickStore.dropped = {};
      function failed(error) {
        Object.keys(dropped).forEach(function(path) { blazewickStore.dropped[path] = true; });
        finished(error);
      }
      blazewickReadStore(function(error, entries) {
        if (error) return failed(error);
        try {
          blazewickMergeStore(entries, dropped);
        } catch (e) {
          return failed(e);
        }
        storeSync(mount, false, function(error) {
          if (error) return failed(error);
          finished(null);
        });
      });
    }
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('blazewick-saves', function() {
        return new Promise(function(resolve) { save(function(error) { resolve(); callback(error); }); });
      });
    } else {
      save(callback);
    }
  };
  var rename = FS.rename;
  FS.rename = function(from, to) {
    rename(from, to);
    blazewickStore.dropped[blazewickAbsolute(from)] = true;
    delete blazewickStore.dropped[blazewickAbsolute(to)];
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    unlink(path);
    blazewickStore.dropped[blazewickAbsolute(path)] = true;
  };
}
