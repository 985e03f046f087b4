// The whole browser killed (SIGKILL) 0–50 ms after an answer, 20 times over one profile: after
// each restart the answer must be there, or the player told that it may be missing, or its result
// must never have been drawn before the kill (nothing shown was lost). None may vanish silently.
// With ESTRELLAS_KILL_STRESS=1 localStorage refuses the reserve (full) and the CPU runs 6× slower.
// Slow (a browser start per kill), so not part of run.sh: node tests/web/kill_after_answer.mjs
// after the web preset is built.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  PHONE, activeSelf, answerControl, assertReachable, browserArgs, chromium, chromiumPath, firstFrame, freePort,
  openQuestion, startServer, stopServer,
} from './harness.mjs';

const KILLS = Number(process.env.ESTRELLAS_KILLS || 20);
const STRESS = process.env.ESTRELLAS_KILL_STRESS === '1';

// An init script: localStorage is full for the reserve.
function fullReserve() {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (key === 'estrellas-reserve') throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
}

async function slowDown(page) {
  if (!STRESS) return;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
}

// An init script: tells the test (through the console) when the first frame after a finger lift
// is painted.
function reportDrawn() {
  let lifted = false;
  addEventListener('touchend', () => (lifted = true), { capture: true });
  const wrap = () => {
    const canvas = window.Module && Module.estrellasCanvas;
    if (!canvas) return setTimeout(wrap, 5);
    const paint = canvas.paint;
    canvas.paint = function (...args) {
      if (lifted) {
        lifted = false;
        console.debug('estrellas-test: drawn after the answer');
      }
      return paint.apply(this, args);
    };
  };
  wrap();
}

// The browser's own process (not its helpers) for this profile.
function browserPids(profile) {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
    try {
      const cmd = fs.readFileSync(`/proc/${p}/cmdline`, 'utf8');
      return cmd.includes(profile) && !cmd.includes('--type=');
    } catch {
      return false;
    }
  }).map(Number);
}

async function launch(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: browserArgs(), ...PHONE,
  });
  await context.addInitScript(reportDrawn);
  if (STRESS) await context.addInitScript(fullReserve);
  return context;
}

const server = await startServer(await freePort());
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'estrellas-kill-'));
const rows = [];
try {
  let context = await launch(profile);
  let page = context.pages()[0] || (await context.newPage());
  await slowDown(page);
  await page.goto(server.url);
  await firstFrame(page);
  for (let i = 0; i < KILLS; i++) {
    const n = i + 1;
    const delay = Math.round((i * 50) / Math.max(1, KILLS - 1));
    await openQuestion(page, n);
    const name = answerControl(n, true);
    await assertReachable(page, name);
    const p = await page.evaluate((o) => Module.debug.clientPoint(o), name);
    let drawn = false;
    page.on('console', (m) => m.text().includes('estrellas-test: drawn') && (drawn = true));
    await page.touchscreen.tap(p.x, p.y);
    if (delay) await new Promise((r) => setTimeout(r, delay));
    for (const pid of browserPids(profile)) process.kill(pid, 'SIGKILL');
    const drawnBeforeKill = drawn;
    await context.close().catch(() => {});

    context = await launch(profile);
    page = context.pages()[0] || (await context.newPage());
    await slowDown(page);
    await page.goto(server.url);
    await firstFrame(page);
    await page.waitForTimeout(200);
    const kept = await activeSelf(page, `Pregunta${n}PalomaCorrecto`);
    const warning = (await page.isHidden('#warning')) ? '' : await page.textContent('#warning-text');
    const told = /puede faltar/.test(warning);
    const outcome = kept ? 'kept' : told ? 'told' : drawnBeforeKill ? 'SILENT' : 'never drawn';
    rows.push({ n, delay, drawnBeforeKill, outcome });
    console.log(`kill ${String(delay).padStart(2)} ms after answer ${String(n).padStart(2)}: ${outcome}` +
      `${drawnBeforeKill ? ' (its result was drawn)' : ''}${warning ? `; told: ${warning}` : ''}`);
    if (warning) await page.click('#warning-close');
  }
  await context.close();
} finally {
  await stopServer(server);
  fs.rmSync(profile, { recursive: true, force: true });
}
const count = (o) => rows.filter((r) => r.outcome === o).length;
console.log(`${rows.length} kills${STRESS ? ' (reserve full, CPU 6x slower)' : ''}: ${count('kept')} kept, ${count('told')} told, ${count('never drawn')} never drawn, ` +
  `${count('SILENT')} silent`);
assert.equal(count('SILENT'), 0, 'an answer shown to the player vanished without a word');
