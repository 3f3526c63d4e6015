// A page that does not load says so on its line, with a Retry (blazewickSayFailed, in
// shell.html): the data or the program aborted or refused, whatever the runtime was doing.

// The line for a failure before the game runs, from the runtime's own words; `file` names what
// failed where the words do not.
function blazewickLoadFailure(what, file) {
  var text = String(what && what.message || what || 'no reason given').replace(/\.$/, '');
  if (!file) file = /index\.data/.test(text) ? 'the game\'s data (index.data)' :
                    /wasm|WebAssembly/i.test(text) ? 'the game\'s program (index.wasm)' : 'the game';
  return 'The page could not load ' + file + ' from ' + location.origin + ': ' + text + '.';
}

(function() {
  // The data's download reports its failure by an error thrown from its request's handler.
  window.addEventListener('error', function(event) {
    if (Module.calledRun || !(event instanceof ErrorEvent)) return;
    blazewickSayFailed(blazewickLoadFailure(event.error || event.message));
  });
  // The program's download, by a promise left failed: before the game runs, the program is the
  // one file fetched so (a watched run has its own line).
  window.addEventListener('unhandledrejection', function(event) {
    if (Module.calledRun) return;
    blazewickSayFailed(blazewickLoadFailure(event.reason, 'the game\'s program (index.wasm)'));
  });
})();
