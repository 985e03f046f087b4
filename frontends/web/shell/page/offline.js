// The offline copy (sw.js): registered after the first interactive frame (or, should that never
// come, a while after the page has loaded), so that its downloads leave the link to what the first
// frame needs. A registration or an install
// that fails (a full storage, a network that went away) is logged and tried again later, with
// growing pauses, and at the latest on the next visit.
(function () {
  'use strict';

  if (!('serviceWorker' in navigator)) return;
  var RETRY_MS = [5000, 30000, 120000];
  var failures = 0;
  var offline = { installed: false, failures: 0 };

  function failed(what) {
    console.warn('estrellas: the offline copy was not installed: ' + what);
    offline.failures = ++failures;
    if (failures <= RETRY_MS.length) setTimeout(register, RETRY_MS[failures - 1]);
  }

  // An installing worker that becomes redundant before any is active has failed its install.
  var followed = [];
  function follow(worker) {
    if (!worker || followed.indexOf(worker) >= 0) return;
    followed.push(worker);
    worker.addEventListener('statechange', function () {
      if (worker.state === 'activated') offline.installed = true;
      if (worker.state === 'redundant' && !navigator.serviceWorker.controller) failed('its install failed');
    });
  }

  function register() {
    navigator.serviceWorker.register('sw.js').then(
      function (registration) {
        if (registration.active) offline.installed = true;
        follow(registration.installing);
        registration.addEventListener('updatefound', function () {
          follow(registration.installing);
        });
      },
      function (e) {
        failed(String(e));
      }
    );
  }

  var AT_THE_LATEST_MS = 10000;  // after the page's load event
  var started = false;
  function start() {
    if (started) return;
    started = true;
    register();
  }
  offline.afterFirstFrame = start;  // called by messages.js
  function fallback() {
    setTimeout(start, AT_THE_LATEST_MS);
  }
  if (document.readyState === 'complete') fallback();
  else window.addEventListener('load', fallback);
  Module.estrellasOffline = offline;
})();
