// The web build in Debian's Chromium with a phone's screen and touch: answer by tapping, reload
// and find the same board, win back lost stars in the minigame, keep the sound setting, warn
// when the browser's storage fails, start without the server, and draw the main menu like the
// desktop's golden image. Run by tests/web/run.sh after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
  ANNOUNCEMENTS, FreshGames, PHONE_1X, TIMEOUT, activeSelf, answerControl, assertReachable, backToMenu, browserArgs, chromium, chromiumPath, click, dist,
  firstFrame, freePort, label, object, openQuestion, reaches, refuseFirstIndexedDbOpen, root, settle, startServer, untilStill, stopServer, tap, visible,
  waitSaved, watchErrors,
} from './harness.mjs';

const require = createRequire(import.meta.url);
const { PNG } = require('pngjs');
const goldenDir = path.join(root, 'tests/golden');

// --- comparing with the desktop's golden image ---

function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

// Mean difference per channel (0-255) and the share of pixels where some channel differs by
// more than 64, between two images of one size.
function difference(a, b) {
  assert.equal(a.width, b.width, 'same width');
  assert.equal(a.height, b.height, 'same height');
  let sum = 0;
  let far = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels; i++) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 64) far++;
  }
  return { mean: sum / (pixels * 3), farShare: far / pixels };
}

// Copies the expected pixels of a rectangle (and 2 pixels round it) over the actual ones.
function leaveOut(actual, expected, r) {
  const x0 = Math.max(0, Math.floor(r.x) - 2), y0 = Math.max(0, Math.floor(r.y) - 2);
  const x1 = Math.min(actual.width, Math.ceil(r.x + r.w) + 2), y1 = Math.min(actual.height, Math.ceil(r.y + r.h) + 2);
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++)
      for (let c = 0; c < 4; c++) actual.data[(y * actual.width + x) * 4 + c] = expected.data[(y * expected.width + x) * 4 + c];
}

// Moves the rows from..to of an image up by `by` pixels (what was drawn lower comes to where
// the other image has it).
function raise(image, { from, to, by }) {
  const row = image.width * 4;
  const shift = Math.round(by);
  for (let y = Math.max(0, Math.round(from)); y < Math.min(image.height - shift, Math.round(to)); y++)
    image.data.copyWithin(y * row, (y + shift) * row, (y + shift + 1) * row);
}

const OTHER_SHAPES = ['main_menu_540x1200', 'main_menu_960x540', 'question_540x1200', 'question_960x540',
  'result_540x1200', 'result_960x540', 'wrong_answer_844x390'];

function goldenScreens() {
  if (!fs.existsSync(goldenDir)) return [];
  return fs
    .readdirSync(goldenDir)
    .filter((f) => f.endsWith('.script') && fs.existsSync(path.join(goldenDir, f.replace(/\.script$/, '.png'))))
    // A screen caught at a counted frame of an animation ("frames K", the driver's simulated
    // clock) is not one the page's real clock can stop at: those are compared on the desktop only.
    .filter((f) => !/^frames /m.test(fs.readFileSync(path.join(goldenDir, f), 'utf8')))
    // Of the screens at other window shapes ("# size: WxH"), the menu, a question and a result
    // upright on a tall phone and wide, and a wide result on a phone on its side: the page takes
    // the shape as the window does.
    .filter((f) => {
      const size = /# size: (\d+)x(\d+)/.exec(fs.readFileSync(path.join(goldenDir, f), 'utf8'));
      return !size || Number(size[1]) * 16 === Number(size[2]) * 9 || OTHER_SHAPES.includes(f.replace(/\.script$/, ''));
    })
    // A screen that starts from a save file put in place first ("# save file: ...") and shows a
    // notice in the window's strip is the desktop's own: the page's strip is a part of the page.
    .filter((f) => !/^# save file: /m.test(fs.readFileSync(path.join(goldenDir, f), 'utf8')))
    .sort()
    .map((f) => ({
      name: f.replace(/\.script$/, ''),
      script: fs.readFileSync(path.join(goldenDir, f), 'utf8'),
      png: path.join(goldenDir, f.replace(/\.script$/, '.png')),
    }));
}


// The page draws its layouts at a fixed size in CSS pixels (frontends/web/page_fit.h: 390 CSS
// pixels across the upright column's 1080 units), filling a page too small for that as the
// window fills any output. A golden image of W x H pixels drawn larger than that is what a page
// with more device pixels per CSS pixel shows: the widest page of whole CSS pixels, of the
// image's shape, small enough to be filled (and wide enough to keep the wide arrangement).
const DESIGN_CSS_PER_UNIT = 390 / 1080;

function pageShowing(width, height) {
  const wide = width * 3 >= height * 4;
  // Device pixels per canvas unit in the golden image: its canvas's least size fills one side.
  const scale = wide ? Math.min(width / 1920, height / 1080) : Math.min(width / 1080, height / 1920);
  for (let cssWidth = Math.min(width, Math.floor((width * DESIGN_CSS_PER_UNIT) / scale + 1e-6)); cssWidth > 0; cssWidth--) {
    const cssHeight = (height * cssWidth) / width;
    if (Math.abs(cssHeight - Math.round(cssHeight)) < 1e-6)
      return { viewport: { width: cssWidth, height: Math.round(cssHeight) }, deviceScaleFactor: width / cssWidth };
  }
  throw new Error(`no page shows a ${width}x${height} golden image`);
}

// The headless driver's script lines that make a screen, played with the mouse: "answer N co|in"
// goes to question N the way a player would (backing out of what is open) and picks a right or
// wrong answer; "tap NAME", "back" and "wait SECONDS" as in the driver.
async function playScript(page, script) {
  const commands = script.split('\n').map((l) => l.trim()).filter((l) => l !== '' && !l.startsWith('#'));
  for (const [index, line] of commands.entries()) {
    const [verb, ...rest] = line.split(/\s+/);
    if (verb === 'answer') {
      const n = Number(rest[0]);
      const tier = ['Principiante', 'Normal', 'Dificil', 'MuyDificil', 'Fanatico'][Math.floor((n - 1) / 25)];
      for (let i = 0; i < 8 && !(await visible(page, `Pregunta${n}Detallada`)) && !(await reaches(page, `Pregunta${n}`)); i++) {
        if (await reaches(page, `Boton${tier}`)) await click(page, `Boton${tier}`);
        else if (await reaches(page, "BotonJugar")) await click(page, "BotonJugar");
        else {
          await page.keyboard.press('Escape');
          await settle(page);
        }
      }
      if (!(await visible(page, `Pregunta${n}Detallada`))) await click(page, `Pregunta${n}`);
      await click(page, answerControl(n, rest[1] === 'co'));
      // An achievement this answer earned comes in after a short pause, over what follows: let
      // it come, as the headless driver's simulated time does, so that the next step backs out of it.
      await settle(page);
      if (await page.evaluate((names) => names.some((n) => Module.debug.object(n)?.activeSelf), ANNOUNCEMENTS))
        await page.waitForTimeout(800);
    } else if (verb === 'tap') {
      await click(page, rest[0]);
    } else if (verb === 'hold') {
      // The mouse down on the control and kept there: the control is drawn pressed.
      await assertReachable(page, rest[0]);
      const p = await page.evaluate((n) => Module.debug.clientPoint(n), rest[0]);
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
      await settle(page);
    } else if (verb === 'back') {
      await page.keyboard.press('Escape');
      await settle(page);
    } else if (verb === 'window') {
      // The page already has the image's size.
    } else if (verb === 'wait') {
      await page.waitForTimeout(Number(rest[0]) * 1000);
      // A screen caught part-way through a timed wait (a script's last line): the game's frames
      // stop there, so that a busy machine taking its time over the capture does not let the
      // wait run out first.
      if (index === commands.length - 1) await page.evaluate(() => Module.debug.pauseFrames(true));
    } else {
      throw new Error(`golden script line not understood here: ${line}`);
    }
  }
}

// --- the test ---

// Subtests run one at a time, as each is awaited; only the golden screens, each in a page of its
// own, are drawn two at a time.
test('the web build on a phone', { concurrency: 2 }, async (t) => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `no web build in ${dist}`);
  const port = await freePort();
  let server = await startServer(port);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  const context = await browser.newContext(PHONE_1X);
  // Web links are recorded, not followed: the test reaches nothing beyond this machine.
  await context.addInitScript(() => {
    // The phone's vibrations are recorded too.
    window.estrellasVibrated = [];
    navigator.vibrate = (pattern) => {
      window.estrellasVibrated.push(pattern);
      return true;
    };
    window.estrellasOpened = [];
    window.open = (address) => {
      window.estrellasOpened.push(String(address));
      return {};
    };
  });
  let page = await context.newPage();
  const errors = watchErrors(page);
  const timings = {};

  try {
    await t.test('loads and draws the main menu', async () => {
      await page.goto(server.url);
      timings.firstVisit = await firstFrame(page);
      assert.ok(await visible(page, 'MenuPrincipal'));
      assert.ok(await page.evaluate(() => Module.debug.storageLoaded()), 'IndexedDB read');
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.width, h: c.height, cssW: c.getBoundingClientRect().width, dpr: devicePixelRatio };
      });
      // The whole of the phone, one canvas pixel per device pixel (at 3 on every screen's walk,
      // reach_and_reading_test.mjs).
      assert.equal(size.w, 390 * size.dpr);
      assert.equal(size.h, 844 * size.dpr);
      assert.equal(size.cssW, 390);
    });

    await t.test('answers a question by tapping (a wrong one vibrates) and keeps it across a reload', async () => {
      await openQuestion(page, 1);
      const soundsBefore = await page.evaluate(() => Module.debug.soundsPlayed());
      await tap(page, answerControl(1, true));
      assert.ok(await activeSelf(page, 'Pregunta1PalomaCorrecto'), 'correct mark shown');
      assert.equal(await label(page, 'EstrellasGanadasText'), '1');
      assert.ok((await page.evaluate(() => Module.debug.soundsPlayed())) > soundsBefore, 'a sound played');
      const vibrations = () => page.evaluate(() => window.estrellasVibrated);
      assert.deepEqual(await vibrations(), [], 'no vibration for a right answer');
      await backToMenu(page);
      await openQuestion(page, 2);
      await tap(page, answerControl(2, false));
      assert.ok(await activeSelf(page, 'Pregunta2PalomaIncorrecto'), 'wrong mark shown');
      // Where the phone has a vibration motor, a short buzz comes with the wrong answer.
      const buzz = await vibrations();
      assert.equal(buzz.length, 1, `vibrations: ${buzz}`);
      assert.ok(buzz[0] > 0 && buzz[0] <= 200, `a short one: ${buzz[0]} ms`);
      await waitSaved(page);

      await page.reload();
      timings.reload = await firstFrame(page);
      assert.ok(await activeSelf(page, 'Pregunta1PalomaCorrecto'), 'question 1 still right after reload');
      assert.ok(await activeSelf(page, 'Pregunta2PalomaIncorrecto'), 'question 2 still wrong after reload');
      assert.equal(await activeSelf(page, 'Pregunta3PalomaCorrecto'), false);
      assert.equal(await label(page, 'EstrellasGanadasText'), '1');
      assert.equal(await label(page, 'EstrellasPerdidasText'), '1');
    });

    await t.test('no vibration for a wrong answer with the sound off', async () => {
      await backToMenu(page);
      await tap(page, 'BotonSonido');
      assert.equal(await page.evaluate(() => Module.debug.muted()), true);
      await openQuestion(page, 5);
      await tap(page, answerControl(5, false));
      assert.ok(await activeSelf(page, 'Pregunta5PalomaIncorrecto'));
      assert.deepEqual(await page.evaluate(() => window.estrellasVibrated), [], 'the phone stayed still');
      await backToMenu(page);
      await tap(page, 'BotonSonido');
      await waitSaved(page);
    });

    await t.test('plays the minigame to the end and wins the lost star back', async () => {
      await backToMenu(page);
      await tap(page, 'BotonMinijuego');
      assert.ok(await visible(page, 'CanvasMiniJuego'), 'minigame open');
      // Each tap counts once: a tap counted twice would make the grub explode at the 25th.
      await tap(page, 'Gusano');
      assert.equal(await label(page, 'TextVecesTocado'), '49');
      for (let i = 2; i < 50; i++) await tap(page, 'Gusano');
      assert.equal(await label(page, 'TextVecesTocado'), '1');
      assert.equal(await visible(page, 'BotonCerrarMiniJuego'), false, 'not exploded after 49 taps');
      await tap(page, 'Gusano');
      assert.ok(await visible(page, 'BotonCerrarMiniJuego'), 'exploded at the 50th tap');
      await tap(page, 'BotonCerrarMiniJuego');
      assert.equal(await activeSelf(page, 'Pregunta2PalomaIncorrecto'), false, 'question 2 can be answered again');
      assert.equal(await label(page, 'EstrellasPerdidasText'), '0');
      await waitSaved(page);
      await page.reload();
      await firstFrame(page);
      assert.equal(await activeSelf(page, 'Pregunta2PalomaIncorrecto'), false);
      assert.ok(await activeSelf(page, 'Pregunta1PalomaCorrecto'));
    });

    await t.test("the browser's back gesture is the screen's back control", async () => {
      await openQuestion(page, 4);
      await page.goBack();
      await settle(page);
      assert.equal(await visible(page, 'Pregunta4Detallada'), false, 'question view closed');
      assert.ok(await visible(page, 'DificultadPrincipiante'), 'back on the tier panel');
      assert.ok(page.url().startsWith(server.url), 'still on the game page');
    });

    await t.test('a second page waits until the first is closed, then shows the same board', async () => {
      const second = await context.newPage();
      const secondErrors = watchErrors(second);
      await second.goto(server.url);
      await second.waitForFunction(() => window.Module && Module.debug && Module.debug.waitingForOtherPage(), null,
        { timeout: TIMEOUT });
      assert.equal(await second.evaluate(() => Module.debug.firstFrameMs()), null, 'not started');
      await waitSaved(page);
      await page.close();
      await firstFrame(second);
      assert.ok(await activeSelf(second, 'Pregunta1PalomaCorrecto'));
      assert.equal(await label(second, 'EstrellasGanadasText'), '1');
      assert.deepEqual(secondErrors, []);
      page = second;
    });

    await t.test('back on the main menu of a first page leaves back working in the game', async () => {
      await backToMenu(page);
      // As in a home-screen app, where the game is the first page: going back leaves nowhere.
      await page.evaluate(() => {
        history.back = () => {};
      });
      await page.goBack();  // nothing in the game to go back to
      await settle(page);
      assert.ok(await visible(page, 'BotonJugar'), 'still on the main menu');
      await tap(page, 'BotonJugar');
      assert.ok(await visible(page, 'SelectorDeDificultad'));
      await page.goBack();
      await settle(page);
      assert.equal(await visible(page, 'SelectorDeDificultad'), false, 'back closed the tier selector');
      assert.ok(page.url().startsWith(server.url), 'still on the game page');
    });

    await t.test('keeps the sound setting', async () => {
      await backToMenu(page);
      assert.equal(await page.evaluate(() => Module.debug.muted()), false);
      await tap(page, 'BotonSonido');
      assert.equal(await page.evaluate(() => Module.debug.muted()), true);
      await waitSaved(page);
      await page.reload();
      await firstFrame(page);
      assert.equal(await page.evaluate(() => Module.debug.muted()), true, 'still muted after reload');
      await tap(page, 'BotonSonido');
      assert.equal(await page.evaluate(() => Module.debug.muted()), false);
      await waitSaved(page);
    });

    await t.test('shows the privacy statement in the game, and no control opens a page', async () => {
      await backToMenu(page);
      await tap(page, 'BotonPrivacidad');
      assert.ok(await visible(page, 'PanelPrivacidad'));
      const statement = await label(page, 'PanelPrivacidadTexto');
      assert.match(statement, /no recoge ningún dato/);
      // This build names no web page: no link in the panel, no Valorar in the menu.
      assert.equal(await object(page, 'BotonPrivacidadEnLaWeb'), null);
      await tap(page, 'BotonCerrarPrivacidad');
      assert.equal(await visible(page, 'PanelPrivacidad'), false);
      assert.equal(await visible(page, 'BotonValorar'), false);
      assert.equal(await reaches(page, 'BotonValorar'), false);
      assert.deepEqual(await page.evaluate(() => window.estrellasOpened), [], 'no address was opened');
      // The same words are served beside the page, for readers of the site.
      const served = await fetch(server.url + 'privacidad.txt');
      assert.equal(served.status, 200);
      const words = (text) => text.replace(/\s+/g, ' ').trim();
      assert.ok(words(await served.text()).includes(words(statement)), 'privacidad.txt holds the statement');
    });

    // A build configured with the two pages (the game started again on a scene that links to
    // them, as such a build's would, without a second web build): Valorar and Leer en la web each
    // open theirs in a new tab, and the tab shows that page, not an error page. The pages are
    // answered by the test, as their site would.
    await t.test('in a build that names its pages, Valorar and the privacy link open them', async () => {
      const pages = { privacy: 'https://estrellas.test/privacidad', rating: 'https://estrellas.test/valorar' };
      const rated = await browser.newContext(PHONE_1X);
      try {
        const served = [];
        await rated.route('https://estrellas.test/**', (route) => {
          served.push(route.request().url());
          return route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>servida</title>' });
        });
        const p = await rated.newPage();
        const pErrors = watchErrors(p);
        await p.goto(server.url);
        await firstFrame(p);
        await p.evaluate(({ privacy, rating }) => Module.debug.linkTo(privacy, rating), pages);
        await settle(p);
        const opens = async (control, address) => {
          const [tab] = await Promise.all([rated.waitForEvent('page', { timeout: TIMEOUT }), tap(p, control)]);
          await tab.waitForLoadState();
          assert.equal(tab.url(), address, `${control} opened its page`);
          assert.equal(await tab.title(), 'servida', `${control}'s page shows, not an error page`);
          await tab.close();
        };
        await opens('BotonValorar', pages.rating);
        await tap(p, 'BotonPrivacidad');
        await opens('BotonPrivacidadEnLaWeb', pages.privacy);
        assert.deepEqual(served, [pages.rating, pages.privacy]);
        assert.deepEqual(pErrors, []);
      } finally {
        await rated.close();
      }
    });

    await t.test('tells the player when saves keep failing to reach the browser storage', async () => {
      await page.evaluate(() => Module.debug.failStorageCopies(3));
      await openQuestion(page, 3);
      await tap(page, answerControl(3, true));
      // The first attempt fails: the warning shows at once (the reserve copy holds the answer), and
      // stays while the retries after 1 and 2 more seconds fail.
      await page.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
      assert.equal(await page.evaluate(() => Module.debug.storageState() & 2), 2);
      // Hiding the page copies at once, whatever the pause; that copy goes through.
      await page.evaluate(() => Module._estrellas_web_page_hidden());
      await waitSaved(page);
      await page.waitForSelector('#warning', { state: 'hidden', timeout: TIMEOUT });
      await page.reload();
      await firstFrame(page);
      assert.ok(await activeSelf(page, 'Pregunta3PalomaCorrecto'), 'the save reached storage in the end');
    });

    await t.test('keeps retrying a failed copy while no frames run, as on a hidden page', async () => {
      await openQuestion(page, 4);
      await page.evaluate(() => {
        Module.debug.failStorageCopies(2);
        Module.debug.pauseFrames(true);
      });
      try {
        await tap(page, answerControl(4, true));  // the save and the first copy happen in this event
        await waitSaved(page);  // the third attempt, made by the page's timer alone
      } finally {
        await page.evaluate(() => Module.debug.pauseFrames(false));
      }
      await page.reload();
      await firstFrame(page);
      assert.ok(await activeSelf(page, 'Pregunta4PalomaCorrecto'), 'the save reached storage');
    });

    await t.test('a visit that cannot read the saved data leaves it alone', async () => {
      await page.close();
      const blocked = await context.newPage();
      // IndexedDB refuses the first opening, the read at start-up, then works again, and there is
      // no reserve copy either: a copy from this visit would replace the saved progress.
      await blocked.addInitScript(() => localStorage.clear());
      await blocked.addInitScript(refuseFirstIndexedDbOpen);
      await blocked.goto(server.url);
      await firstFrame(blocked);
      assert.equal(await blocked.evaluate(() => Module.debug.storageLoaded()), false);
      await blocked.waitForSelector('#warning:not([hidden])', { timeout: TIMEOUT });
      await openQuestion(blocked, 5);
      await tap(blocked, answerControl(5, true));
      await new Promise((r) => setTimeout(r, 1500));  // time for the page's timer to try a copy
      await blocked.close();
      page = await context.newPage();
      await page.goto(server.url);
      await firstFrame(page);
      assert.ok(await activeSelf(page, 'Pregunta4PalomaCorrecto'), 'the saved progress is still there');
      assert.equal(await activeSelf(page, 'Pregunta5PalomaCorrecto'), false, 'nothing of the blocked visit');
    });

    await t.test('starts without the server once visited', async () => {
      const controlled = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return !!navigator.serviceWorker.controller;
      });
      assert.ok(controlled, 'the offline copy is in charge of the page');
      await stopServer(server);
      await page.reload();
      timings.offline = await firstFrame(page);
      assert.ok(await activeSelf(page, 'Pregunta1PalomaCorrecto'), 'same board offline');
      const byName = await page.evaluate(() => fetch('index.html').then((r) => r.ok && r.text()));
      assert.ok(byName && byName.includes('game.'), 'index.html is the page kept offline');
      server = await startServer(port);
    });

    // The phone's page is done with: it would keep drawing frames beside the golden screens.
    await context.close();

    // Every golden screen of the desktop (tests/golden/NAME.script played headless gives
    // NAME.png) played here with the mouse on a fresh game in a page of the image's size.
    const drawn = [];
    const pages = new FreshGames(browser, server.url);
    for (const golden of goldenScreens()) {
      drawn.push(t.test(`draws ${golden.name} like the desktop`, async () => {
        const expected = decodePng(fs.readFileSync(golden.png));
        const { page: p, errors: deskErrors } = await pages.take(pageShowing(expected.width, expected.height));
        try {
          await playScript(p, golden.script);
          await untilStill(p);
          const dataUrl = await p.evaluate(() => Module.debug.canvasPixels());
          const actual = decodePng(Buffer.from(dataUrl.split(',')[1], 'base64'));
          // The desktop's Lector de voz (its own voice, which the page leaves to the player's
          // screen reader) is not on the page: its place on the main menu is left out, and
          // upright, where the rows under it move up into its row and the column above it moves
          // down half a row to stay centred, those rows too, and the column above is compared
          // half a row lower (unless a panel in front takes the presses: what it shades is
          // compared where it is).
          const desktopOnly = await p.evaluate(() => {
            const voice = Module.debug.object('BotonLectorDeVoz');
            const menu = Module.debug.object('MenuPrincipal');
            if (!voice || voice.activeSelf || !menu || !menu.activeInHierarchy) return null;
            const rect = (name) => Module.debug.clientRect(name);
            const r = rect('BotonLectorDeVoz');
            const privacy = rect('BotonPrivacidad');
            let shift = null;
            if (Math.abs(privacy.y - r.y) < 1) {
              const step = r.y - rect('BotonAnimaciones').y;
              const top = r.y - step / 2;  // where the desktop has the voice's row
              if (Module.debug.reaches('BotonJugar')) shift = { from: rect('MenuPrincipal').y, to: top, by: step / 2 };
              const saved = rect('AvisoPartidaGuardada');
              const bottom = Math.max(saved.y + saved.h, r.y + r.h) + step;
              const left = Math.min(r.x, saved.x);
              const right = Math.max(r.x + r.w, saved.x + saved.w);
              Object.assign(r, { x: left, y: top, w: right - left, h: bottom - top });
            }
            const canvas = Module.estrellasCanvas.element;
            const c = canvas.getBoundingClientRect();
            const scale = canvas.width / c.width;
            return { x: (r.x - c.left) * scale, y: (r.y - c.top) * scale, w: r.w * scale, h: r.h * scale,
              shift: shift && { from: (shift.from - c.top) * scale, to: (shift.to - c.top) * scale, by: shift.by * scale } };
          });
          if (desktopOnly?.shift) raise(actual, desktopOnly.shift);
          if (desktopOnly) leaveOut(actual, expected, desktopOnly);
          const d = difference(actual, expected);
          console.log(`${golden.name}: mean difference ${d.mean.toFixed(2)}/255, ` +
            `${(d.farShare * 100).toFixed(2)}% of pixels far off`);
          assert.ok(d.mean < 4, `mean difference ${d.mean}`);
          assert.ok(d.farShare < 0.03, `share of pixels far off ${d.farShare}`);
          assert.deepEqual(deskErrors, []);
        } finally {
          await pages.giveBack(p);
        }
      }));
    }
    await Promise.all(drawn);
    await pages.close();

    assert.deepEqual(errors, [], 'no errors in the page');
  } finally {
    console.log(`load to first interactive frame: first visit ${timings.firstVisit?.toFixed(0)} ms, ` +
      `reload ${timings.reload?.toFixed(0)} ms, offline ${timings.offline?.toFixed(0)} ms`);
    await browser.close();
    await stopServer(server);
  }
});
