// How soon an answer is in both stores, and that its result is drawn only once IndexedDB holds it
// (localStorage, though written in the answer's own task, reaches the disk seconds later: a
// browser killed meanwhile keeps only what IndexedDB committed). Prints the times.
// Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerControl, assertReachable, backToMenu, browserArgs, chromium, chromiumPath, firstFrame, freePort,
  inPhoneContext, openQuestion, startServer, stopServer, waitSaved, watchErrors,
} from './harness.mjs';

// An init script: from each finger lift on, the times (ms after it) of the reserve's write, of
// the first IndexedDB write transaction that completes and of the first frame painted, in
// window.estrellasTimes.
function timeAnswers() {
  const now = () => performance.now();
  let lifted = null;
  const times = () => window.estrellasTimes;
  addEventListener('touchend', () => {
    lifted = now();
    window.estrellasTimes = { reserve: null, indexedDb: null, drawn: null };
  }, { capture: true });
  const mark = (what) => {
    if (lifted !== null && times()[what] === null) times()[what] = now() - lifted;
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    const out = setItem.call(this, key, value);
    if (key === 'estrellas-reserve') mark('reserve');
    return out;
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (mode === 'readwrite') tx.addEventListener('complete', () => mark('indexedDb'));
    return tx;
  };
  const wrapPaint = () => {
    const canvas = window.Module && Module.estrellasCanvas;
    if (!canvas) return setTimeout(wrapPaint, 5);
    const paint = canvas.paint;
    canvas.paint = function (...args) {
      mark('drawn');
      return paint.apply(this, args);
    };
  };
  wrapPaint();
}

// The reserve's text and IndexedDB's entry of the save file, read or (given) written back.
function saveCopies(page, put) {
  return page.evaluate((put) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/estrellas');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction('FILE_DATA', put ? 'readwrite' : 'readonly');
      const store = tx.objectStore('FILE_DATA');
      let out = null;
      if (put) {
        store.put(put.entry, '/estrellas/datos.dat');
        localStorage.setItem('estrellas-reserve', put.reserve);
      } else {
        const get = store.get('/estrellas/datos.dat');
        get.onsuccess = () => (out = { entry: get.result, reserve: localStorage.getItem('estrellas-reserve') });
      }
      tx.oncomplete = () => {
        db.close();
        resolve(out);
      };
    };
  }), put);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function answer(page, n) {
  await openQuestion(page, n);
  const name = answerControl(n, true);
  await assertReachable(page, name);
  const p = await page.evaluate((o) => Module.debug.clientPoint(o), name);
  await page.touchscreen.tap(p.x, p.y);
  await waitSaved(page);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await backToMenu(page);
}

test('an answer is in both stores before its result is drawn, and one lost after it was drawn is told', async () => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    await inPhoneContext(browser, async (context) => {
      await context.addInitScript(timeAnswers);
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(server.url);
      await firstFrame(page);
      const runs = [];
      for (let n = 6; n < 13; n++) {
        await openQuestion(page, n);
        const name = answerControl(n, n % 2 === 0);
        await assertReachable(page, name);
        const p = await page.evaluate((o) => Module.debug.clientPoint(o), name);
        await page.touchscreen.tap(p.x, p.y);
        await waitSaved(page);
        await page.waitForFunction(() => window.estrellasTimes.drawn !== null);
        const times = await page.evaluate(() => window.estrellasTimes);
        runs.push(times);
        await backToMenu(page);
      }
      const fmt = (k) => runs.map((r) => (r[k] === null ? '-' : r[k].toFixed(1))).join(' ');
      console.log(`after an answer, ms: reserve written ${fmt('reserve')}; IndexedDB holds it ${fmt('indexedDb')}; ` +
        `result drawn ${fmt('drawn')}`);
      console.log(`medians: reserve ${median(runs.map((r) => r.reserve)).toFixed(1)} ms, IndexedDB ` +
        `${median(runs.map((r) => r.indexedDb)).toFixed(1)} ms, drawn ${median(runs.map((r) => r.drawn)).toFixed(1)} ms`);
      for (const r of runs) {
        assert.ok(r.reserve !== null && r.indexedDb !== null && r.drawn !== null, JSON.stringify(r));
        assert.ok(r.reserve <= r.drawn, `the reserve is written before the result is drawn: ${JSON.stringify(r)}`);
        assert.ok(r.indexedDb <= r.drawn, `IndexedDB holds the answer before its result is drawn: ${JSON.stringify(r)}`);
      }
      assert.deepEqual(errors, []);
    });

    // Both stores lose the last answer after it was drawn (as a browser killed before its
    // writes reach the disk): the next start says so, once.
    await inPhoneContext(browser, async (context) => {
      const page = await context.newPage();
      await page.goto(server.url);
      await firstFrame(page);
      await answer(page, 1);
      const before = await saveCopies(page, null);
      await answer(page, 2);
      await saveCopies(page, before);
      await page.reload();
      await firstFrame(page);
      await page.waitForSelector('#warning:not([hidden])');
      assert.match(await page.textContent('#warning-text'), /puede faltar tu última respuesta/);
      await answer(page, 3);
      await page.reload();
      await firstFrame(page);
      await page.waitForTimeout(300);
      assert.equal(await page.isHidden('#warning'), true, 'said once');
    });
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
