// Progress that travels through a save file: exported from one browser profile as a download and
// imported into a fresh one through the file chooser, with the same stars, marks and
// achievements; damaged and 10 MB random files refused with nothing changed; cancelling changes
// nothing; Deshacer restores. Then a round trip desktop -> browser -> desktop that keeps every one
// of the saved values, and each shared fixture imported in the browser. The desktop side is the
// debug build's game (headless) and savetool (ESTRELLAS_DESKTOP_BUILD, build/debug by default).
// Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import {
  TIMEOUT, activeSelf, answerControl, backToMenu, browserArgs, chromium, chromiumPath, firstFrame, freePort,
  inPhoneContext, PHONE_1X, label, openQuestion, reaches, root, settle, startServer, stopServer, tap, waitSaved, watchErrors,
} from './harness.mjs';

const desktopBuild = process.env.ESTRELLAS_DESKTOP_BUILD || path.join(root, 'build/debug');
const game = path.join(desktopBuild, 'frontends/estrellas');
const savetool = path.join(desktopBuild, 'tools/savetool/savetool');
const fixtures = path.join(root, 'tests/persistence/fixtures');

function needDesktopBuild() {
  for (const tool of [game, savetool]) {
    assert.ok(fs.existsSync(tool), `${tool} is missing: the round trip needs the desktop build (cmake --build --preset debug)`);
  }
}

// The values of a save file, as savetool dumps them (in file order).
function dumpSave(file) {
  const r = spawnSync(savetool, ['dump', file], { encoding: 'utf8' });
  assert.equal(r.status, 0, `savetool dump ${file}: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

// Runs the desktop game headless on a data directory; returns what it printed.
function desktop(dataDir, home, lines, extraArgs = []) {
  const r = spawnSync(game, ['--headless', '--data-dir', dataDir, ...extraArgs, '--script', '-'], {
    input: lines.join('\n') + '\nquit\n',
    encoding: 'utf8',
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'), SDL_VIDEODRIVER: 'offscreen',
      SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0' },
  });
  assert.equal(r.status, 0, `the desktop game failed:\n${r.stdout}\n${r.stderr}`);
  return r.stdout;
}

// What the player sees of the progress: both counters, every question's marks, every badge.
async function progressOf(page) {
  await tap(page, 'BotonLogros');
  const seen = await page.evaluate(() => {
    const on = (name) => Module.debug.object(name).activeSelf;
    // Every question and every badge the scene has (as many as the game's table makes).
    const marks = [];
    for (let n = 1; Module.debug.object(`Pregunta${n}PalomaCorrecto`); n++) {
      marks.push([on(`Pregunta${n}PalomaCorrecto`), on(`Pregunta${n}PalomaIncorrecto`)]);
    }
    const badges = [];
    for (let a = 1; Module.debug.object(`Logro${a}`); a++) badges.push(on(`Logro${a}`));
    return { won: Module.debug.text('EstrellasGanadasText'), lost: Module.debug.text('EstrellasPerdidasText'), marks, badges };
  });
  await tap(page, 'BotonVolverLogros');
  return seen;
}

async function openPanel(page) {
  if (!(await activeSelf(page, 'PanelPartida'))) await tap(page, 'BotonPartida');
}

// Exportar partida: the download, saved as file; returns its suggested name.
async function exportTo(page, file) {
  await openPanel(page);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: TIMEOUT }),
    tap(page, 'BotonExportarPartida')]);
  await download.saveAs(file);
  const name = download.suggestedFilename();
  assert.match(name, /^estrellas-\d{4}-\d{2}-\d{2}\.dat$/);
  assert.equal(await label(page, 'TextoAvisoPartida'), `Partida exportada:\n${name}`);
  await tap(page, 'BotonCerrarAvisoPartida');
  return name;
}

// Importar partida with the file chooser; waits until the game has answered (a confirmation or a
// notice).
async function offer(page, files) {
  await openPanel(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: TIMEOUT }),
    tap(page, 'BotonImportarPartida')]);
  await chooser.setFiles(files);
  await page.waitForFunction(() => Module.debug.object('PanelConfirmarImportacion').activeSelf ||
    Module.debug.object('PanelAvisoPartida').activeSelf, null, { timeout: TIMEOUT });
}

// Confirms the offer; the scene reloads and tells what was imported. An achievement the imported
// progress has reached without its flag is announced over the notice, as at any start, and
// acknowledged here (Escape).
async function replace(page) {
  await tap(page, 'BotonSustituirPartida');
  await page.waitForFunction(() => Module.debug.object('PanelAvisoPartida').activeSelf, null, { timeout: TIMEOUT });
  assert.match(await label(page, 'TextoAvisoPartida'), /^Partida importada: /);
  // Announcements come in after a short pause, one at a time: the notice counts as in front once
  // it has stayed reachable for longer than that pause.
  for (let i = 0, calm = 0; i < 30 && calm < 2; i++) {
    await page.waitForTimeout(400);
    if (await reaches(page, 'BotonCerrarAvisoPartida')) {
      calm++;
      continue;
    }
    calm = 0;
    await page.keyboard.press('Escape');
    await settle(page);
  }
  await waitSaved(page);
}

// The marks of every question follow the states of a save's values.
async function assertMarks(page, values, what) {
  const marks = await page.evaluate(() => {
    const on = (name) => Module.debug.object(name).activeSelf;
    const all = [];
    for (let n = 1; Module.debug.object(`Pregunta${n}PalomaCorrecto`); n++) {
      all.push([on(`Pregunta${n}PalomaCorrecto`), on(`Pregunta${n}PalomaIncorrecto`)]);
    }
    return all;
  });
  // The save holds a state for every question on the board.
  assert.equal(marks.length, Object.keys(values).filter((k) => /^Pregunta\d+CorrectaIncorrecta$/.test(k)).length, what);
  for (let n = 1; n <= marks.length; n++) {
    const state = values[`Pregunta${n}CorrectaIncorrecta`];
    assert.deepEqual(marks[n - 1], [state === 'co', state === 'in'], `${what}: question ${n} (${state})`);
  }
}

test('progress moved between browsers and the desktop through a save file', async (t) => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'estrellas-transfer-'));
  try {
    const fromA = path.join(work, 'a.dat');
    let progressA;

    await t.test('one profile exports its progress as a download', async () => {
      await inPhoneContext(browser, async (context) => {
        const page = await context.newPage();
        const errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        for (const [n, right] of [[1, true], [2, false], [3, true]]) {
          await openQuestion(page, n);
          await tap(page, answerControl(n, right));
          await backToMenu(page);
        }
        await waitSaved(page);
        await backToMenu(page);
        progressA = await progressOf(page);
        // Ordinary controls: the screen reader's copy of the page has them as buttons.
        await openPanel(page);
        for (const name of ['Exportar partida', 'Importar partida', 'Cerrar']) {
          await page.getByRole('button', { name, exact: true }).waitFor({ timeout: TIMEOUT });
        }
        await exportTo(page, fromA);
        assert.ok(fs.statSync(fromA).size > 1000);
        assert.deepEqual(errors, []);
      }, PHONE_1X);
    });

    await t.test('a fresh profile refuses bad files, cancels, imports, undoes and keeps it', async () => {
      await inPhoneContext(browser, async (context) => {
        const page = await context.newPage();
        const errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        const fresh = await progressOf(page);
        assert.notDeepEqual(fresh, progressA);

        const bytes = fs.readFileSync(fromA);
        const refused = [
          { name: 'damaged', buffer: bytes.subarray(0, Math.floor(bytes.length / 2)) },
          { name: '10 MB of noise', buffer: crypto.randomBytes(10 << 20) },
        ];
        for (const file of refused) {
          await offer(page, { name: `${file.name}.dat`, mimeType: 'application/octet-stream', buffer: file.buffer });
          assert.equal(await activeSelf(page, 'PanelConfirmarImportacion'), false, file.name);
          assert.equal(await label(page, 'TextoAvisoPartida'),
            'Este archivo no es una partida de Estrellas o está dañado. Tu partida no ha cambiado.', file.name);
          await tap(page, 'BotonCerrarAvisoPartida');
          await tap(page, 'BotonCerrarPartida');
          assert.deepEqual(await progressOf(page), fresh, `${file.name}: nothing changed`);
        }

        await offer(page, fromA);
        assert.equal(await label(page, 'TextoConfirmarImportacion'),
          'Esta partida tiene 2 estrellas ganadas, 1 perdida, 0 logros\u00A0— ¿sustituir la tuya (0 ganadas)?');
        await tap(page, 'BotonCancelarImportacion');
        await tap(page, 'BotonCerrarPartida');
        assert.deepEqual(await progressOf(page), fresh, 'cancelled: nothing changed');

        await offer(page, fromA);
        await replace(page);
        await tap(page, 'BotonCerrarAvisoPartida');
        assert.deepEqual(await progressOf(page), progressA, 'the same stars, marks and achievements');

        await tap(page, 'BotonPartida');
        await tap(page, 'BotonDeshacerImportacion');
        await page.waitForFunction(() => Module.debug.object('PanelAvisoPartida').activeSelf, null, { timeout: TIMEOUT });
        assert.equal(await label(page, 'TextoAvisoPartida'), 'Has vuelto a tu partida anterior.');
        await tap(page, 'BotonCerrarAvisoPartida');
        assert.deepEqual(await progressOf(page), fresh, 'Deshacer restores the progress from before');

        await offer(page, fromA);
        await replace(page);
        await page.reload();
        await firstFrame(page);
        assert.deepEqual(await progressOf(page), progressA, 'the import is kept across a reload');
        const again = path.join(work, 'b.dat');
        await exportTo(page, again);
        assert.deepEqual(fs.readFileSync(again), bytes, 'the same progress exports the same bytes');
        assert.deepEqual(errors, []);
      }, PHONE_1X);
    });

    await t.test('desktop -> browser -> desktop keeps every saved value, and every fixture imports', async () => {
      needDesktopBuild();
      // As many values as a save file of the shared fixtures holds.
      const memberCount = Object.keys(JSON.parse(fs.readFileSync(path.join(fixtures, 'mixed.json'), 'utf8'))).length;
      const home = path.join(work, 'home');
      fs.mkdirSync(home, { recursive: true });
      const richer = path.join(fixtures, 'mixed.dat');
      desktop(path.join(work, 'desktop-1'), home,
        ['import ' + richer, 'tap BotonSustituirPartida', 'tap BotonCerrarAvisoPartida', 'answer 2 co',
          'back', 'back', 'back', 'tap BotonPartida', 'tap BotonExportarPartida']);
      const exportedOnDesktop = fs.readdirSync(home).filter((f) => /^estrellas-.*\.dat$/.test(f));
      assert.equal(exportedOnDesktop.length, 1, `one export in ${home}: ${exportedOnDesktop}`);
      const fromDesktop = path.join(home, exportedOnDesktop[0]);
      const values = dumpSave(fromDesktop);
      assert.equal(Object.keys(values).length, memberCount);

      const throughBrowser = path.join(work, 'through-browser.dat');
      await inPhoneContext(browser, async (context) => {
        const page = await context.newPage();
        await page.goto(server.url);
        await firstFrame(page);
        await offer(page, fromDesktop);
        await replace(page);
        await tap(page, 'BotonCerrarAvisoPartida');
        await exportTo(page, throughBrowser);

        // Each fixture: its counts in the confirmation, its marks on the board once imported.
        for (const name of ['mixed', 'null_runs', 'shared_and_distinct']) {
          const values = JSON.parse(fs.readFileSync(path.join(fixtures, `${name}.json`), 'utf8'));
          await offer(page, path.join(fixtures, `${name}.dat`));
          const text = await label(page, 'TextoConfirmarImportacion');
          assert.ok(text.startsWith(`Esta partida tiene ${values.EstrellasGanadas} estrellas ganadas, ` +
            `${values.EstrellasPerdidas} perdidas, `), `${name}: ${text}`);
          await replace(page);
          await tap(page, 'BotonCerrarAvisoPartida');
          await assertMarks(page, values, name);
        }
      }, PHONE_1X);

      const back = desktop(path.join(work, 'desktop-2'), home, ['tap BotonSustituirPartida', 'dump'],
        ['--import', throughBrowser]);
      const dumped = JSON.parse(back.slice(back.indexOf('{'), back.lastIndexOf('}') + 1));
      assert.equal(Object.keys(dumped).length, memberCount);
      for (const key of Object.keys(values)) assert.deepEqual(dumped[key], values[key], key);
    });
  } finally {
    await browser.close();
    await stopServer(server);
    fs.rmSync(work, { recursive: true, force: true });
  }
});
