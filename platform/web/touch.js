// The page's touch controls: a stick (or a drag on its half of the screen) that steers, Fire,
// Switch and Bomb buttons, and a corner button for the menu and for Back on the pages; where
// they sit around the game's picture; and the touch mode, on from a touch until a key or pad is
// used. The controls hand the game the keys they hold through the kit
// (platform/sdl/kit_touch.h), which takes them into its key snapshot as a pad's, so a run played
// by touch is recorded and replayed as any other.

(function() {
  // The kit's bits, a GameKey row each (platform/keys/game_keys.h).
  var kFire = 1 << 1, kWeapon = 1 << 2, kBomb = 1 << 3;
  var kUp = 1 << 5, kDown = 1 << 6, kLeft = 1 << 7, kRight = 1 << 8;
  var kTouchMenu = 0, kTouchBack = 1;
  var kScenePlay = 1;
  // Sizes at 100 %, in CSS pixels.
  var kButton = 64;         // Switch and Bomb; Fire is larger
  var kFireScale = 1.3;
  var kStick = 124;         // the stick's ring
  var kDeadZone = 0.22;     // of the ring's radius: no direction
  var kSlope = 0.4142;      // tan 22.5 degrees: eight directions, a sector of 45 each
  var kEdgeGap = 12;        // from the screen's edge where the controls lie over the picture
  var kOverPictureOpacity = 0.5;  // at most, where no room is left beside the picture

  // The kit's answer, or -1 while the game is not running (before its start, after its end).
  function kitCall(name, argument) {
    if (!runtimeInitialized || runtimeExited || ABORT) return -1;
    var call = Module['_blazewick_touch_' + name];
    if (typeof call !== 'function') return -1;
    try {
      return argument === undefined ? call() : call(argument);
    } catch (e) {
      return -1;
    }
  }

  function kitCall2(name, a, b) {
    if (!runtimeInitialized || runtimeExited || ABORT) return -1;
    var call = Module['_blazewick_touch_' + name];
    try { return typeof call === 'function' ? call(a, b) : -1; } catch (e) { return -1; }
  }

  // --- the page: no zoom, scroll, pull-to-refresh or selection; the picture clear of a notch ---
  var viewport = document.querySelector('meta[name=viewport]');
  if (viewport) viewport.content = 'width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no, viewport-fit=cover';
  var style = document.createElement('style');
  style.textContent = [
    'html, body { overscroll-behavior: none; touch-action: none; -webkit-user-select: none; user-select: none;',
    '  -webkit-touch-callout: none; -webkit-tap-highlight-color: transparent; }',
    '#canvas { left: env(safe-area-inset-left, 0px); top: env(safe-area-inset-top, 0px);',
    '  width: calc(100vw - env(safe-area-inset-left, 0px) - env(safe-area-inset-right, 0px));',
    '  height: calc(100vh - env(safe-area-inset-top, 0px) - env(safe-area-inset-bottom, 0px));',
    '  touch-action: none; }',
    '#touch { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; touch-action: none; }',
    '#touch[hidden], #touch-menu[hidden] { display: none; }',
    '#touch .control { position: absolute; box-sizing: border-box; border-radius: 50%;',
    '  border: 2px solid rgba(255, 255, 255, 0.75); background: rgba(40, 40, 60, 0.45); color: #fff;',
    '  font: bold 13px sans-serif; display: flex; align-items: center; justify-content: center;',
    '  pointer-events: none; }',
    '#touch .control.held { background: rgba(255, 170, 60, 0.6); }',
    '#touch-knob { position: absolute; box-sizing: border-box; border-radius: 50%; pointer-events: none;',
    '  background: rgba(255, 255, 255, 0.6); }',
    '#touch-menu { position: fixed; left: calc(env(safe-area-inset-left, 0px) + 8px);',
    '  top: calc(env(safe-area-inset-top, 0px) + 8px); min-width: 48px; min-height: 40px; padding: 4px 12px;',
    '  font: bold 15px sans-serif; color: #eee; background: rgba(0, 0, 0, 0.55); border: 1px solid #777;',
    '  border-radius: 6px; touch-action: none; }',
  ].join('\n');
  document.head.appendChild(style);

  var layer = document.createElement('div');
  layer.id = 'touch';
  layer.hidden = true;
  function control(id, text) {
    var element = document.createElement('div');
    element.id = id;
    element.className = 'control';
    element.textContent = text;
    layer.appendChild(element);
    return element;
  }
  var stick = control('touch-stick', '');
  var knob = document.createElement('div');
  knob.id = 'touch-knob';
  layer.appendChild(knob);
  var buttons = [
    { element: control('touch-fire', 'FIRE'), bit: kFire, scale: kFireScale },
    { element: control('touch-switch', 'SWITCH'), bit: kWeapon, scale: 1 },
    { element: control('touch-bomb', 'BOMB'), bit: kBomb, scale: 1 },
  ];
  // The buttons' centres from their group's, in units of a button, Fire's first: Fire under
  // the other two where the room is wide (below the picture, or over it), in a column beside it.
  var kWide = [[0, 0.5], [-0.8, -0.55], [0.8, -0.55]];
  var kTall = [[0.15, 1.15], [-0.2, -1.05], [0.25, 0]];
  function groupSize(offsets) {
    var left = 0, right = 0, top = 0, bottom = 0;
    offsets.forEach(function(o, i) {
      var r = buttons[i].scale / 2;
      left = Math.min(left, o[0] - r); right = Math.max(right, o[0] + r);
      top = Math.min(top, o[1] - r); bottom = Math.max(bottom, o[1] + r);
    });
    return { w: right - left, h: bottom - top, cx: (left + right) / 2, cy: (top + bottom) / 2 };
  }
  var corner = document.createElement('button');
  corner.id = 'touch-menu';
  corner.type = 'button';
  corner.hidden = true;
  document.body.appendChild(layer);
  document.body.appendChild(corner);

  // --- what the kit says, and the controls' settings ---
  var touchMode = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  var view = { runs: false, playing: false, page: false, modeSent: null };
  var settings = { size: 100, opacity: 60, left: false, auto: false, packed: -1 };
  var layoutKey = '';
  var place = {};   // the controls' centres and sizes, CSS pixels
  Module.touch = { place: place, settings: settings, view: view, held: 0 };  // seen by the page's test
  Object.defineProperty(Module.touch, 'mode', { get: function() { return touchMode; } });

  function readKit() {
    var v = kitCall('view');
    view.runs = v >= 0 && (v & 32) !== 0;
    if (!view.runs) return;
    view.page = (v & 4) !== 0;
    view.playing = (v & 3) === kScenePlay && !view.page && (v & 8) === 0;
    if (view.modeSent !== touchMode || ((v & 16) !== 0) !== touchMode) {
      kitCall('mode', touchMode ? 1 : 0);
      view.modeSent = touchMode;
    }
    var s = kitCall('settings');
    if (s !== settings.packed && s >= 0) {
      settings.packed = s;
      settings.size = s & 255;
      settings.opacity = (s >> 8) & 255;
      settings.left = (s & (1 << 16)) !== 0;
      settings.auto = (s & (1 << 17)) !== 0;
      layoutKey = '';
    }
  }

  // --- where the controls sit: beside the picture where the screen leaves room ---
  function safeInsets() {
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top,0px) ' +
        'env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
    var cs = getComputedStyle(probe);
    var insets = { top: parseFloat(cs.paddingTop) || 0, right: parseFloat(cs.paddingRight) || 0,
                   bottom: parseFloat(cs.paddingBottom) || 0, left: parseFloat(cs.paddingLeft) || 0 };
    probe.remove();
    return insets;
  }

  // The picture as the kit places it at most: 4:3, as large as fits, centred in the canvas.
  function pictureRect() {
    var box = Module.canvas.getBoundingClientRect();
    var w = Math.min(box.width, box.height * 4 / 3), h = w * 3 / 4;
    return { x: box.left + (box.width - w) / 2, y: box.top + (box.height - h) / 2, w: w, h: h };
  }

  function setCircle(element, x, y, diameter) {
    element.style.left = (x - diameter / 2) + 'px';
    element.style.top = (y - diameter / 2) + 'px';
    element.style.width = element.style.height = diameter + 'px';
  }

  function layOut() {
    var W = window.innerWidth, H = window.innerHeight;
    var key = [W, H, settings.packed].join(' ');
    if (key === layoutKey) return;
    layoutKey = key;
    var safe = safeInsets();
    var pic = pictureRect();
    var unit = kButton * settings.size / 100;
    var stickSize = kStick * settings.size / 100;
    var wide = groupSize(kWide), tall = groupSize(kTall);
    var sides;  // the two zones, stick's and buttons', as [x, y, w, h]
    var offsets = kWide, group = wide;
    var below = H - safe.bottom - (pic.y + pic.h);
    var beside = pic.x - safe.left;
    var over = false;
    if (below >= Math.max(stickSize, wide.h * unit) + kEdgeGap) {
      var top = pic.y + pic.h;
      var half = (W - safe.left - safe.right) / 2;
      sides = [[safe.left, top, half, below], [safe.left + half, top, half, below]];
    } else if (beside >= Math.max(stickSize, tall.w * unit) + kEdgeGap / 2) {
      offsets = kTall;
      group = tall;
      sides = [[safe.left, safe.top, beside, H - safe.top - safe.bottom],
               [pic.x + pic.w, safe.top, W - safe.right - pic.x - pic.w, H - safe.top - safe.bottom]];
    } else {
      // No room beside the picture: over its lower corners, half seen through.
      over = true;
      var zoneH = Math.max(stickSize, wide.h * unit) + 2 * kEdgeGap;
      var zoneW = Math.max(stickSize, wide.w * unit) + 2 * kEdgeGap;
      sides = [[safe.left, H - safe.bottom - zoneH, zoneW, zoneH],
               [W - safe.right - zoneW, H - safe.bottom - zoneH, zoneW, zoneH]];
    }
    var stickZone = settings.left ? sides[1] : sides[0];
    var buttonZone = settings.left ? sides[0] : sides[1];
    var mirror = settings.left ? -1 : 1;
    place.layout = sides[0][1] >= pic.y + pic.h - 1 ? 'below' : over ? 'over' : 'beside';
    place.picture = pic;
    place.stick = { x: stickZone[0] + stickZone[2] / 2, y: stickZone[1] + stickZone[3] / 2, d: stickSize };
    setCircle(stick, place.stick.x, place.stick.y, stickSize);
    setCircle(knob, place.stick.x, place.stick.y, stickSize * 0.42);
    var cx = buttonZone[0] + buttonZone[2] / 2 - mirror * group.cx * unit;
    var cy = buttonZone[1] + buttonZone[3] / 2 - group.cy * unit;
    place.buttons = {};
    buttons.forEach(function(b, i) {
      b.x = cx + mirror * offsets[i][0] * unit;
      b.y = cy + offsets[i][1] * unit;
      b.d = unit * b.scale;
      setCircle(b.element, b.x, b.y, b.d);
      place.buttons[b.element.id] = { x: b.x, y: b.y, d: b.d };
    });
    var opacity = settings.opacity / 100;
    layer.style.opacity = String(over ? Math.min(opacity, kOverPictureOpacity) : opacity);
  }

  // --- the touches: each one a role, kept until it lifts ---
  var touches = {};  // identifier: { role: 'stick' | button bit | 'none', x0, y0, x, y }
  var sentHeld = -1;

  function stickBits(t) {
    var radius = place.stick.d / 2;
    var dx = t.x - t.x0, dy = t.y - t.y0;
    var bits = 0;
    if (Math.hypot(dx, dy) < kDeadZone * radius) return 0;
    if (Math.abs(dx) > kSlope * Math.abs(dy)) bits |= dx < 0 ? kLeft : kRight;
    if (Math.abs(dy) > kSlope * Math.abs(dx)) bits |= dy < 0 ? kUp : kDown;
    return bits;
  }

  function heldNow() {
    var held = 0, steering = false;
    Object.keys(touches).forEach(function(id) {
      var t = touches[id];
      if (t.role === 'stick') {
        steering = true;
        held |= stickBits(t);
      } else if (typeof t.role === 'number') {
        held |= t.role;
      }
    });
    // Auto-fire: the steering finger holds fire; let go to recharge.
    if (settings.auto && steering) held |= kFire;
    return held;
  }

  function drawHeld(held) {
    buttons.forEach(function(b) { b.element.classList.toggle('held', (held & b.bit) !== 0); });
    var stickTouch = null;
    Object.keys(touches).forEach(function(id) { if (touches[id].role === 'stick') stickTouch = touches[id]; });
    var radius = place.stick ? place.stick.d / 2 : 0;
    if (stickTouch) {
      var dx = stickTouch.x - stickTouch.x0, dy = stickTouch.y - stickTouch.y0;
      var length = Math.hypot(dx, dy), reach = Math.min(length, radius);
      var kx = length > 0 ? dx / length * reach : 0, ky = length > 0 ? dy / length * reach : 0;
      setCircle(stick, stickTouch.x0, stickTouch.y0, place.stick.d);
      setCircle(knob, stickTouch.x0 + kx, stickTouch.y0 + ky, place.stick.d * 0.42);
    } else if (place.stick) {
      setCircle(stick, place.stick.x, place.stick.y, place.stick.d);
      setCircle(knob, place.stick.x, place.stick.y, place.stick.d * 0.42);
    }
  }

  function sendHeld() {
    var held = heldNow();
    Module.touch.held = held;
    drawHeld(held);
    if (held === sentHeld) return;
    if (kitCall('keys', held) === 0) sentHeld = held;
  }

  function roleAt(x, y) {
    for (var i = 0; i < buttons.length; ++i) {
      var b = buttons[i];
      // A little beyond the drawn circle, so a thumb at its edge counts.
      if (Math.hypot(x - b.x, y - b.y) <= b.d * 0.6) return b.bit;
    }
    var onStickSide = settings.left ? x >= window.innerWidth / 2 : x < window.innerWidth / 2;
    var steering = Object.keys(touches).some(function(id) { return touches[id].role === 'stick'; });
    return onStickSide && !steering ? 'stick' : 'none';
  }

  function releaseAll() {
    touches = {};
    sendHeld();
  }

  layer.addEventListener('touchstart', function(event) {
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      touches[t.identifier] = { role: roleAt(t.clientX, t.clientY), x0: t.clientX, y0: t.clientY,
                                x: t.clientX, y: t.clientY };
    });
    sendHeld();
  }, { passive: false });
  layer.addEventListener('touchmove', function(event) {
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      var kept = touches[t.identifier];
      if (kept) { kept.x = t.clientX; kept.y = t.clientY; }
    });
    sendHeld();
  }, { passive: false });
  function lifted(event) {
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) { delete touches[t.identifier]; });
    sendHeld();
  }
  layer.addEventListener('touchend', lifted, { passive: false });
  layer.addEventListener('touchcancel', lifted, { passive: false });
  document.addEventListener('visibilitychange', function() { if (document.hidden) releaseAll(); });

  // The corner button: the menu (paused in play) with no page open, Back on one.
  function pressCorner(event) {
    event.preventDefault();
    event.stopPropagation();
    kitCall('press', view.page ? kTouchBack : kTouchMenu);
  }
  corner.addEventListener('touchstart', pressCorner, { passive: false });
  corner.addEventListener('click', pressCorner);

  // Taps on the picture go to the kit's pages as clicks (kit_touch.h): SDL, whose listeners are
  // the canvas's own, never sees them.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(kind) {
    window.addEventListener(kind, function(event) {
      if (event.target !== Module.canvas) return;
      event.stopPropagation();
      event.preventDefault();
      var t = event.changedTouches[0];
      if (kind !== 'touchstart' || !t) return;
      var box = Module.canvas.getBoundingClientRect();
      kitCall2('tap', Math.round(t.clientX - box.left), Math.round(t.clientY - box.top));
    }, { capture: true, passive: false });
  });

  // No page scroll or pull-to-refresh from a drag anywhere.
  document.addEventListener('touchmove', function(event) {
    if (!(event.target && event.target.closest && event.target.closest('#replays'))) event.preventDefault();
  }, { passive: false });

  // --- the touch mode: a touch turns it on, a key or a pad's button off ---
  window.addEventListener('touchstart', function() { touchMode = true; show(); }, true);
  window.addEventListener('keydown', function(event) {
    if (!event.isTrusted || !touchMode) return;
    touchMode = false;
    show();
  }, true);
  function padPressed() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
      var pad = pads[i];
      if (!pad) continue;
      for (var b = 0; b < pad.buttons.length; ++b) if (pad.buttons[b].pressed) return true;
    }
    return false;
  }

  function show() {
    readKit();
    var controls = touchMode && view.runs && view.playing;
    if (!controls && Object.keys(touches).length) releaseAll();
    layer.hidden = !controls;
    // The page's own buttons keep off the picture in touch play; the menu has what they do.
    var pageButtons = document.getElementById('buttons');
    if (pageButtons && touchMode) pageButtons.classList.toggle('idle', controls);
    corner.hidden = !(touchMode && view.runs);
    corner.textContent = view.page ? 'Back' : view.playing ? '\u2759\u2759' : 'Menu';
    corner.title = view.page ? 'Back' : view.playing ? 'Pause' : 'Menu';
    corner.setAttribute('aria-label', corner.title);
    if (controls) layOut();
  }

  function tick() {
    if (touchMode && padPressed()) touchMode = false;
    show();
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
  window.addEventListener('resize', function() { layoutKey = ''; });
})();
