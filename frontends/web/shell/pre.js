// The page side of the game, run inside the module before main: the canvas and how draw lists
// are painted on it, the fonts, the saved data on IndexedDB, sound, the back gesture, messages
// for the player and read-only queries for tests.
(function () {
  'use strict';

  var DATA_DIRECTORY = '/estrellas';
  var CANVAS_WIDTH = 1080;
  var CANVAS_HEIGHT = 1920;
  var FONTS = [
    { family: 'DejaVuSans', file: 'DejaVuSans.ttf' },
    { family: 'DejaVuSans-Bold', file: 'DejaVuSans-Bold.ttf' },
  ];
  var STORAGE_TIMEOUT_MS = 10000;

  function byId(id) {
    return document.getElementById(id);
  }

  // --- canvas: portrait, letterboxed, one device pixel per canvas pixel ---

  var element = byId('canvas');
  var ctx = element.getContext('2d', { alpha: false });
  var canvas = { element: element, generation: 0, background: '' };

  function fitCanvas() {
    var dpr = window.devicePixelRatio || 1;
    var vw = window.innerWidth;
    var vh = window.innerHeight;
    var maxW = Math.max(1, Math.floor(vw * dpr));
    var maxH = Math.max(1, Math.floor(vh * dpr));
    var w = maxW;
    var h = Math.round((w * CANVAS_HEIGHT) / CANVAS_WIDTH);
    if (h > maxH) {
      h = maxH;
      w = Math.round((h * CANVAS_WIDTH) / CANVAS_HEIGHT);
    }
    var left = Math.floor((maxW - w) / 2) / dpr;
    var top = Math.floor((maxH - h) / 2) / dpr;
    if (element.width !== w || element.height !== h) {
      element.width = w;
      element.height = h;
      currentFont = '';  // resizing resets the context's state
    }
    element.style.width = w / dpr + 'px';
    element.style.height = h / dpr + 'px';
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    canvas.generation++;
  }

  function colour(f, i) {
    return 'rgba(' + f[i] + ',' + f[i + 1] + ',' + f[i + 2] + ',' + f[i + 3] + ')';
  }

  function roundedRect(x, y, w, h, r) {
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.lineTo(x + w - r, y);
    ctx.arc(x + w - r, y + r, r, -Math.PI / 2, 0);
    ctx.lineTo(x + w, y + h - r);
    ctx.arc(x + w - r, y + h - r, r, 0, Math.PI / 2);
    ctx.lineTo(x + r, y + h);
    ctx.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
    ctx.lineTo(x, y + r);
    ctx.arc(x + r, y + r, r, Math.PI, (3 * Math.PI) / 2);
    ctx.closePath();
    ctx.fill();
  }

  // Triangles of one command as one path. Each is wound the same way so that, under the
  // non-zero rule, overlapping triangles add up instead of cancelling, and no seams show.
  function triangles(f, i, n) {
    ctx.beginPath();
    for (var k = 0; k < n; k += 3, i += 6) {
      var ax = f[i], ay = f[i + 1], bx = f[i + 2], by = f[i + 3], cx = f[i + 4], cy = f[i + 5];
      var cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
      if (cross === 0) continue;
      ctx.moveTo(ax, ay);
      if (cross > 0) {
        ctx.lineTo(bx, by);
        ctx.lineTo(cx, cy);
      } else {
        ctx.lineTo(cx, cy);
        ctx.lineTo(bx, by);
      }
      ctx.closePath();
    }
    ctx.fill();
  }

  var currentFont = '';
  function setFont(font, px) {
    var name = px + 'px "' + FONTS[font === 1 ? 1 : 0].family + '", sans-serif';
    if (name !== currentFont) {
      ctx.font = name;
      currentFont = name;
    }
  }

  // Width in pixels of a line of text (the layout itself is done by the game, as on the desktop).
  canvas.measure = function (font, px, text) {
    setFont(font, px);
    return ctx.measureText(text).width;
  };

  // Paints one encoded draw list (see draw_encoding.h): numbers from HEAPF32[index], texts at
  // the given address. Everything is already in canvas pixels.
  canvas.paint = function (index, count, textsAt) {
    var f = HEAPF32;
    var background = 'rgb(' + f[index] + ',' + f[index + 1] + ',' + f[index + 2] + ')';
    if (background !== canvas.background) {
      // The bars around the canvas take the game's background, so the screen looks whole.
      canvas.background = background;
      document.body.style.backgroundColor = background;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = background;
    ctx.fillRect(0, 0, element.width, element.height);
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    index += 3;
    for (var n = 0; n < count; n++) {
      var kind = f[index];
      ctx.fillStyle = colour(f, index + 1);
      index += 5;
      switch (kind) {
        case 0:
          ctx.fillRect(f[index], f[index + 1], f[index + 2], f[index + 3]);
          index += 4;
          break;
        case 1:
          roundedRect(f[index], f[index + 1], f[index + 2], f[index + 3], f[index + 4]);
          index += 5;
          break;
        case 2:
          ctx.beginPath();
          ctx.ellipse(f[index] + f[index + 2] / 2, f[index + 1] + f[index + 3] / 2, f[index + 2] / 2, f[index + 3] / 2, 0, 0, 2 * Math.PI);
          ctx.fill();
          index += 4;
          break;
        case 3:
          triangles(f, index + 1, f[index]);
          index += 1 + 2 * f[index];
          break;
        case 4:
          ctx.save();
          ctx.beginPath();
          ctx.rect(f[index], f[index + 1], f[index + 2], f[index + 3]);
          ctx.clip();
          setFont(f[index + 6], f[index + 7]);
          ctx.fillText(UTF8ToString(textsAt + f[index + 8]), f[index + 4], f[index + 5]);
          ctx.restore();
          currentFont = ctx.font;
          index += 9;
          break;
        default:
          return;  // an unknown command: the rest of the list cannot be read
      }
    }
  };

  Module.estrellasCanvas = canvas;

  // --- fonts: loaded before main, so the first frame already uses them ---

  function loadFonts() {
    if (typeof FontFace === 'undefined' || !document.fonts) return Promise.resolve();
    return Promise.all(
      FONTS.map(function (font) {
        var face = new FontFace(font.family, 'url(' + font.file + ')');
        return face.load().then(
          function (loaded) {
            document.fonts.add(loaded);
          },
          function (e) {
            console.warn('estrellas: font ' + font.file + ' not loaded: ' + e);
          }
        );
      })
    );
  }

  // --- saved data: the data directory lives on IDBFS, read back before main ---

  var storage = { loaded: false, failCopies: 0, waitingForOtherPage: false };

  function messageOf(err) {
    if (!err) return 'unknown error';
    return String(err.message || err.name || (err.errno !== undefined ? 'errno ' + err.errno : err));
  }

  function mountNode() {
    return FS.lookupPath(DATA_DIRECTORY).node.mount;
  }

  // IDBFS can report a write that IndexedDB refused as done, so after each copy the entries it
  // should have written are read back: each must be there, at least as new as before the copy.
  function verifyCopy(before, callback) {
    IDBFS.getRemoteSet(mountNode(), function (err, remote) {
      if (err) return callback(err);
      var paths = Object.keys(before.entries);
      for (var i = 0; i < paths.length; i++) {
        var theirs = remote.entries[paths[i]];
        if (!theirs || theirs.timestamp.getTime() < before.entries[paths[i]].timestamp.getTime()) {
          return callback(new Error(paths[i] + ' did not reach IndexedDB'));
        }
      }
      callback(null);
    });
  }

  // One copy reaches IndexedDB at a time. A copy that gets no answer in time is reported as
  // failed, but the next one waits until the late one has really ended, so that two never run
  // over each other.
  var copyInFlight = false;
  var nextCopy = null;

  // Reports the result of one ticket, once: the first of its outcome and its own timeout.
  function reporterFor(ticket) {
    var finished = false;
    var timer = setTimeout(function () {
      report(new Error('no answer from IndexedDB'));
    }, STORAGE_TIMEOUT_MS);
    function report(err) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (err) {
        console.warn('estrellas: copy to IndexedDB failed: ' + messageOf(err));
        stringToUTF8(messageOf(err), Module._estrellas_web_text_buffer(), Module._estrellas_web_text_capacity());
      }
      Module._estrellas_web_storage_done(ticket, err ? 0 : 1);
    }
    return report;
  }

  function runCopy(report) {
    copyInFlight = true;
    function settled(err) {
      copyInFlight = false;
      report(err);
      if (nextCopy) {
        var next = nextCopy;
        nextCopy = null;
        runCopy(next);
      }
    }
    if (storage.failCopies > 0) {
      storage.failCopies--;
      setTimeout(function () {
        settled(new Error('copy made to fail for a test'));
      }, 0);
      return;
    }
    try {
      IDBFS.getLocalSet(mountNode(), function (err, before) {
        if (err) return settled(err);
        FS.syncfs(false, function (err2) {
          if (err2) return settled(err2);
          verifyCopy(before, settled);
        });
      });
    } catch (e) {
      settled(e);
    }
  }

  storage.copy = function (ticket) {
    var report = reporterFor(ticket);
    if (copyInFlight) {
      nextCopy = report;
      return;
    }
    runCopy(report);
  };

  // Retries are paced by the game, which frames and input wake; a hidden page gets neither, so
  // a timer keeps them going (browsers still run it, if less often).
  setInterval(function () {
    if (Module._estrellas_web_storage_tick) Module._estrellas_web_storage_tick();
  }, 1000);

  function loadSavedData() {
    FS.mkdir(DATA_DIRECTORY);
    FS.mount(IDBFS, {}, DATA_DIRECTORY);
    return new Promise(function (resolve) {
      var settled = false;
      function finish(err) {
        if (settled) return;
        settled = true;
        storage.loaded = !err;
        if (err) console.warn('estrellas: saved data not read from IndexedDB: ' + messageOf(err));
        resolve();
      }
      setTimeout(function () {
        finish(new Error('no answer from IndexedDB'));
      }, STORAGE_TIMEOUT_MS);
      try {
        FS.syncfs(true, finish);
      } catch (e) {
        finish(e);
      }
    });
  }

  Module.estrellasStorage = storage;

  // One page at a time plays: two pages saving over each other would lose progress. Later pages
  // wait (and say so) until the first one closes, then read the saved data it left.
  var LOCK_NOTICE_MS = 300;
  function onlyPage() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve();
    return new Promise(function (granted) {
      var waiting = setTimeout(function () {
        storage.waitingForOtherPage = true;
        var loading = byId('loading');
        if (loading) loading.textContent = 'Estrellas ya está abierto en otra pestaña. Ciérrala para jugar aquí.';
      }, LOCK_NOTICE_MS);
      navigator.locks
        .request('estrellas-game', function () {
          clearTimeout(waiting);
          storage.waitingForOtherPage = false;
          var loading = byId('loading');
          if (loading) loading.textContent = 'Cargando…';
          granted();
          return new Promise(function () {});  // held until the page closes
        })
        .catch(function (e) {
          clearTimeout(waiting);
          console.warn('estrellas: no page lock: ' + e);
          granted();
        });
    });
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('estrellas-start');
    Promise.all([loadFonts(), onlyPage().then(loadSavedData)]).then(function () {
      removeRunDependency('estrellas-start');
    });
  });

  // --- sound: Web Audio, started by the first touch, click or key; muting is the game's ---

  var audio = { context: null, clips: {}, buffers: {}, playing: [], muted: false, played: 0 };

  function bufferOf(id) {
    if (audio.buffers[id]) return audio.buffers[id];
    var clip = audio.clips[id];
    if (!clip || !audio.context || clip.samples.length === 0) return null;
    var buffer = audio.context.createBuffer(1, clip.samples.length, clip.rate);
    buffer.getChannelData(0).set(clip.samples);
    audio.buffers[id] = buffer;
    return buffer;
  }

  audio.unlock = function () {
    if (!audio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio.context = new Context();
      } catch (e) {
        return;
      }
    }
    if (audio.context.state !== 'running' && audio.context.resume) audio.context.resume();
  };

  audio.addClip = function (id, samples, rate) {
    audio.clips[id] = { samples: samples, rate: rate };
    delete audio.buffers[id];
  };

  audio.play = function (id) {
    if (audio.muted || !audio.context || audio.context.state === 'closed') return;
    var buffer = bufferOf(id);
    if (!buffer) return;
    var source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    source.onended = function () {
      var i = audio.playing.indexOf(source);
      if (i >= 0) audio.playing.splice(i, 1);
    };
    audio.playing.push(source);
    source.start();
    audio.played++;
  };

  // Muting also cuts the sounds that are playing.
  audio.setMuted = function (muted) {
    audio.muted = muted;
    if (!muted) return;
    audio.playing.splice(0).forEach(function (source) {
      try {
        source.stop();
      } catch (e) {
      }
    });
  };

  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, audio.unlock, true);
  });

  Module.estrellasAudio = audio;

  // --- messages for the player ---

  var page = { firstFrameMs: null };
  var toastTimer = null;

  // Messages that come while one shows are added below it (the last three stay).
  page.toast = function (message) {
    var box = byId('toast');
    if (!box) return;
    var lines = box.hidden ? [] : box.textContent.split('\n');
    lines.push(message);
    box.textContent = lines.slice(-3).join('\n');
    box.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () {
      box.hidden = true;
    }, 4000);
  };

  page.warning = function (message) {
    var box = byId('warning');
    if (!box) return;
    box.textContent = message || '';
    box.hidden = !message;
  };

  // --- back gesture: one history entry of our own that the browser's back pops ---

  function armBack() {
    if (!(history.state && history.state.estrellas)) history.pushState({ estrellas: true }, '');
  }

  window.addEventListener('popstate', function () {
    if (Module._estrellas_web_back && Module._estrellas_web_back()) {
      history.pushState({ estrellas: true }, '');
    } else {
      history.back();  // nothing to go back to in the game: leave it
    }
  });

  page.ready = function () {
    page.firstFrameMs = performance.now();
    var loading = byId('loading');
    if (loading) loading.hidden = true;
    armBack();
  };

  Module.estrellasPage = page;

  // --- leaving the page: copy the saved data now ---

  function pageHidden() {
    if (Module._estrellas_web_page_hidden) Module._estrellas_web_page_hidden();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') pageHidden();
  });
  window.addEventListener('pagehide', pageHidden);

  window.addEventListener('resize', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  fitCanvas();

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
    // The centre of the object in the page's CSS pixels, where a finger would touch it.
    clientPoint: function (name) {
      var o = Module.debug.object(name);
      if (!o) return null;
      var b = element.getBoundingClientRect();
      return {
        x: b.left + ((o.rect.x + o.rect.w / 2) * b.width) / CANVAS_WIDTH,
        y: b.top + ((o.rect.y + o.rect.h / 2) * b.height) / CANVAS_HEIGHT,
      };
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
      return element.toDataURL('image/png');
    },
  };
})();
