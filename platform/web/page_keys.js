// The keyboard on the page: the game hears keys only while its canvas has the focus (the kit
// gives SDL the canvas), and the browser's own shortcuts pass the game by even then: reload,
// close and new tab or window, the address bar, zoom, developer tools, back and forward, and Tab,
// which moves to the page's buttons.

// Whether a key is the browser's or the page's, not the game's.
function blazewickKeyForPage(event) {
  var key = event.key;
  if (key === 'Tab' || key === 'F5' || key === 'F12') return true;
  if (event.altKey && (key === 'ArrowLeft' || key === 'ArrowRight' || key === 'Home')) return true;
  if (event.ctrlKey || event.metaKey) {
    if (/^[rwtlnq0=+\-]$/i.test(key) || key === 'PageUp' || key === 'PageDown' || key === 'Tab') return true;
    if (event.shiftKey && /^[ijc]$/i.test(key)) return true;  // developer tools
  }
  return false;
}

(function() {
  // Caught before they reach the canvas, where SDL would cancel their default; the page's own
  // listeners on the window still see them.
  ['keydown', 'keyup', 'keypress'].forEach(function(kind) {
    window.addEventListener(kind, function(event) {
      if (blazewickKeyForPage(event) && event.target === Module.canvas) event.stopPropagation();
    }, true);
  });
  // The game has the keys from the start, and again after a click on its picture.
  Module.canvas.focus();
})();
