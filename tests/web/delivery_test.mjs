// How the web build reaches a phone: compressed files with the right headers from serve.sh, the
// bytes a first visit costs on the wire (at most 200 KB), the first interactive frame over a slow
// 4G link and its ratio to the floor that link sets for what the page fetched (bounded), and the
// same on a CPU slowed 6 times (printed); and slow loads that stay clean: a game.wasm 3.5 s late, a page
// hidden while it loads. Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import {
  ANNOUNCEMENTS, TIMEOUT, activeSelf, answerControl, backToMenu, browserArgs, chromium, chromiumPath, dist, firstFrame, freePort,
  inPhoneContext, openQuestion, root, settle, startServer, stopServer, tap, untilStill, waitSaved,
} from './harness.mjs';

const { PNG } = createRequire(import.meta.url)('pngjs');

const FIRST_VISIT_BUDGET = 200 * 1000;
// The slow-4G first interactive frame (CPU x4) over the floor its link sets: a bound that holds with
// room for a machine busy with other work (a quiet one gives about 1.3; the aim is 1.15). A start
// that waits for something in series again (the saved data read after game.wasm, say) exceeds it.
const FLOOR_RATIO_LIMIT = 2.5;
// Chromium's slow 4G preset: 150 ms latency, 1.6 Mbit/s down, 750 kbit/s up; a 4x slower CPU.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// Bytes the server sent (headers and body) for the answers it logged from index `from` on.
function bytesSent(server, from) {
  const files = {};
  let total = 0;
  for (const line of server.log.slice(from)) {
    const m = line.match(/"GET (\S+) HTTP\/1\.1" (\d+) (\d+) bytes$/);
    if (!m) continue;
    total += Number(m[3]);
    files[m[1]] = (files[m[1]] || 0) + Number(m[3]);
  }
  return { total, files };
}

// Every message of the page's console and every uncaught error, as text.
function watchConsole(page) {
  const messages = [];
  page.on('pageerror', (e) => messages.push(`uncaught: ${e.message}`));
  page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
  return messages;
}

// What the page fetched before its first interactive frame (from the page's own timing entries),
// and the floor the link sets for it: every byte at the link's rate, plus one round trip for each
// step of the longest chain of requests, a request being a step after every one that had finished
// when it started (index.html, then what it names, then what those ask for...).
async function floorOfFirstFrame(page, frameMs, link) {
  const entries = await page.evaluate(() =>
    performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')).map((e) => ({
      name: e.name, start: e.startTime, end: e.responseEnd, bytes: e.transferSize,
    })));
  const before = entries.filter((e) => e.end > 0 && e.end <= frameMs).sort((a, b) => a.start - b.start);
  const steps = before.map(() => 1);
  before.forEach((e, i) => {
    for (let k = 0; k < i; k++) if (before[k].end <= e.start) steps[i] = Math.max(steps[i], steps[k] + 1);
  });
  const bytes = before.reduce((sum, e) => sum + e.bytes, 0);
  const roundTrips = Math.max(0, ...steps);
  const floorMs = (bytes / link.downloadThroughput) * 1000 + roundTrips * link.latency;  // bytes per second
  return { bytes, requests: before.length, roundTrips, floorMs, ratio: frameMs / floorMs };
}

// Loads the page and gives its first frame's time, as the page stamped it, without running anything
// of the test tool's in the page before that frame: the page's mark of the frame calls a binding
// added before the page loads. (A wait for a function, or an evaluation, first loads the tool's
// own script into the page, tens of ms of the slowed CPU that could land before the frame measured.)
async function loadUntilFirstFrame(page, url) {
  let seen;
  const frame = new Promise((resolve) => { seen = resolve; });
  await page.exposeBinding('estrellasFirstFrameSeen', () => seen());
  await page.addInitScript(() => {
    new PerformanceObserver((list, observer) => {
      if (list.getEntriesByName('estrellas-first-frame').length === 0) return;
      observer.disconnect();
      window.estrellasFirstFrameSeen();
    }).observe({ type: 'mark' });
  });
  await page.goto(url, { waitUntil: 'commit', timeout: 60000 });
  let timer;
  await Promise.race([frame, new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('no first frame within 60 s')), 60000);
  })]).finally(() => clearTimeout(timer));
  return page.evaluate(() => Module.debug.firstFrameMs());
}

// A first visit over the slow 4G link on a CPU slowed `cpu` times: its first interactive frame and
// the floor, printed.
async function slowFirstVisit(browser, server, cpu) {
  let result;
  await inPhoneContext(browser, async (context) => {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    const messages = watchConsole(page);
    const frameMs = await loadUntilFirstFrame(page, server.url);
    const floor = await floorOfFirstFrame(page, frameMs, SLOW_4G);
    // What the page fetched itself before that frame, by name without the hash.
    const fetched = await page.evaluate((ms) => performance.getEntriesByType('resource')
      .filter((e) => e.responseEnd > 0 && e.responseEnd <= ms)
      .map((e) => new URL(e.name).pathname.slice(1).replace(/\.[0-9a-f]{12}\./, '.')).sort(), frameMs);
    result = { frameMs, fetched, ...floor };
    console.log(`slow 4G (150 ms, 1.6 Mbit/s, CPU x${cpu}): first interactive frame after ${frameMs.toFixed(0)} ms; ` +
      `floor ${floor.floorMs.toFixed(0)} ms (${floor.bytes} bytes in ${floor.requests} requests, ` +
      `${floor.roundTrips} round trips), ratio ${floor.ratio.toFixed(2)}`);
    await page.waitForTimeout(4000);  // for a preload reported unused
    assert.deepEqual(troubling(messages), []);
  });
  return result;
}
const troubling = (messages) => messages.filter((m) => /^(uncaught|error)|preload/i.test(m));

// game.wasm leaves the server ms late.
async function lateWasm(context, ms) {
  await context.route(/\.wasm$/, async (route) => {
    await new Promise((r) => setTimeout(r, ms));
    await route.continue();
  });
}

async function offlineCopyInstalled(page) {
  await page.waitForFunction(() => Module.estrellasOffline && Module.estrellasOffline.installed, null,
    { timeout: TIMEOUT });
}

// Subtests run one at a time, as each is awaited; the three slow loads at the end, which mostly wait
// (on a late game.wasm, a page hidden, the offline copy's next try), run side by side.
test('the web build on the wire', { concurrency: 3 }, async (t) => {
  const hashedFiles = fs.readdirSync(dist).filter((f) => /\.[0-9a-f]{12}\.\w+$/.test(f));
  assert.ok(hashedFiles.some((f) => f.endsWith('.wasm')), `no hashed game.wasm in ${dist}`);
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  const figures = {};
  try {
    await t.test('serves precompressed copies with their encoding and cache headers', async () => {
      const wasm = hashedFiles.find((f) => f.endsWith('.wasm'));
      const cases = [
        { file: wasm, accept: 'gzip, deflate, br', encoding: 'br', cache: /max-age=31536000.*immutable/ },
        { file: wasm, accept: 'gzip', encoding: 'gzip', cache: /immutable/ },
        { file: wasm, accept: 'identity', encoding: null, cache: /immutable/ },
        { file: wasm, accept: 'br;q=0, gzip', encoding: 'gzip', cache: /immutable/ },
        { file: 'index.html', accept: 'br', encoding: 'br', cache: /^no-cache$/, url: '' },
        { file: 'sw.js', accept: 'gzip, br', encoding: 'br', cache: /^no-cache$/ },
        { file: hashedFiles.find((f) => f.endsWith('.woff2')), accept: 'br', encoding: null, cache: /immutable/ },
      ];
      for (const c of cases) {
        const response = await fetch(server.url + (c.url ?? c.file), { headers: { 'accept-encoding': c.accept } });
        const what = `${c.file} for "${c.accept}"`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers.get('content-encoding'), c.encoding, what);
        assert.match(response.headers.get('cache-control'), c.cache, what);
        if (!c.file.endsWith('.woff2')) assert.equal(response.headers.get('vary'), 'Accept-Encoding', what);
        // What arrives, decoded, is the file itself.
        const body = Buffer.from(await response.arrayBuffer());
        assert.ok(body.equals(fs.readFileSync(path.join(dist, c.file))), `${what}: the file's bytes`);
      }
      const etag = (await fetch(server.url)).headers.get('etag');
      assert.equal((await fetch(server.url, { headers: { 'if-none-match': etag } })).status, 304);
      for (const missing of ['../CMakeCache.txt', 'nothing.js', '.hidden.js']) {
        assert.equal((await fetch(server.url + missing)).status, 404, missing);
      }
      // The copies match their file.
      for (const f of fs.readdirSync(dist).filter((n) => n.endsWith('.gz') || n.endsWith('.br'))) {
        const packed = fs.readFileSync(path.join(dist, f));
        const plain = f.endsWith('.gz') ? zlib.gunzipSync(packed) : zlib.brotliDecompressSync(packed);
        assert.ok(plain.equals(fs.readFileSync(path.join(dist, f.slice(0, -3)))), f);
      }
    });

    await t.test(`a first visit costs at most ${FIRST_VISIT_BUDGET / 1000} KB on the wire`, async () => {
      await inPhoneContext(browser, async (context) => {
        const page = await context.newPage();
        const messages = watchConsole(page);
        const from = server.log.length;
        await page.goto(server.url);
        await firstFrame(page);
        await offlineCopyInstalled(page);  // the offline copy's downloads belong to the visit
        await page.waitForTimeout(500);
        const first = bytesSent(server, from);
        figures.firstVisit = first.total;
        console.log(`first visit: ${first.total} bytes on the wire in ${Object.keys(first.files).length} files: ` +
          Object.entries(first.files).map(([f, b]) => `${f} ${b}`).join(', '));

        const again = server.log.length;
        await page.reload();
        await firstFrame(page);
        await page.waitForTimeout(300);
        figures.reload = bytesSent(server, again).total;
        console.log(`reload: ${figures.reload} bytes on the wire`);
        assert.ok(first.total <= FIRST_VISIT_BUDGET, `first visit ${first.total} bytes`);
        assert.deepEqual(troubling(messages), []);
      });
    });

    await t.test(`first interactive frame on a slow 4G link within ${FLOOR_RATIO_LIMIT} x its floor`, async () => {
      figures.slow4g = await slowFirstVisit(browser, server, 4);
      // Only what that frame needs, all asked for by the page itself (a request more, the icon's say,
      // would also change the floor from one visit to the next as it ends before the frame or after).
      assert.deepEqual(figures.slow4g.fetched, ['DejaVuSans-Bold.woff2', 'DejaVuSans.woff2', 'game.js', 'game.wasm']);
      assert.ok(figures.slow4g.ratio <= FLOOR_RATIO_LIMIT,
        `${figures.slow4g.frameMs.toFixed(0)} ms is ${figures.slow4g.ratio.toFixed(2)} x the floor of ${figures.slow4g.floorMs.toFixed(0)} ms`);
    });

    await t.test('first interactive frame on a slow 4G link and a CPU slowed 6 times (printed, not asserted)',
      async () => {
        figures.slowCpu = await slowFirstVisit(browser, server, 6);
      });

    const slowLoads = [];
    slowLoads.push(t.test('a game.wasm 3.5 s late: the game starts with nothing in the console', async () => {
      await inPhoneContext(browser, async (context) => {
        await lateWasm(context, 3500);
        const page = await context.newPage();
        const messages = watchConsole(page);
        await page.goto(server.url);
        const ms = await firstFrame(page);
        assert.ok(ms >= 3500, `started after ${ms} ms`);
        // Chromium reports a preload not used a few seconds after the page's load event.
        await page.waitForTimeout(4000);
        assert.deepEqual(troubling(messages), []);
        assert.deepEqual(messages.filter((m) => m.startsWith('warning')), []);
      });
    }));

    slowLoads.push(t.test('a page hidden and shown again while it loads starts and saves', async () => {
      await inPhoneContext(browser, async (context) => {
        await lateWasm(context, 2000);
        const page = await context.newPage();
        const messages = watchConsole(page);
        await page.goto(server.url);
        // What a phone does when the player switches away and back before game.wasm is there.
        const setVisibility = (state) => page.evaluate((s) => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
          document.dispatchEvent(new Event('visibilitychange'));
          if (s === 'hidden') window.dispatchEvent(new Event('pagehide'));
        }, state);
        await page.waitForFunction(() => window.Module && Module.estrellasCall, null, { timeout: TIMEOUT });
        for (let i = 0; i < 3; i++) {
          await setVisibility('hidden');
          await page.waitForTimeout(700);  // the storage timer runs once a second
          await setVisibility('visible');
        }
        await firstFrame(page);
        await openQuestion(page, 7);
        await tap(page, answerControl(7, true));
        await setVisibility('hidden');
        await waitSaved(page);
        await setVisibility('visible');
        await page.reload();
        await firstFrame(page);
        assert.ok(await activeSelf(page, 'Pregunta7PalomaCorrecto'));
        assert.deepEqual(troubling(messages), []);
      });
    }));

    slowLoads.push(t.test('an offline copy that fails to install is logged and tried again', async () => {
      // A server whose folder lacks one file of the offline copy, until the test puts it back.
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'estrellas-dist-'));
      for (const f of fs.readdirSync(dist)) fs.copyFileSync(path.join(dist, f), path.join(folder, f));
      fs.renameSync(path.join(folder, 'icon.svg'), path.join(folder, 'icon.svg.away'));
      const partial = await startServer(await freePort(), folder);
      try {
        await inPhoneContext(browser, async (context) => {
          const page = await context.newPage();
          const messages = watchConsole(page);
          await page.goto(partial.url);
          await firstFrame(page);
          await page.waitForFunction(() => Module.estrellasOffline.failures > 0, null, { timeout: TIMEOUT });
          assert.ok(messages.some((m) => /^warning: estrellas: the offline copy was not installed/.test(m)), messages.join('\n'));
          fs.renameSync(path.join(folder, 'icon.svg.away'), path.join(folder, 'icon.svg'));
          await offlineCopyInstalled(page);  // the next try, 5 s later
          assert.ok(await page.evaluate(async () => !!(await navigator.serviceWorker.ready).active));
        });
      } finally {
        await stopServer(partial);
        fs.rmSync(folder, { recursive: true, force: true });
      }
    }));
    await Promise.all(slowLoads);
  } finally {
    const frame = (f) => (f ? `${f.frameMs.toFixed(0)} ms (${f.ratio.toFixed(2)} x the floor of ${f.floorMs.toFixed(0)} ms)` : '-');
    console.log(`on the wire: first visit ${figures.firstVisit} bytes (budget ${FIRST_VISIT_BUDGET}), reload ` +
      `${figures.reload} bytes; slow 4G first interactive frame ${frame(figures.slow4g)}, ` +
      `with a CPU slowed 6 times ${frame(figures.slowCpu)}`);
    await browser.close();
    await stopServer(server);
  }
});

// --- A change of screen and an achievement's burst on a phone whose CPU is slowed 4 times: the
// fade is drawn by the compositor, so each of its frames costs the page what a frame without it
// does, and the burst keeps its frame rate. Measured in the page (each animation frame's callbacks
// timed, the frames' times while the burst shows) and printed. ---

const SLOW_CPU = 4;
// The bounds asserted. A frame of the fade that paints nothing new costs the page a few ms even
// on the slowed CPU, so the median of its frames is held to one 60 Hz frame (a fade that copies
// and blends the canvas takes about 100 ms a frame there). The burst's frame rate is wall-clock
// bound and falls with the machine's load (against the 50 aimed at: 29 to 41 fps on two quiet
// cores, 31 to 33 before the card's pop repainted only its place; 20 to 45 on cores shared at load
// averages of twenty to thirty): it is printed, and held to 10 fps.
const FADE_FRAME_MS = 16;
const BURST_FPS = 10;

// An init script: every animation frame's callbacks timed (framesLog: {at, busy} in ms) and the
// fades marked in it (fadesLog: the frames' indices where one starts and ends).
function timeFrames() {
  window.framesLog = [];
  window.fadesLog = [];
  const raf = window.requestAnimationFrame.bind(window);
  let current = null;
  window.requestAnimationFrame = (callback) => raf((at) => {
    if (!current || current.at !== at) window.framesLog.push((current = { at, busy: 0 }));
    const t0 = performance.now();
    try {
      callback(at);
    } finally {
      current.busy += performance.now() - t0;
    }
  });
  const wrap = () => {
    const canvas = window.Module && Module.estrellasCanvas;
    if (!canvas || !canvas.fade) return setTimeout(wrap, 5);
    const fade = canvas.fade;
    canvas.fade = () => {
      const was = canvas.fading();
      fade();
      if (was || !canvas.fading()) return;
      const started = { from: window.framesLog.length - 1, to: null };
      window.fadesLog.push(started);
      const watch = () => {
        if (canvas.fading()) raf(watch);
        else started.to = window.framesLog.length - 1;
      };
      raf(watch);
    };
  };
  wrap();
}

// Where two PNG data URLs of one size differ: how many pixels, how far at most and in what box.
function pixelsApart(a, b) {
  const [p, q] = [a, b].map((url) => PNG.sync.read(Buffer.from(url.split(',')[1], 'base64')));
  let count = 0, most = 0;
  const box = [Infinity, Infinity, -1, -1];
  for (let i = 0; i < p.data.length; i += 4) {
    const d = Math.max(...[0, 1, 2].map((c) => Math.abs(p.data[i + c] - q.data[i + c])));
    if (d === 0) continue;
    const x = (i / 4) % p.width, y = Math.floor(i / 4 / p.width);
    count++;
    most = Math.max(most, d);
    box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y); box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
  }
  return `${count} pixels, by up to ${most}, within x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}`;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)] ?? 0;

test(`a change of screen and an achievement's burst on a CPU slowed ${SLOW_CPU} times`, async () => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    await inPhoneContext(browser, async (context) => {
      await context.addInitScript(timeFrames);
      const page = await context.newPage();
      const messages = watchConsole(page);
      await page.goto(server.url);
      await firstFrame(page);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_CPU });

      // Three changes of screen, each let run out: the frame that paints the new screen, then
      // the frames of the fade.
      for (const name of ['BotonJugar', 'BotonPrincipiante', 'Pregunta1']) {
        await tap(page, name);
        await untilStill(page);
      }
      const { frames, fades } = await page.evaluate(() => ({ frames: window.framesLog, fades: window.fadesLog }));
      assert.equal(fades.length, 3, 'each change of screen fades');
      const first = fades.map((f) => frames[f.from].busy);
      const fading = fades.flatMap((f) => frames.slice(f.from + 1, f.to + 1).map((x) => x.busy));
      assert.ok(fading.length >= 3, `the fades ran ${fading.length} frames`);

      // A save file with 109 right answers and no achievement yet, imported: the first
      // achievement is announced with its burst after a short pause.
      await backToMenu(page);
      await tap(page, 'BotonPartida');
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: TIMEOUT }),
        tap(page, 'BotonImportarPartida')]);
      await chooser.setFiles(path.join(root, 'tests/persistence/fixtures/null_runs.dat'));
      await page.waitForFunction(() => Module.debug.object('PanelConfirmarImportacion').activeSelf, null, { timeout: TIMEOUT });
      await tap(page, 'BotonSustituirPartida');
      const announcement = await (await page.waitForFunction((names) => names.find((n) => Module.debug.object(n)?.activeSelf),
        ANNOUNCEMENTS, { timeout: TIMEOUT })).jsonValue();
      // The frames that show the burst's first sparkle.
      const times = await page.evaluate((name) => new Promise((resolve) => {
        const shown = [];
        const begun = performance.now();
        const frame = (at) => {
          if (Module.debug.object(`${name}Destello1`)?.activeSelf) shown.push(at);
          else if (shown.length > 0 || performance.now() - begun > 20000) return resolve(shown);
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }), announcement);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      assert.ok(times.length >= 2, `the burst showed in ${times.length} frames`);
      // The burst was painted in parts, and what they left is what a whole repaint paints.
      assert.ok(await page.evaluate(() => Module.estrellasCanvas.partPaints) > 0, 'the burst repainted parts of the canvas');
      await settle(page);
      const parts = await page.evaluate(() => Module.debug.canvasPixels());
      await page.evaluate(() => Module.estrellasCanvas.generation++);
      await settle(page);
      const whole = await page.evaluate(() => Module.debug.canvasPixels());
      if (whole !== parts) assert.fail(`the parts repainted differ from the whole: ${pixelsApart(parts, whole)}`);
      const fps = ((times.length - 1) * 1000) / (times[times.length - 1] - times[0]);

      console.log(`CPU slowed ${SLOW_CPU}x: a change of screen paints its new screen in ` +
        `${first.map((d) => d.toFixed(0)).join(', ')} ms; its fade's ${fading.length} frames take ` +
        `${median(fading).toFixed(1)} ms of the page's work per frame (median; at most ${Math.max(...fading).toFixed(1)} ms); ` +
        `the achievement's burst runs at ${fps.toFixed(0)} fps (${times.length} frames)`);
      assert.ok(median(fading) <= FADE_FRAME_MS, `a frame of the fade takes ${median(fading).toFixed(1)} ms (median)`);
      assert.ok(fps >= BURST_FPS, `the burst runs at ${fps.toFixed(0)} fps`);
      assert.deepEqual(troubling(messages), []);
    });
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
