// Read-only queries for tests driving the page.
(function () {
  'use strict';

  // The other parts of the page, which run before this one.
  var element = Module.estrellasCanvas.element;
  var storage = Module.estrellasStorage;
  var page = Module.estrellasPage;
  var audio = Module.estrellasAudio;

  // --- read-only queries for tests ---

  function withName(name, fn) {
    var buffer = Module._estrellas_web_text_buffer();
    stringToUTF8(String(name), buffer, Module._estrellas_web_text_capacity());
    return fn(buffer);
  }

  Module.debug = {
    // {activeSelf, activeInHierarchy, rect} of the first object of that name, or null.
    object: function (name) {
      return withName(name, function (buffer) {
        var flags = Module._estrellas_debug_object(buffer);
        if (!flags) return null;
        var r = Module._estrellas_debug_rect_buffer() >> 2;
        return {
          activeSelf: (flags & 2) !== 0,
          activeInHierarchy: (flags & 4) !== 0,
          rect: { x: HEAPF32[r], y: HEAPF32[r + 1], w: HEAPF32[r + 2], h: HEAPF32[r + 3] },
          canvas: { w: HEAPF32[r + 4], h: HEAPF32[r + 5] },
        };
      });
    },
    // The label of the object, or null.
    text: function (name) {
      return withName(name, function (buffer) {
        var p = Module._estrellas_debug_text(buffer);
        return p ? UTF8ToString(p) : null;
      });
    },
    // The object's rectangle in the page's CSS pixels: the canvas is scaled to fit the element
    // and centred in it.
    clientRect: function (name) {
      var o = Module.debug.object(name);
      if (!o) return null;
      var b = element.getBoundingClientRect();
      var scale = Math.min(b.width / o.canvas.w, b.height / o.canvas.h);
      var left = b.left + (b.width - o.canvas.w * scale) / 2;
      var top = b.top + (b.height - o.canvas.h * scale) / 2;
      return { x: left + o.rect.x * scale, y: top + o.rect.y * scale, w: o.rect.w * scale, h: o.rect.h * scale };
    },
    // The centre of the object in the page's CSS pixels, where a finger would touch it.
    clientPoint: function (name) {
      var r = Module.debug.clientRect(name);
      return r ? { x: r.x + r.w / 2, y: r.y + r.h / 2 } : null;
    },
    // Whether a press at the object's centre reaches it (nothing above it takes the press).
    reaches: function (name) {
      return withName(name, function (buffer) {
        return Module._estrellas_debug_reaches(buffer) === 1;
      });
    },
    // The object a press at this reference-canvas point reaches, or null.
    hit: function (x, y) {
      var p = Module._estrellas_debug_hit(x, y);
      return p ? UTF8ToString(p) : null;
    },
    // The names of the controls a player can reach now, in reading order.
    controls: function () {
      return UTF8ToString(Module._estrellas_debug_controls()).split('\n').filter(Boolean);
    },
    // The focused control while its ring shows, or null.
    focused: function () {
      var p = Module._estrellas_debug_focused();
      return p ? UTF8ToString(p) : null;
    },
    // The pixel size of the smallest line of text on the canvas, in device pixels.
    smallestText: function () {
      return Module._estrellas_debug_smallest_text();
    },
    framesRun: function () {
      return Module._estrellas_debug_frames_run();
    },
    framesDrawn: function () {
      return Module._estrellas_debug_frames_drawn();
    },
    // 0: every save has reached IndexedDB; 1: a copy is waiting or running; 2 set: warning shown.
    storageState: function () {
      return Module._estrellas_debug_storage_state();
    },
    // Stops (or restarts) the game's frames, as a hidden page has none.
    pauseFrames: function (pause) {
      Module._estrellas_debug_pause_frames(pause ? 1 : 0);
    },
    storageLoaded: function () {
      return storage.loaded;
    },
    waitingForOtherPage: function () {
      return storage.waitingForOtherPage;
    },
    // Starts the game again linking to these pages (Leer en la web, Valorar), as a build
    // configured with them would; an empty address leaves its control out.
    linkTo: function (privacy, rating) {
      withName(privacy + '\n' + rating, function (buffer) {
        Module._estrellas_debug_link_to(buffer);
      });
    },
    // Makes the next n copies to IndexedDB fail, to see the retries and the warning.
    failStorageCopies: function (n) {
      storage.failCopies = n;
    },
    firstFrameMs: function () {
      return page.firstFrameMs;
    },
    soundsPlayed: function () {
      return audio.played;
    },
    muted: function () {
      return audio.muted;
    },
    canvasPixels: function () {
      return Module.estrellasCanvas.painted().toDataURL('image/png');
    },
  };
})();
