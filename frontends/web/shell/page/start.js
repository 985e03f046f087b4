// What must be ready before main runs: this page's turn to play and the saved data read back
// from IndexedDB (both fetched while game.wasm is on its way); and before the first frame: the fonts.
(function () {
  'use strict';

  function byId(id) {
    return document.getElementById(id);
  }

  // --- fonts: preloaded by index.html beside game.wasm (a few kilobytes each), taken as soon as
  // this script runs; main runs meanwhile, and its first frame waits for them
  // (Module.estrellasFontsReady), so that its text is measured and drawn in them ---

  var FONT_WAIT_MS = 10000;

  function loadFonts() {
    if (typeof FontFace === 'undefined' || !document.fonts) return Promise.resolve();
    return Promise.all(
      Module.estrellasCanvas.fonts.map(function (font, index) {
        var face = new FontFace(font.family, 'url(' + font.file + ')');
        return face.load().then(
          function (loaded) {
            document.fonts.add(loaded);
            // A face's first use costs a slow phone several ms: paid now, while game.wasm downloads.
            Module.estrellasCanvas.measure(index, 40, 'Estrellas 0123');
          },
          function (e) {
            console.warn('estrellas: font ' + font.file + ' not loaded: ' + e);
          }
        );
      })
    );
  }

  // One page at a time plays: two pages saving over each other would lose progress. Later pages
  // wait (and say so) until the first one closes, then read the saved data it left. The lock is
  // asked for by index.html (Module.estrellasEarly), before game.js arrives.
  var LOCK_NOTICE_MS = 300;
  function onlyPage() {
    var early = Module.estrellasEarly;
    return new Promise(function (granted) {
      var waiting = setTimeout(function () {
        Module.estrellasStorage.waitingForOtherPage = true;
        var loading = byId('loading');
        if (loading) loading.textContent = Module.estrellasTexts.PageAnotherTab;
      }, LOCK_NOTICE_MS);
      early.turn.then(function () {
        clearTimeout(waiting);
        if (early.lockError) {
          console.warn('estrellas: no page lock: ' + early.lockError);
        } else {
          Module.estrellasStorage.waitingForOtherPage = false;
          var loading = byId('loading');
          if (loading) loading.textContent = Module.estrellasTexts.PageLoading;
        }
        granted();
      });
    });
  }

  Module.estrellasFontsReady = false;
  // A font that neither arrives nor fails (a stalled network) holds the game back at most this long.
  var fontsGivenUp = setTimeout(function () {
    console.warn('estrellas: the fonts did not arrive in ' + FONT_WAIT_MS / 1000 + ' s; the browser\'s own are used');
    Module.estrellasFontsReady = true;
  }, FONT_WAIT_MS);
  Promise.resolve()
    .then(loadFonts)
    .catch(function (e) {
      console.warn('estrellas: fonts not loaded: ' + e);
    })
    .then(function () {
      clearTimeout(fontsGivenUp);
      Module.estrellasFontsReady = true;  // with the browser's own font for any that failed
    });

  // The page's turn and the read of IndexedDB, begun by index.html, run beside game.wasm's download
  // rather than after it (the module runs its preRun steps only once game.wasm is in); what was read
  // is put into the file system in preRun, once the module's memory exists.
  // Whatever goes wrong on the way, the game starts (without stored data it says so).
  var turn = Promise.resolve()
    .then(onlyPage)
    .then(function () {
      Module.estrellasStorage.startRead();
    });

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('estrellas-start');
    turn.then(Module.estrellasStorage.load)
      .catch(function (e) {
        console.error('estrellas: start-up step failed: ' + e);
      })
      .then(function () {
        removeRunDependency('estrellas-start');
      });
  });
})();
