// Progress in the browser when its storage lets the game down: an answer survives the page closed
// or reloaded 0 ms and 5 ms after it; with the origin's quota exhausted (IndexedDB then never
// answers a copy) the progress is kept across a reload, the player is told within 2 s
// and one copy at most is in flight; when no store takes it the player is told at once and at
// the next start, in a warning strip that leaves the stars bar readable and can be put away.
// Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  TIMEOUT, activeSelf, answerControl, assertReachable, backToMenu, browserArgs, chromium, chromiumPath, firstFrame,
  freePort, inPhoneContext, PHONE_1X, label, openQuestion, refuseFirstIndexedDbOpen, startServer, stopServer, tap, waitSaved,
  watchErrors,
} from './harness.mjs';

// Counts the page's IndexedDB write transactions: those begun, those that have not ended, and
// the most at once.
function countWrites() {
  window.estrellasWrites = { begun: 0, open: 0, most: 0 };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (mode === 'readwrite') {
      const w = window.estrellasWrites;
      w.begun++;
      w.open++;
      w.most = Math.max(w.most, w.open);
      let ended = false;
      const end = () => {
        if (!ended) w.open--;
        ended = true;
      };
      tx.addEventListener('complete', end);
      tx.addEventListener('abort', end);
      tx.addEventListener('error', end);
    }
    return tx;
  };
}

// An origin whose quota is exhausted, while sessionStorage says so: IndexedDB takes every write
// of a transaction, then fails its commit (an abort with QuotaExceededError and no error event),
// so a copy of IDBFS is never answered. (Chromium's own quota override does not reach IndexedDB.)
function exhaustibleQuota() {
  const full = () => sessionStorage.getItem('estrellas-test-quota-full') === '1';
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (mode !== 'readwrite' || !full()) return tx;
    let pending = 0;
    const objectStore = tx.objectStore;
    tx.objectStore = function (...args) {
      const store = objectStore.apply(tx, args);
      for (const op of ['put', 'add', 'delete']) {
        const original = store[op];
        store[op] = function (...opArgs) {
          const request = original.apply(store, opArgs);
          pending++;
          request.addEventListener('success', () => {
            if (--pending === 0) tx.abort();
          });
          return request;
        };
      }
      return store;
    };
    return tx;
  };
}

// The reserve copy in localStorage refuses to be written while window.estrellasFullReserve is set.
function refuseReserve() {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (key === 'estrellas-reserve' && window.estrellasFullReserve) {
      throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
    }
    return setItem.call(this, key, value);
  };
}

// A tap with nothing after it: no waiting for frames.
async function tapOnly(page, name) {
  await assertReachable(page, name);
  const p = await page.evaluate((n) => Module.debug.clientPoint(n), name);
  await page.touchscreen.tap(p.x, p.y);
}

// Taps NAME and waits for the warning; the time from the finger's lift to the warning shown is
// taken in the page.
async function tapUntilTold(page, name) {
  await page.evaluate(() => {
    const box = document.getElementById('warning');
    window.estrellasTold = new Promise((resolve) => {
      addEventListener('touchend', () => {
        const lifted = performance.now();
        new MutationObserver((_, observer) => {
          if (box.hidden) return;
          observer.disconnect();
          resolve(performance.now() - lifted);
        }).observe(box, { attributes: true });
      }, { once: true, capture: true });
    });
  });
  await tapOnly(page, name);
  const ms = await page.evaluate(() => window.estrellasTold);
  return { ms, text: await page.textContent('#warning-text') };
}

async function fillQuota(page, full) {
  await page.evaluate((f) => sessionStorage.setItem('estrellas-test-quota-full', f ? '1' : '0'), full);
}

const syncfsWarnings = (messages) => messages.filter((m) => /syncfs/i.test(m));

test('progress in the browser when its storage fails', async (t) => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    await t.test('an answer survives the page closed or reloaded 0 ms and 5 ms after it', async () => {
      await inPhoneContext(browser, async (context) => {
        let page = await context.newPage();
        let errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        const cases = [
          { leave: 'close', ms: 0, n: 1 },
          { leave: 'close', ms: 5, n: 2 },
          { leave: 'reload', ms: 0, n: 3 },
          { leave: 'reload', ms: 5, n: 4 },
        ];
        for (const c of cases) {
          await openQuestion(page, c.n);
          await tapOnly(page, answerControl(c.n, true));
          if (c.ms) await new Promise((r) => setTimeout(r, c.ms));
          const reserveUsed = [];
          if (c.leave === 'close') {
            assert.deepEqual(errors, []);
            await page.close();
            page = await context.newPage();
            errors = watchErrors(page);
            page.on('console', (m) => /reserve/.test(m.text()) && reserveUsed.push(m.text()));
            await page.goto(server.url);
          } else {
            page.on('console', (m) => /reserve/.test(m.text()) && reserveUsed.push(m.text()));
            await page.reload();
          }
          await firstFrame(page);
          console.log(`${c.leave} ${c.ms} ms after answer ${c.n}: ${reserveUsed.join('; ') || 'IndexedDB had it'}`);
          assert.ok(await activeSelf(page, `Pregunta${c.n}PalomaCorrecto`), `answer ${c.n} kept (${c.leave} ${c.ms} ms)`);
          await waitSaved(page);
        }
        assert.equal(await label(page, 'EstrellasGanadasText'), '4');
        assert.deepEqual(errors, []);
      }, PHONE_1X);
    });

    await t.test('at start the newer of the two copies is used, and a damaged reserve is not', async () => {
      await inPhoneContext(browser, async (context) => {
        let page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await openQuestion(page, 20);
        await tap(page, answerControl(20, true));
        await waitSaved(page);
        await page.close();

        // IndexedDB refuses the read at start: the game plays on from the reserve and keeps it.
        page = await context.newPage();
        await page.addInitScript(refuseFirstIndexedDbOpen);
        await page.goto(server.url);
        await firstFrame(page);
        assert.ok(await activeSelf(page, 'Pregunta20PalomaCorrecto'), 'the reserve had answer 20');
        assert.match(await page.textContent('#warning-text'), /copia de reserva/);
        await openQuestion(page, 21);
        await tap(page, answerControl(21, true));
        await page.close();

        // The reserve is newer than IndexedDB now.
        page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        assert.ok(await activeSelf(page, 'Pregunta21PalomaCorrecto'), 'answer 21 from the newer reserve');
        await waitSaved(page);  // and now in IndexedDB too

        // A newer but damaged reserve copy is left aside: IndexedDB's is used.
        await page.evaluate(() => {
          const reserve = JSON.parse(localStorage.getItem('estrellas-reserve'));
          const file = reserve.files['datos.dat'];
          file.t += 60000;
          file.b = (file.b[0] === 'A' ? 'B' : 'A') + file.b.slice(1);
          localStorage.setItem('estrellas-reserve', JSON.stringify(reserve));
        });
        const messages = [];
        page.on('console', (m) => messages.push(m.text()));
        await page.reload();
        await firstFrame(page);
        assert.ok(await activeSelf(page, 'Pregunta21PalomaCorrecto'), "IndexedDB's copy");
        assert.ok(messages.some((m) => /reserve copy of datos\.dat is damaged/.test(m)), messages.join('\n'));
      }, PHONE_1X);
    });

    await t.test('a full quota: kept across a reload, told within 2 s, one copy in flight', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(countWrites);
        await context.addInitScript(exhaustibleQuota);
        let page = await context.newPage();
        const messages = [];
        const errors = watchErrors(page);
        page.on('console', (m) => messages.push(m.text()));
        await page.goto(server.url);
        await firstFrame(page);
        await openQuestion(page, 10);
        await tap(page, answerControl(10, true));
        await waitSaved(page);

        await fillQuota(page, true);
        await backToMenu(page);
        await openQuestion(page, 11);
        // No copy in flight: the answer's own copy starts in its tap (one waiting for another
        // would start late, and the 2 s are counted from the tap).
        await waitSaved(page);
        const told = await tapUntilTold(page, answerControl(11, true));
        console.log(`full quota: the player was told ${told.ms.toFixed(0)} ms after the answer: ${told.text}`);
        assert.ok(told.ms <= 2000, `told after ${told.ms} ms`);
        assert.match(told.text, /copia de reserva/);
        // More answers while IndexedDB does not answer: its copies wait for each other, and the
        // one that never answers is given up after 10 s.
        await backToMenu(page);
        await openQuestion(page, 12);
        await tap(page, answerControl(12, true));
        // Until the next copy has begun after the one never answered was given up (10 s after it
        // began).
        const begun = await page.evaluate(() => window.estrellasWrites.begun);
        await page.waitForFunction((n) => window.estrellasWrites.begun > n, begun, { timeout: TIMEOUT });
        const writes = await page.evaluate(() => window.estrellasWrites);
        console.log(`full quota: at most ${writes.most} IndexedDB write at once`);
        assert.ok(writes.most <= 1, `${writes.most} writes at once`);
        assert.deepEqual(syncfsWarnings(messages), []);

        await page.reload();
        await firstFrame(page);
        for (const n of [10, 11, 12]) assert.ok(await activeSelf(page, `Pregunta${n}PalomaCorrecto`), `answer ${n}`);

        // With room again, IndexedDB gets what the reserve kept.
        await fillQuota(page, false);
        await waitSaved(page);
        await page.waitForSelector('#warning', { state: 'hidden', timeout: TIMEOUT });
        await page.evaluate(() => localStorage.removeItem('estrellas-reserve'));
        await page.reload();
        await firstFrame(page);
        for (const n of [10, 11, 12]) assert.ok(await activeSelf(page, `Pregunta${n}PalomaCorrecto`), `answer ${n} in IndexedDB`);
        assert.deepEqual(syncfsWarnings(messages), []);
        assert.deepEqual(errors, []);
        page = null;
      }, PHONE_1X);
    });

    await t.test('no store takes the progress: told at once and at the next start, in a strip that can be put away', async () => {
      await inPhoneContext(browser, async (context) => {
        await context.addInitScript(exhaustibleQuota);
        await context.addInitScript(refuseReserve);
        const page = await context.newPage();
        const errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        await fillQuota(page, true);
        await page.evaluate(() => (window.estrellasFullReserve = true));
        await openQuestion(page, 13);
        const told = await tapUntilTold(page, answerControl(13, true));
        console.log(`no store: the player was told ${told.ms.toFixed(0)} ms after the answer: ${told.text}`);
        assert.ok(told.ms <= 2000, `told after ${told.ms} ms`);
        assert.match(told.text, /No se pudo guardar/);
        await checkStrip(page, 'no-store');

        await fillQuota(page, false);
        await page.evaluate(() => localStorage.removeItem('estrellas-reserve'));
        await page.close();
        const next = await context.newPage();
        const nextErrors = watchErrors(next);
        await next.goto(server.url);
        await firstFrame(next);
        await next.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
        assert.match(await next.textContent('#warning-text'), /La última vez/);
        await next.click('#warning-close');
        assert.equal(await next.isHidden('#warning'), true, 'put away');
        const canvasTop = await next.evaluate(() => document.getElementById('canvas').getBoundingClientRect().top);
        assert.ok(canvasTop < 80, `the canvas moved back up (top ${canvasTop})`);
        // Once a change is kept again, the next start says nothing.
        await openQuestion(next, 14);
        await tap(next, answerControl(14, true));
        await waitSaved(next);
        await next.reload();
        await firstFrame(next);
        await next.waitForTimeout(300);
        assert.equal(await next.isHidden('#warning'), true, 'nothing to tell');
        assert.deepEqual(errors, []);
        assert.deepEqual(nextErrors, []);
      }, PHONE_1X);
    });
  } finally {
    await browser.close();
    await stopServer(server);
  }
});

// The warning is a strip across the top: the whole width, the canvas (with the stars bar and the
// question's title at its top) below it, and its close control big enough for a finger.
async function checkStrip(page, name) {
  const box = await page.evaluate(() => {
    const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { strip: rect('warning'), canvas: rect('canvas'), close: rect('warning-close'), width: innerWidth };
  });
  assert.equal(box.strip.left, 0);
  assert.equal(box.strip.width, box.width, 'spans the width');
  assert.ok(box.canvas.top >= box.strip.bottom - 0.5, `canvas top ${box.canvas.top} below the strip ${box.strip.bottom}`);
  assert.ok(box.close.width >= 44 && box.close.height >= 44, 'close control of finger size');
  for (const n of ['EstrellasGanadasText', 'Pregunta13Detallada']) {
    const p = await page.evaluate((o) => Module.debug.clientPoint(o), n);
    assert.ok(p && p.y > box.strip.bottom, `${n} below the strip`);
  }
  if (process.env.ESTRELLAS_WEB_SHOTS) await page.screenshot({ path: `${process.env.ESTRELLAS_WEB_SHOTS}/warning-${name}.png` });
}
