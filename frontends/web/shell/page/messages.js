// The page around the canvas: messages for the player, the back gesture, the loading notice,
// and the copy of the saved data when the page is left.
(function () {
  'use strict';

  function byId(id) {
    return document.getElementById(id);
  }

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

  // The warning is a strip across the top; the canvas is fitted below it, so the stars bar and
  // the question stay readable. The player can put it away; a different warning shows again.
  var dismissed = null;
  page.warning = function (message) {
    var box = byId('warning');
    if (!box) return;
    byId('warning-text').textContent = message || '';
    if (!message) dismissed = null;
    box.hidden = !message || message === dismissed;
    Module.estrellasCanvas.fit();
  };

  var close = byId('warning-close');
  if (close) {
    close.addEventListener('click', function () {
      dismissed = byId('warning-text').textContent;
      byId('warning').hidden = true;
      Module.estrellasCanvas.fit();
    });
  }

  // --- back gesture: one history entry of our own that the browser's back pops ---

  function armBack() {
    if (!(history.state && history.state.estrellas)) history.pushState({ estrellas: true }, '');
  }

  window.addEventListener('popstate', function () {
    if (Module.estrellasCall('estrellas_web_back')) {
      history.pushState({ estrellas: true }, '');
    } else {
      history.back();  // nothing to go back to in the game: leave it
    }
  });

  // When back on the main menu popped our entry but the page stayed (it was the first one, as in
  // a home-screen app), the next touch arms it again, or back would close the game from a question.
  window.addEventListener(
    'pointerdown',
    function () {
      if (page.firstFrameMs !== null) armBack();
    },
    true
  );

  page.ready = function () {
    page.firstFrameMs = performance.now();
    // Also on the browser's own timeline, where a test or a profile can see it without asking the page.
    performance.mark('estrellas-first-frame');
    var loading = byId('loading');
    if (loading) loading.hidden = true;
    armBack();
    if (Module.estrellasOffline) Module.estrellasOffline.afterFirstFrame();
  };

  Module.estrellasPage = page;

  // --- leaving the page: copy the saved data now ---

  function pageHidden() {
    Module.estrellasCall('estrellas_web_page_hidden');
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') pageHidden();
  });
  window.addEventListener('pagehide', pageHidden);
})();
