// The reserve: a second copy of the data directory's small files, written synchronously to
// localStorage after every change (a few kilobytes as text), so that progress survives a page
// closed before IndexedDB's copy ended and an IndexedDB that refuses or never answers. At start
// each file is taken from whichever copy is newer (every copy knows when its file was written),
// except the save file: the reserve's copy is put beside IndexedDB's (RESERVE_DIRECTORY) and the
// game, which can decode both, chooses.
(function () {
  'use strict';

  var DATA_DIRECTORY = '/estrellas';
  var SAVE_NAME = 'datos.dat';
  var RESERVE_DIRECTORY = '/estrellas-reserve';
  var KEY = 'estrellas-reserve';
  var LOST_KEY = 'estrellas-progress-lost';
  var LOST_COOKIE = 'estrellas-progress-lost';
  // The time of the save file the last frame drawn showed: at the next start a save file older
  // than that means the browser closed before either store kept what the player saw.
  var SHOWN_KEY = 'estrellas-shown';
  var MAX_FILE_BYTES = 256 * 1024;  // a damaged save moved aside may be large: it is left out

  // Stored as { files: { name: { t: written (ms), n: bytes, h: FNV-1a, b: base64 } },
  // gone: { name: removed (ms) } }. The last one written or read, to tell which files went.
  var last = { files: {}, gone: {} };
  // blind: this visit did not read IndexedDB, and neither did the one the reserve's copy comes
  // from (or there was none): its progress may have begun without what IndexedDB holds, so at a
  // start that reads IndexedDB it does not replace IndexedDB's save (the game keeps it aside).
  var reserve = { hadCopy: false, taken: [], lostLastTime: false, blind: false, wasBlind: false };

  function storage() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;  // refused by the browser's settings
    }
  }

  function fnv1a(bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return h;
  }

  function toBase64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    }
    return btoa(parts.join(''));
  }

  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Later than every time handed out before, as the game's file system does for its files.
  function stamp() {
    var t = Math.max(Date.now(), (Module.estrellasLastStamp || 0) + 1);
    Module.estrellasLastStamp = t;
    return t;
  }

  function kept(name) {
    return name.charAt(0) !== '.' && !/\.tmp$/.test(name);
  }

  // The files of the data directory worth keeping: name -> { t, bytes }.
  function currentFiles() {
    var files = {};
    FS.readdir(DATA_DIRECTORY).forEach(function (name) {
      if (name === '.' || name === '..' || !kept(name)) return;
      var path = DATA_DIRECTORY + '/' + name;
      var stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.size > MAX_FILE_BYTES) return;
      files[name] = { t: stat.mtime.getTime(), bytes: FS.readFile(path) };
    });
    return files;
  }

  function rememberLost(lost) {
    var s = storage();
    try {
      if (lost) s.setItem(LOST_KEY, String(Date.now()));
      else s.removeItem(LOST_KEY);
    } catch (e) {
      // the cookie below still says it
    }
    document.cookie = LOST_COOKIE + '=' + (lost ? '1; max-age=31536000' : '; max-age=0') + '; path=/; samesite=strict';
  }

  function lostLastTime() {
    var s = storage();
    var inStorage = false;
    try {
      inStorage = !!(s && s.getItem(LOST_KEY));
    } catch (e) {
    }
    return inStorage || document.cookie.split('; ').indexOf(LOST_COOKIE + '=1') >= 0;
  }

  // Writes the data directory as it is now; true when localStorage took it.
  reserve.keep = function () {
    var s = storage();
    if (!s) return false;
    try {
      var files = currentFiles();
      var snapshot = { files: {}, gone: {} };
      if (reserve.blind) snapshot.blind = true;
      Object.keys(last.files).concat(Object.keys(last.gone)).forEach(function (name) {
        if (!files[name]) snapshot.gone[name] = last.gone[name] || stamp();
      });
      Object.keys(files).forEach(function (name) {
        var f = files[name];
        snapshot.files[name] = { t: f.t, n: f.bytes.length, h: fnv1a(f.bytes), b: toBase64(f.bytes) };
      });
      s.setItem(KEY, JSON.stringify(snapshot));
      last = snapshot;
      if (reserve.lostLastTime) {
        reserve.lostLastTime = false;
        rememberLost(false);
      }
      return true;
    } catch (e) {
      console.warn('estrellas: the reserve copy was not written: ' + (e && (e.name || e.message)));
      return false;
    }
  };

  // Whether localStorage takes a write at all (it may be refused or missing).
  reserve.usable = function () {
    var s = storage();
    if (!s) return false;
    try {
      s.setItem('estrellas-probe', '1');
      s.removeItem('estrellas-probe');
      return true;
    } catch (e) {
      return !!readStoredText();  // full, but it holds a copy
    }
  };

  function saveWritten() {
    try {
      return FS.stat(DATA_DIRECTORY + '/' + SAVE_NAME).mtime.getTime();
    } catch (e) {
      return 0;
    }
  }

  var shownAtStart = 0;
  var markedShown = 0;
  reserve.markShown = function () {
    var t = saveWritten();
    if (!t || t === markedShown) return;
    markedShown = t;
    try {
      storage().setItem(SHOWN_KEY, String(t));
    } catch (e) {
    }
  };

  // Called once the game has settled which save file it starts from.
  reserve.shownMissing = function () {
    return shownAtStart > saveWritten();
  };

  reserve.rememberLost = function () {
    rememberLost(true);
  };

  // The stored reserve, its entries checked; null when there is none or it cannot be read.
  function readStoredText() {
    var s = storage();
    try {
      return (s && s.getItem(KEY)) || null;
    } catch (e) {
      return null;
    }
  }

  function readReserve() {
    var text = readStoredText();
    if (!text) return null;
    try {
      var stored = JSON.parse(text);
      var checked = { files: {}, gone: stored.gone || {}, blind: !!stored.blind };
      Object.keys(stored.files || {}).forEach(function (name) {
        var f = stored.files[name];
        var bytes = fromBase64(f.b);
        if (bytes.length !== f.n || fnv1a(bytes) !== f.h || typeof f.t !== 'number') {
          console.warn('estrellas: the reserve copy of ' + name + ' is damaged; it is not used');
          return;
        }
        checked.files[name] = { t: f.t, bytes: bytes };
      });
      return checked;
    } catch (e) {
      console.warn('estrellas: the reserve copy cannot be read: ' + e);
      return null;
    }
  }

  // After IndexedDB's copy was read into the data directory (or could not be): each file the
  // reserve has a newer copy of is taken from it, each file it saw removed later is removed; its
  // save file goes beside the data directory for the game to choose.
  reserve.restore = function () {
    reserve.lostLastTime = lostLastTime();
    try {
      shownAtStart = Number(storage().getItem(SHOWN_KEY)) || 0;
    } catch (e) {
      shownAtStart = 0;
    }
    var stored = readReserve();
    var read = Module.estrellasStorage.loaded;
    reserve.blind = !read && (!stored || !!stored.blind);
    if (!stored) return;
    reserve.wasBlind = !!stored.blind;
    reserve.hadCopy = true;
    var here = currentFiles();
    var newest = 0;
    Object.keys(stored.files).forEach(function (name) {
      var f = stored.files[name];
      newest = Math.max(newest, f.t);
      if (name === SAVE_NAME) {
        var beside = RESERVE_DIRECTORY + '/' + name;
        FS.mkdir(RESERVE_DIRECTORY);
        FS.writeFile(beside, f.bytes);
        FS.utime(beside, f.t, f.t);
        return;
      }
      if (here[name] && here[name].t >= f.t) return;
      var path = DATA_DIRECTORY + '/' + name;
      FS.writeFile(path, f.bytes);
      FS.utime(path, f.t, f.t);
      reserve.taken.push(name);
    });
    Object.keys(stored.gone).forEach(function (name) {
      var t = stored.gone[name];
      newest = Math.max(newest, t);
      if (name === SAVE_NAME || !here[name] || here[name].t >= t) return;
      FS.unlink(DATA_DIRECTORY + '/' + name);
      reserve.taken.push(name);
    });
    Module.estrellasLastStamp = Math.max(Module.estrellasLastStamp || 0, newest);
    if (reserve.taken.length) console.info('estrellas: taken from the reserve copy: ' + reserve.taken.join(', '));
    last = stored;
  };

  Module.estrellasReserve = reserve;
})();
