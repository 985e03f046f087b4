// The saved data: the data directory lives on IDBFS and is read back before main (then the
// reserve, reserve.js, gives what it has newer; the game chooses between the two copies of the
// save file); each save is copied to IndexedDB, one copy at a time, and checked.
(function () {
  'use strict';

  var DATA_DIRECTORY = '/estrellas';
  var SAVE_NAME = 'datos.dat';
  var SAVE_PATH = DATA_DIRECTORY + '/' + SAVE_NAME;
  // Where IndexedDB's save file is put when it arrives after the game started (see lateRead).
  var LATE_DIRECTORY = '/estrellas-late';
  var REFUSED_KEY = 'estrellas-indexeddb-refused';
  var LOAD_TIMEOUT_MS = 10000;
  // A copy not answered by then is reported as failed, so that the player hears of it within
  // 2 s of the change.
  var COPY_TIMEOUT_MS = 1500;
  // A copy still unanswered this long after it started never will be (a transaction that the
  // browser aborted, for a full quota say, calls nothing back); it is given up and its connection
  // closed, and only then may the next copy run: never two at once.
  var ABANDON_COPY_MS = 10000;

  var storage = { loaded: false, failCopies: 0, waitingForOtherPage: false };

  function messageOf(err) {
    if (!err) return 'unknown error';
    return String(err.message || err.name || (err.errno !== undefined ? 'errno ' + err.errno : err));
  }

  function mountNode() {
    return FS.lookupPath(DATA_DIRECTORY).node.mount;
  }

  // What IndexedDB holds (path -> { timestamp }), as the last read of it found: a copy then
  // writes at once what differs, without reading it first. Null when unknown (then it is read).
  var knownRemote = null;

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
      knownRemote = remote.entries;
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
      report(new Error('no answer from IndexedDB within ' + COPY_TIMEOUT_MS / 1000 + ' s'));
    }, COPY_TIMEOUT_MS);
    function report(err) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (err) {
        console.warn('estrellas: copy to IndexedDB failed: ' + messageOf(err));
        if (Module.estrellasGameReady()) {
          stringToUTF8(messageOf(err), Module._estrellas_web_text_buffer(), Module._estrellas_web_text_capacity());
        }
      }
      Module.estrellasCall('estrellas_web_storage_done', ticket, err ? 0 : 1);
    }
    // IndexedDB committed the copy; it is read back before report.
    report.committed = function () {
      if (!finished) Module.estrellasCall('estrellas_web_storage_committed', ticket);
    };
    return report;
  }

  // After a failure IDBFS keeps its connection, which may be the broken part: it is closed and
  // the next copy opens a fresh one.
  function forgetConnection() {
    var db = IDBFS.dbs && IDBFS.dbs[DATA_DIRECTORY];
    if (!db) return;
    delete IDBFS.dbs[DATA_DIRECTORY];
    try {
      db.close();
    } catch (e) {
    }
  }

  function runCopy(report) {
    copyInFlight = true;
    var ended = false;
    var abandon = setTimeout(function () {
      settled(new Error('IndexedDB never answered the copy; it was given up'));
    }, ABANDON_COPY_MS);
    function settled(err) {
      if (ended) return;
      ended = true;
      clearTimeout(abandon);
      copyInFlight = false;
      if (err) {
        forgetConnection();
        knownRemote = null;
      }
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
    // IDBFS itself, not FS.syncfs: that counts copies in flight and never forgets one given up.
    // When what IndexedDB holds is known, the write transaction starts at once, in the task
    // that saved: the sooner it commits, the less a browser killed meanwhile loses.
    try {
      var mount = mountNode();
      IDBFS.getLocalSet(mount, function (err, before) {
        if (err) return settled(err);
        function write(remote) {
          IDBFS.reconcile(before, remote, function (err2) {
            if (err2) return settled(err2);
            report.committed();
            verifyCopy(before, settled);
          });
        }
        var db = IDBFS.dbs[DATA_DIRECTORY];
        if (knownRemote && db) return write({ type: 'remote', db: db, entries: knownRemote });
        IDBFS.getRemoteSet(mount, function (err3, remote) {
          if (err3) return settled(err3);
          write(remote);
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
    Module.estrellasCall('estrellas_web_storage_tick');
  }, 1000);

  // --- the read at start ---

  function storeEntry(path, entry) {
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path, entry.mode);
    } else {
      FS.writeFile(path, entry.contents, { canOwn: true });
      FS.chmod(path, entry.mode);
    }
    FS.utime(path, entry.timestamp, entry.timestamp);
  }

  function exists(path) {
    try {
      FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  // IndexedDB's entries into the data directory (paths in ascending order: directories first).
  // Times handed out later are later than every one of them, whatever the clock says now.
  function applyEntries(entries) {
    var newest = Module.estrellasLastStamp || 0;
    var known = {};
    Object.keys(entries).sort().forEach(function (path) {
      var entry = entries[path];
      known[path] = { timestamp: entry.timestamp };
      newest = Math.max(newest, entry.timestamp.getTime());
      if (path.indexOf(DATA_DIRECTORY + '/') === 0) storeEntry(path, entry);
    });
    Module.estrellasLastStamp = newest;
    knownRemote = known;
  }

  // IndexedDB answered after the game started without it. Its save file is handed to the game
  // (which compares it with the one it plays on: never applied blindly); its other entries that
  // the data directory lacks are added, so that the copies to come do not delete them.
  storage.lateEntries = null;
  function lateRead(entries) {
    Object.keys(entries).sort().forEach(function (path) {
      if (path === SAVE_PATH || path.indexOf(DATA_DIRECTORY + '/') !== 0 || exists(path)) return;
      try {
        storeEntry(path, entries[path]);
      } catch (e) {
        console.warn('estrellas: ' + path + ' from IndexedDB not kept: ' + messageOf(e));
      }
    });
    var save = entries[SAVE_PATH];
    if (save && FS.isFile(save.mode)) {
      if (!exists(LATE_DIRECTORY)) FS.mkdir(LATE_DIRECTORY);
      storeEntry(LATE_DIRECTORY + '/' + SAVE_NAME, save);
    }
    (function tellGame() {
      if (!Module.estrellasGameReady()) return setTimeout(tellGame, 100);
      Module.estrellasCall('estrellas_web_storage_late');
    })();
  }

  // What the read at start found: 'read', 'slow' (no answer in time) or 'refused' (IndexedDB
  // cannot be opened or read). refusedBefore: the last visit found it refused too (then the
  // player was told already).
  storage.outcome = null;
  storage.refusedBefore = false;
  function rememberRefusal(refused) {
    try {
      storage.refusedBefore = !!localStorage.getItem(REFUSED_KEY);
      if (refused) localStorage.setItem(REFUSED_KEY, '1');
      else localStorage.removeItem(REFUSED_KEY);
    } catch (e) {
    }
  }

  // The read of IndexedDB, begun by index.html as soon as the page had its turn, so that it runs
  // while game.js and game.wasm download; its answer waits for load, since the file system takes
  // data only once the module's memory is there. The connection it opened is kept for IDBFS's
  // copies. Null until started.
  var earlyRead = null;
  storage.startRead = function () {
    if (earlyRead) return;
    var early = Module.estrellasEarly;
    if (early.name !== DATA_DIRECTORY || early.version !== IDBFS.DB_VERSION || early.store !== IDBFS.DB_STORE_NAME) {
      // index.html and this build's IDBFS disagree: nothing is read, and the game says so.
      var mismatch = new Error('index.html reads another database than IDBFS keeps');
      console.error('estrellas: ' + mismatch.message);
      earlyRead = function (callback) {
        callback(mismatch);
      };
      return;
    }
    earlyRead = function (callback) {
      early.read(function (err, entries) {
        var db = early.db;
        if (db && !IDBFS.dbs[DATA_DIRECTORY]) {
          db.onversionchange = function () {
            forgetConnection();
          };
          IDBFS.dbs[DATA_DIRECTORY] = db;
        }
        callback(err, entries);
      });
    };
  };

  // Mounts the data directory and reads the saved data back, then puts the reserve's copy
  // beside it (reserve.js); never fails (storage.loaded says whether IndexedDB answered).
  storage.load = function () {
    FS.mkdir(DATA_DIRECTORY);
    FS.mount(IDBFS, {}, DATA_DIRECTORY);
    return new Promise(function (resolve) {
      var settled = false;
      function finish(err, outcome) {
        if (settled) return;
        settled = true;
        storage.loaded = !err;
        storage.outcome = outcome;
        if (outcome !== 'slow') rememberRefusal(outcome === 'refused');
        if (err) console.warn('estrellas: saved data not read from IndexedDB: ' + messageOf(err));
        try {
          Module.estrellasReserve.restore();
        } catch (e) {
          console.warn('estrellas: the reserve copy was not read: ' + messageOf(e));
        }
        resolve();
      }
      setTimeout(function () {
        finish(new Error('no answer from IndexedDB within ' + LOAD_TIMEOUT_MS / 1000 + ' s'), 'slow');
      }, LOAD_TIMEOUT_MS);
      storage.startRead();
      earlyRead(function (err, entries) {
        if (settled) {
          if (err) console.warn('estrellas: the late read of IndexedDB failed: ' + messageOf(err));
          else lateRead(entries);
          return;
        }
        if (!err) {
          try {
            applyEntries(entries);
          } catch (e) {
            err = e;
          }
        }
        finish(err, err ? 'refused' : 'read');
      });
    });
  };

  Module.estrellasStorage = storage;
})();
