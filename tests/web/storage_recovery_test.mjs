// Which copy the game starts from when one of its two stores lets it down: a damaged IndexedDB
// copy never beats a good reserve, an IndexedDB that answers late never writes its older copy
// over the newer one, and an IndexedDB that cannot be used at all leaves the game playing on the
// reserve, saying so in plain words. Also prints how long after an answer both stores hold it.
// Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  TIMEOUT, answerControl, browserArgs, chromium, chromiumPath, firstFrame, freePort, inPhoneContext, PHONE_1X, label,
  openQuestion, startServer, stopServer, tap, waitSaved, watchErrors, backToMenu,
} from './harness.mjs';

const DB = '/estrellas';
const SAVE = '/estrellas/datos.dat';

// An init script: every text the player is shown in the page (toasts and the warning strip),
// in window.estrellasShown.
function recordShown() {
  window.estrellasShown = [];
  addEventListener('DOMContentLoaded', () => {
    for (const id of ['toast', 'warning-text']) {
      const box = document.getElementById(id);
      new MutationObserver(() => box.textContent && window.estrellasShown.push(box.textContent)).observe(box, {
        childList: true, characterData: true, subtree: true,
      });
    }
  });
}

const shown = (page) => page.evaluate(() => window.estrellasShown);

// What a player reads is Spanish prose: no control bytes, no developer's English.
function assertPlayerWords(texts) {
  for (const text of texts) {
    assert.doesNotMatch(text, /[\u0000-\u0009\u000b-\u001f\u007f\ufffd]/, `control bytes shown: ${JSON.stringify(text)}`);
    assert.doesNotMatch(text, /\b(the|cannot|progress|file|load|error)\b/i, `English shown: ${text}`);
  }
}

// Runs fn(store, db) on IndexedDB's file store of the game, in a transaction of that mode.
function inGameDb(page, mode, fnSource, arg) {
  return page.evaluate(
    ({ db, mode, fnSource, arg }) =>
      new Promise((resolve, reject) => {
        const req = indexedDB.open(db);
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const conn = req.result;
          const tx = conn.transaction('FILE_DATA', mode);
          let out;
          const fn = new Function('store', 'arg', 'return (' + fnSource + ')(store, arg)');
          Promise.resolve(fn(tx.objectStore('FILE_DATA'), arg)).then((v) => (out = v));
          tx.oncomplete = () => {
            conn.close();
            resolve(out);
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { db: DB, mode, fnSource: fnSource.toString(), arg },
  );
}

// Damages the save file IndexedDB holds: 40 bytes inside it changed (keeping its time, or a
// minute newer than the reserve's), or emptied.
function damageIndexedDbCopy(page, how) {
  return inGameDb(page, 'readwrite', (store, how) => new Promise((resolve) => {
    const get = store.get('/estrellas/datos.dat');
    get.onsuccess = () => {
      const entry = get.result;
      const bytes = new Uint8Array(entry.contents);
      if (how === 'empty') {
        entry.contents = new Uint8Array(0);
      } else {
        for (let i = 20; i < 60; i++) bytes[i] ^= 0x5a;
        entry.contents = bytes;
      }
      if (how === 'newer') entry.timestamp = new Date(entry.timestamp.getTime() + 60000);
      store.put(entry, '/estrellas/datos.dat');
      resolve();
    };
  }), how);
}

const indexedDbKeys = (page) =>
  inGameDb(page, 'readonly', (store) => new Promise((resolve) => {
    const req = store.getAllKeys();
    req.onsuccess = () => resolve(req.result);
  }));

// An init script: the first opening of IndexedDB answers 12 s late (after the page's 10 s limit),
// or later still while window.estrellasHoldLateOpen is set: then it answers when the test calls
// window.estrellasReleaseLateOpen(), so that what the test plays before it comes first however
// slow the machine.
function lateFirstIndexedDbOpen() {
  const open = IDBFactory.prototype.open;
  let first = true;
  IDBFactory.prototype.open = function (...args) {
    const req = open.apply(this, args);
    if (!first) return req;
    first = false;
    let handler = null;
    Object.defineProperty(req, 'onsuccess', { configurable: true, get: () => handler, set: (h) => (handler = h) });
    req.addEventListener('success', (e) => setTimeout(() => {
      const answer = () => {
        window.estrellasLateOpenAnswered = true;
        if (handler) handler.call(req, e);
      };
      if (window.estrellasHoldLateOpen) window.estrellasReleaseLateOpen = answer;
      else answer();
    }, 12000));
    return req;
  };
}

// An init script: IndexedDB refuses every opening (as a browser set to keep no site data does).
function refuseIndexedDb() {
  IDBFactory.prototype.open = function () {
    throw new DOMException('refused for a test', 'SecurityError');
  };
}

async function answerRight(page, n) {
  await openQuestion(page, n);
  await tap(page, answerControl(n, true));
  await backToMenu(page);
}

// Subtests run side by side where awaited together: each has a context of its own, and most of their
// time is spent waiting on the stores (IndexedDB answering 12 s late).
test('the copy the game starts from when a store lets it down', { concurrency: 3 }, async (t) => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    await Promise.all(['same-time', 'newer', 'empty'].map((how) =>
      t.test(`a damaged IndexedDB copy (${how}) does not beat a good reserve`, async () => {
        await inPhoneContext(browser, async (context) => {
          await context.addInitScript(recordShown);
          const page = await context.newPage();
          const errors = watchErrors(page);
          await page.goto(server.url);
          await firstFrame(page);
          await answerRight(page, 1);
          await answerRight(page, 2);
          await waitSaved(page);
          await damageIndexedDbCopy(page, how);

          await page.reload();
          await firstFrame(page);
          assert.equal(await label(page, 'EstrellasGanadasText'), '2', 'the two stars of the reserve');
          await page.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
          assert.match(await page.textContent('#warning-text'), /copia de reserva/);
          assertPlayerWords(await shown(page));

          // The next save keeps the damaged copy aside and writes the good progress to both stores.
          await answerRight(page, 3);
          await waitSaved(page);
          const keys = await indexedDbKeys(page);
          assert.ok(keys.some((k) => /^\/estrellas\/datos\.dat\.unreadable-/.test(k)), `kept aside: ${keys.join(', ')}`);
          await page.evaluate(() => localStorage.removeItem('estrellas-reserve'));
          await page.reload();
          await firstFrame(page);
          assert.equal(await label(page, 'EstrellasGanadasText'), '3', "IndexedDB's copy is the good one now");
          assertPlayerWords(await shown(page));
          assert.deepEqual(errors, []);
        }, PHONE_1X);
      })));

    const late = [];
    late.push(t.test('IndexedDB answering late never writes its older copy over the newer one', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(recordShown);
        let page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await answerRight(page, 1);
        await waitSaved(page);
        // The second answer reaches the reserve only: IndexedDB keeps the older file.
        await page.evaluate(() => Module.debug.failStorageCopies(1000));
        await answerRight(page, 2);
        await page.close();

        page = await context.newPage();
        await page.addInitScript(lateFirstIndexedDbOpen);
        await page.goto(server.url);
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2', 'started from the newer reserve');
        assert.match(await page.textContent('#warning-text'), /copia de reserva/);
        await page.waitForFunction(() => window.estrellasLateOpenAnswered, null, { timeout: TIMEOUT });
        await page.waitForTimeout(1000);
        // A setting saved after the late read: the reserve must still hold the two stars.
        await page.keyboard.press('m');
        await page.waitForTimeout(500);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2');
        // IndexedDB answered after all: it gets the newer progress and the warning goes.
        await waitSaved(page);
        assert.equal(await page.isHidden('#warning'), true, 'no warning once IndexedDB holds the progress');
        assertPlayerWords(await shown(page));
        await page.close();

        page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2', 'the newer progress after the next start');
        await page.evaluate(() => localStorage.removeItem('estrellas-reserve'));
        await page.reload();
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2', 'and in IndexedDB');
      }, PHONE_1X);
    }));

    late.push(t.test('IndexedDB answering late in a visit with no reserve: its progress comes back, the visit\'s is kept aside', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(recordShown);
        let page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await answerRight(page, 1);
        await answerRight(page, 2);
        await waitSaved(page);
        await page.close();

        page = await context.newPage();
        await page.addInitScript(() => localStorage.clear());
        await page.addInitScript(() => (window.estrellasHoldLateOpen = true));
        await page.addInitScript(lateFirstIndexedDbOpen);
        await page.goto(server.url);
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '0', 'nothing to start from');
        await answerRight(page, 3);
        // Played before IndexedDB answers, and answered 12 s after it was asked at the earliest.
        await page.waitForFunction(() => window.estrellasReleaseLateOpen, null, { timeout: TIMEOUT });
        await page.evaluate(() => window.estrellasReleaseLateOpen());
        await page.waitForFunction(() => window.estrellasLateOpenAnswered, null, { timeout: TIMEOUT });
        await page.waitForFunction(() => Module.debug.text('EstrellasGanadasText') === '2', null, { timeout: TIMEOUT });
        await waitSaved(page);
        const keys = await indexedDbKeys(page);
        assert.ok(keys.some((k) => /^\/estrellas\/datos\.dat\.reserve-/.test(k)), `the visit's play kept: ${keys.join(', ')}`);
        assert.match(await page.textContent('#warning-text'), /aparte/);
        assertPlayerWords(await shown(page));
        await page.close();
        page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2');
      }, PHONE_1X);
    }));
    await Promise.all(late);

    await t.test('an IndexedDB of another version: played on the reserve, said once, not called full', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(recordShown);
        let page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await answerRight(page, 1);
        await waitSaved(page);
        await page.close();

        // Another page of the same origin takes the database to a version the game cannot open.
        const other = await context.newPage();
        await other.goto(server.url + 'manifest.webmanifest');
        await other.evaluate((db) => new Promise((resolve, reject) => {
          const req = indexedDB.open(db, 1000);
          req.onsuccess = () => {
            req.result.close();
            resolve();
          };
          req.onerror = () => reject(req.error);
        }), DB);
        await other.close();

        page = await context.newPage();
        const errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '1');
        await page.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
        const told = await page.textContent('#warning-text');
        console.log(`IndexedDB of another version: ${told}`);
        assert.doesNotMatch(told, /lleno|no responde|se perderá/);
        assert.match(told, /copia de reserva/);
        await answerRight(page, 2);
        await page.reload();
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '2', 'kept in the reserve');
        await page.waitForTimeout(300);
        assert.equal(await page.isHidden('#warning'), true, 'said once, not at every visit');
        assertPlayerWords(await shown(page));
        assert.deepEqual(errors.filter((e) => !/IndexedDB/.test(e)), []);
      }, PHONE_1X);
    });

    await t.test('IndexedDB refused from the first visit: the progress is kept in localStorage', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(recordShown);
        await context.addInitScript(refuseIndexedDb);
        const page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await page.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
        const told = await page.textContent('#warning-text');
        console.log(`IndexedDB refused on the first visit: ${told}`);
        assert.doesNotMatch(told, /lleno|no responde|se perderá/);
        await answerRight(page, 1);
        await page.reload();
        await firstFrame(page);
        assert.equal(await label(page, 'EstrellasGanadasText'), '1', 'kept in localStorage');
        assertPlayerWords(await shown(page));
      }, PHONE_1X);
    });
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
