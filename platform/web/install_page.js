// The page as an installed game: its service worker (service_worker.js, beside the page) keeps
// its files for playing offline, and the download of the game's data is shown in bytes.
// Runs after page.js, whose line of text it feeds.

// What the page's test reads: whether the worker is registered, and why not when it is not.
Module.offline = { registered: false, error: '' };

(function() {
  if (!('serviceWorker' in navigator)) {
    Module.offline.error = 'this browser has no service workers';
    return;
  }
  // Registered once the page has loaded, so the worker's own downloads never slow the game's.
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('service_worker.js').then(function() {
      Module.offline.registered = true;
    }, function(error) {
      Module.offline.error = String(error && error.message || error);
      console.warn('blazewick: the page will not play offline: service_worker.js beside ' +
                   location.pathname + ' could not be registered (' + Module.offline.error + ')');
    });
  });
})();

// The data's download, "Downloading data... (loaded/total)" from the runtime, said in bytes.
(function() {
  var kMegabyte = 1024 * 1024;
  function megabytes(bytes) { return (bytes / kMegabyte).toFixed(1); }
  var said = Module.setStatus;
  if (typeof said !== 'function') return;
  Module.setStatus = function(text) {
    var progress = /^Downloading data\.\.\. \((\d+)\/(\d+)\)$/.exec(text || '');
    if (progress) {
      var loaded = Number(progress[1]), total = Number(progress[2]);
      Module.dataProgress = { loaded: loaded, total: total };
      text = 'Downloading the game\'s data: ' + megabytes(loaded) + ' of ' + megabytes(total) + ' MB (' +
             Math.floor(100 * loaded / Math.max(total, 1)) + ' %)';
    }
    said.call(this, text);
  };
})();
