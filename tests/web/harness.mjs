// What the browser tests share: the server (frontends/web/serve.sh on a free loopback port),
// Debian's Chromium through playwright-core, and driving the game's page as a finger would.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
export const { chromium } = require('playwright-core');

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const dist = process.env.ESTRELLAS_WEB_DIST || path.join(root, 'build/web/dist');
export const questions = JSON.parse(fs.readFileSync(path.join(root, 'content/preguntas.json'), 'utf8'));

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The same phone on its side.
export const PHONE_LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };
// The same phone at one device pixel per CSS pixel, for tests of what the game does (storage, keys,
// the accessible copy, moving a save) rather than of what it draws: every frame and change of
// screen paints a ninth of the pixels. The same layouts and CSS sizes; what is drawn and how big
// is checked at the phone's own 3 (the golden screens, every screen's reach and reading).
export const PHONE_1X = { ...PHONE, deviceScaleFactor: 1 };
export const TIMEOUT = 30000;
// The objects of the nine announcements (the achievements' panels), as model/tiers.h names them.
export const ANNOUNCEMENTS = [...['Facil', 'Normal', 'Dificil', 'MuyDificil', 'Fanatico'].map((t) => `LogroCompletoModo${t}`),
  ...['Normal', 'Dificil', 'MuyDificil', 'Fanatico'].map((t) => `LogroDesbloqueoDificultad${t}`)];

// --- the server: frontends/web/serve.sh on a free loopback port, stopped by its PID ---

export async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

export async function startServer(port, folder = dist) {
  const child = spawn(path.join(root, 'frontends/web/serve.sh'), ['--port', String(port), '--dir', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const log = [];  // the server's lines, one per answer
  child.stdout.on('data', (d) => (output += d));
  child.stderr.on('data', (d) => {
    output += d;
    log.push(...String(d).split('\n').filter((l) => l));
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) throw new Error(`serve.sh ended: ${output}`);
    try {
      if ((await fetch(url)).ok) {
        assert.match(output, new RegExp(`http://127\\.0\\.0\\.1:${port}/`), 'serve.sh prints the address');
        return { child, url, log };
      }
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`serve.sh did not answer: ${output}`);
}

export async function stopServer(server) {
  if (!server || server.child.exitCode !== null) return;
  process.kill(server.child.pid, 'SIGTERM');
  await once(server.child, 'exit');
}

// Runs fn with a fresh browser context of a phone (PHONE unless another is given), closed
// afterwards whatever happens.
export async function inPhoneContext(browser, fn, phone = PHONE) {
  const context = await browser.newContext(phone);
  try {
    return await fn(context);
  } finally {
    await context.close();
  }
}

// Pages showing a fresh game (nothing saved, no setting changed) in a context of the given
// options, kept for the next fresh game once given back: a page load in a new browser context
// costs about twice the CPU of emptying the origin's stores and loading the game again in a used
// one. A page given back leaves the game at once: a game left open keeps drawing its frames, at
// about a tenth of a core, even when nothing moves.
export class FreshGames {
  constructor(browser, url) {
    this.browser = browser;
    this.url = url;
    this.free = [];  // { key, page, context, errors, cdp }, each on a blank page
    this.all = [];
  }

  async take(options) {
    const key = JSON.stringify(options);
    const at = this.free.findIndex((f) => f.key === key);
    let entry;
    if (at >= 0) {
      [entry] = this.free.splice(at, 1);
      await entry.cdp.send('Storage.clearDataForOrigin', { origin: new URL(this.url).origin,
        storageTypes: 'indexeddb,local_storage' });
      entry.errors.length = 0;
    } else {
      const context = await this.browser.newContext(options);
      const page = await context.newPage();
      entry = { key, context, page, errors: watchErrors(page), cdp: await context.newCDPSession(page) };
      this.all.push(entry);
    }
    await entry.page.goto(this.url);
    await firstFrame(entry.page);
    return entry;
  }

  // Off the game (to a blank page, which asks the server for nothing), so that nothing of it is
  // saved once the stores are emptied for the next; a button still held there is let go off the
  // game too.
  async giveBack(page) {
    const entry = this.all.find((e) => e.page === page);
    if (!entry) return;
    await page.goto('about:blank');
    await page.mouse.up();
    this.free.push(entry);
  }

  async close() {
    for (const { context } of this.all) await context.close();
  }
}

// An init script: IndexedDB refuses the page's first opening (the read at start-up), then works.
export function refuseFirstIndexedDbOpen() {
  const open = IDBFactory.prototype.open;
  let refused = false;
  IDBFactory.prototype.open = function (...args) {
    if (refused) return open.apply(this, args);
    refused = true;
    throw new DOMException('blocked for a test', 'UnknownError');
  };
}

// --- driving the page ---

// The browser: ESTRELLAS_CHROMIUM when set, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.ESTRELLAS_CHROMIUM) return process.env.ESTRELLAS_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH (Debian package chromium, or set ESTRELLAS_CHROMIUM)');
}

export function browserArgs() {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Waits for the first frame drawn after the game started (input is live from then on) and
// returns its time since the navigation began, in ms.
export async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.debug && Module.debug.firstFrameMs() !== null, null,
    { timeout: TIMEOUT });
  return page.evaluate(() => Module.debug.firstFrameMs());
}

export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  return errors;
}

export async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Before reading pixels: two frames, then the end of any fade between screens, two more frames.
export async function untilStill(page) {
  await page.evaluate(
    () =>
      new Promise((r) => {
        const frames = (n, then) => (n === 0 ? then() : requestAnimationFrame(() => frames(n - 1, then)));
        const untilStill = () => (Module.estrellasCanvas.fading() ? requestAnimationFrame(untilStill) : frames(2, r));
        frames(2, untilStill);
      }),
  );
}

export const object = (page, name) => page.evaluate((n) => Module.debug.object(n), name);
export const label = (page, name) => page.evaluate((n) => Module.debug.text(n), name);

export async function visible(page, name) {
  const o = await object(page, name);
  return !!o && o.activeInHierarchy;
}

export async function activeSelf(page, name) {
  const o = await object(page, name);
  assert.ok(o, `no object ${name}`);
  return o.activeSelf;
}

export const reaches = (page, name) => page.evaluate((n) => Module.debug.reaches(n), name);

export async function assertReachable(page, name) {
  if (await reaches(page, name)) return;
  const where = await page.evaluate((n) => {
    const o = Module.debug.object(n);
    return o ? Module.debug.hit(o.rect.x + o.rect.w / 2, o.rect.y + o.rect.h / 2) : null;
  }, name);
  assert.fail(`${name} cannot be pressed (a press at its centre goes to ${where})`);
}

// A finger tap on the centre of the object, which must be reachable there.
export async function tap(page, name) {
  await assertReachable(page, name);
  const p = await page.evaluate((n) => Module.debug.clientPoint(n), name);
  await page.touchscreen.tap(p.x, p.y);
  await settle(page);
}

export async function waitSaved(page) {
  await page.waitForFunction(() => Module.debug.storageState() === 0, null, { timeout: TIMEOUT });
}

// The right option, or the first wrong one (the one the headless driver's "answer N in" picks,
// so that a result screen marks the same option chosen).
export function answerControl(n, right) {
  const correct = questions[n - 1].correcta;
  const k = right ? correct : correct === 0 ? 1 : 0;
  return `Pregunta${n}Respuesta${k + 1}`;
}

export async function openQuestion(page, n) {
  if (await visible(page, `Pregunta${n}Detallada`)) return;
  if (await reaches(page, 'BotonJugar')) await tap(page, 'BotonJugar');
  if (await reaches(page, 'BotonPrincipiante')) await tap(page, 'BotonPrincipiante');
  await tap(page, `Pregunta${n}`);
  assert.ok(await visible(page, `Pregunta${n}Detallada`), `question ${n} opened`);
}

// Back controls until the main menu shows, through the keyboard's Escape (the page's back).
export async function backToMenu(page) {
  for (let i = 0; i < 6 && !(await visible(page, 'BotonJugar')); i++) {
    await page.keyboard.press('Escape');
    await settle(page);
  }
  assert.ok(await visible(page, 'BotonJugar'), 'back at the main menu');
}

export async function click(page, name) {
  await assertReachable(page, name);
  const p = await page.evaluate((n) => Module.debug.clientPoint(n), name);
  await page.mouse.click(p.x, p.y);
  await settle(page);
}
