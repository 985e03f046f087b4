// The web build for players who do not use the touch screen: a question played with the
// keyboard alone, and one played through the accessibility tree alone (buttons found by role
// and name, activated as a screen reader does), the accessible copy of the main menu, a tier
// grid, a question and a result, and the live region announcing a right answer, a wrong one and
// an achievement. Phone emulation in Debian's Chromium; run by tests/web/run.sh.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  FreshGames, PHONE_1X, TIMEOUT, activeSelf, answerControl, backToMenu, browserArgs, chromium, chromiumPath, click, dist, firstFrame,
  freePort, questions, settle, startServer, stopServer, tap, untilStill, visible, watchErrors,
} from './harness.mjs';

// A fresh game on the phone (in a page kept for the next one: done() gives it back).
async function openGame(options = {}) {
  const { page, errors } = await games.take({ ...PHONE_1X, ...options });
  await page.locator('#pantalla button').first().waitFor({ timeout: TIMEOUT });
  return { page, errors, done: () => games.giveBack(page) };
}

const screenCopy = (page) => page.locator('#pantalla');
const announced = (page) => page.locator('#anuncios');
const focusedText = (page) => page.evaluate(() => document.activeElement && document.activeElement.textContent);
const answerName = (n, k) => `${'ABCD'[k]}: ${questions[n - 1].opciones[k]}`;

async function key(page, name) {
  await page.keyboard.press(name);
}

// The copy is rebuilt a few times a second: wait for what it should say.
async function waitSnapshot(page, pattern) {
  let last = '';
  for (let i = 0; i < 50; i++) {
    last = await screenCopy(page).ariaSnapshot();
    if (pattern.test(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`the accessible screen never matched ${pattern}:\n${last}`);
}

// The page's focus is on the button with that label (or, for a RegExp, a matching one).
async function waitFocus(page, text) {
  const matches = (t) => (text instanceof RegExp ? text.test(t || '') : t === text);
  for (let i = 0; i < 50 && !matches(await focusedText(page)); i++) await page.waitForTimeout(50);
  assert.ok(matches(await focusedText(page)), `focus on "${await focusedText(page)}", not ${text}`);
}

async function waitAnnounced(page, text) {
  await announced(page).getByText(text, { exact: false }).first().waitFor({ timeout: TIMEOUT });
}

// Presses a button of the copy by role and name, as a screen reader activates it.
async function activate(page, name) {
  await page.getByRole('button', { name, exact: true }).dispatchEvent('click');
}

let server;
let browser;
let games;

test('the web build without the touch screen', async (t) => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `no web build in ${dist}`);
  server = await startServer(await freePort());
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  games = new FreshGames(browser, server.url);
  try {
    await t.test('a Spanish page that can be zoomed', async () => {
      const { page, errors, done } = await openGame();
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
      const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
      assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale/);
      assert.equal(await page.evaluate(() => document.getElementById('canvas').getAttribute('aria-hidden')), 'true');
      const menu = await waitSnapshot(page, /button "Jugar"/);
      for (const expected of ['paragraph: 0 estrellas ganadas, 0 perdidas', 'heading "Estrellas"', 'button "Jugar"',
        'button "Logros"', 'button "Texto grande: no"', 'button "Sonido: sí"'])
        assert.ok(menu.includes(expected), `main menu has ${expected}:\n${menu}`);
      // Out of sight: the copy draws nothing over the canvas.
      const box = await screenCopy(page).boundingBox();
      assert.ok(box.width <= 1 && box.height <= 1, `the copy takes ${box.width}x${box.height}`);
      assert.deepEqual(errors, []);
      await done();
    });

    await t.test('plays a question with the keyboard alone', async () => {
      const { page, errors, done } = await openGame();
      // The first Tab lands on the game's first control; then Tab order follows the screen and
      // the page's focus follows the game's.
      await key(page, 'Tab');
      await waitFocus(page, 'Jugar');
      await key(page, 'Tab');
      await waitFocus(page, 'Logros');
      await key(page, 'Shift+Tab');
      await waitFocus(page, 'Jugar');
      await key(page, 'Enter');
      await waitFocus(page, 'Principiante, Preguntas 1 a 25, 0/25, Abierta');
      await key(page, 'Enter');
      await waitFocus(page, 'Pregunta 1, sin responder');
      await key(page, 'ArrowRight');
      await waitFocus(page, 'Pregunta 2, sin responder');
      await key(page, 'ArrowLeft');
      await key(page, 'Enter');
      const question = await waitSnapshot(page, /heading "Pregunta 1"/);
      assert.ok(question.includes(questions[0].pregunta), `the question is read:\n${question}`);
      for (let k = 0; k < 4; k++) assert.ok(question.includes(`button "${answerName(1, k)}"`), question);
      await waitFocus(page, answerName(1, 0));
      // The number key of the right answer.
      await key(page, String(questions[0].correcta + 1));
      await waitAnnounced(page, '¡Correcto!');
      await waitAnnounced(page, 'Has ganado una estrella');
      const result = await waitSnapshot(page, /¡Correcto!/);
      assert.ok(result.includes('1 estrella ganada, 0 perdidas'), result);
      assert.equal(await page.evaluate(() => Module.debug.text('EstrellasGanadasText')), '1');
      await key(page, 'Escape');
      const grid = await waitSnapshot(page, /Pregunta 1, correcta/);
      assert.ok(grid.includes('button "Pregunta 2, sin responder"'), grid);
      await waitFocus(page, 'Pregunta 1, correcta');
      assert.deepEqual(errors, []);
      await done();
    });

    await t.test('the focus goes to the screen a tap or a key has changed to', async () => {
      // Each row starts on a new game's main menu, focused on Jugar, and ends where the focus must be.
      const rows = [
        ['a tap opens a question while the keyboard is on Recuperar', async (page) => {
          await key(page, 'Enter');
          await key(page, 'Enter');
          await waitFocus(page, 'Pregunta 1, sin responder');
          await key(page, 'Shift+Tab');
          await waitFocus(page, '‹ Volver');
          await key(page, 'Shift+Tab');
          await waitFocus(page, 'Recuperar');
          await tap(page, 'Pregunta3');
          return answerName(3, 0);
        }],
        ['Esc on the question Siguiente went on to goes back to it in the grid', async (page) => {
          await key(page, 'Enter');
          await key(page, 'Enter');
          await waitFocus(page, 'Pregunta 1, sin responder');
          await key(page, 'Enter');
          await waitFocus(page, answerName(1, 0));
          await key(page, String(questions[0].correcta + 1));
          await waitFocus(page, 'Siguiente ›');
          await key(page, 'Enter');
          await waitFocus(page, answerName(2, 0));
          await key(page, 'Escape');
          return 'Pregunta 2, sin responder';
        }],
      ];
      const failed = [];
      for (const [name, steps] of rows) {
        const { page, errors, done } = await openGame();
        try {
          await key(page, 'Tab');
          await waitFocus(page, 'Jugar');
          await waitFocus(page, await steps(page));
          assert.deepEqual(errors, []);
        } catch (e) {
          failed.push(`${name}: ${e.message}`);
        }
        await done();
      }
      assert.deepEqual(failed, []);
    });

    await t.test('Tab leaves the game from its last control and Shift+Tab from its first', async () => {
      const { page, errors, done } = await openGame();
      // Stand-ins for what else the page or the browser offers before and after the game.
      await page.evaluate(() => {
        const before = document.createElement('button');
        before.id = 'antes';
        document.body.prepend(before);
        const after = document.createElement('button');
        after.id = 'despues';
        document.body.append(after);
      });
      const focusedId = () => page.evaluate(() => document.activeElement.id);
      await key(page, 'Tab');
      await waitFocus(page, 'Jugar');
      await key(page, 'Shift+Tab');
      await waitFocus(page, 'Recuperar');  // the stars bar's, first in the game's order
      await key(page, 'Shift+Tab');
      assert.equal(await focusedId(), 'antes', 'Shift+Tab from the first control leaves the game');
      await key(page, 'Tab');
      await waitFocus(page, 'Recuperar');
      const controls = await page.locator('#pantalla button').count();
      for (let i = 1; i < controls; i++) await key(page, 'Tab');
      // The last control in the game's order (the copy's buttons carry their place in it).
      const last = await page.evaluate(() =>
        [...document.querySelectorAll('#pantalla button')].reduce((a, b) => (b.estrellasControl > a.estrellasControl ? b : a))
          .textContent);
      await waitFocus(page, last);
      assert.ok(await page.evaluate(() => document.getElementById('pantalla').contains(document.activeElement)), 'still in the game');
      await key(page, 'Tab');
      assert.equal(await focusedId(), 'despues', `Tab from the last control ("${last}") leaves the game`);
      // Coming back, the focus is where it was.
      await key(page, 'Shift+Tab');
      await waitFocus(page, last);
      assert.deepEqual(errors, []);
      await done();
    });

    await t.test('plays through the accessibility tree alone and hears every outcome', async () => {
      const { page, errors, done } = await openGame();
      await activate(page, 'Jugar');
      await activate(page, 'Principiante, Preguntas 1 a 25, 0/25, Abierta');
      await activate(page, 'Pregunta 2, sin responder');
      await waitSnapshot(page, /heading "Pregunta 2"/);
      const wrong = (questions[1].correcta + 1) % 4;
      await activate(page, answerName(2, wrong));
      await waitAnnounced(page, 'Incorrecto');
      await waitAnnounced(page, `Respuesta correcta: ${questions[1].opciones[questions[1].correcta]}`);
      await waitSnapshot(page, /0 estrellas ganadas, 1 perdida/);
      // Twenty right answers open Normal, and the achievement is announced.
      const back = async () => {
        await activate(page, '‹ Volver');
        await waitSnapshot(page, /Pregunta 1, /);
      };
      await back();
      for (let n = 3; n <= 22; n++) {
        await activate(page, `Pregunta ${n}, sin responder`);
        await waitSnapshot(page, new RegExp(`heading "Pregunta ${n}"`));
        await activate(page, answerName(n, questions[n - 1].correcta));
        if (n === 22) break;  // the announcement comes over the result
        await waitSnapshot(page, /¡Correcto!/);
        await back();
      }
      await waitAnnounced(page, '¡Logro conseguido!');
      await waitAnnounced(page, 'Normal desbloqueado');
      await waitSnapshot(page, /button "Entendido"/);
      await activate(page, 'Entendido');
      // Put away, the result it covered is there again.
      const result = await waitSnapshot(page, /heading "¡Correcto!"/);
      assert.ok(result.includes('20 estrellas ganadas, 1 perdida'), result);
      assert.deepEqual(errors, []);
      await done();
    });

    await t.test('page zoom enlarges the text and controls, turning upright rather than scrolling sideways', async () => {
      // A 1280x800 desktop window. Chromium's page zoom divides the page's CSS size by the zoom
      // and multiplies devicePixelRatio by it, while the window keeps its device pixels: the
      // device metrics override does exactly that to the live page (with a resize event, as a
      // Ctrl++ does). Pinch zoom (Emulation.setPageScaleFactor) would not reflow the page.
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(server.url);
      await firstFrame(page);
      const cdp = await context.newCDPSession(page);
      const shots = process.env.ESTRELLAS_ZOOM_SHOTS;
      // The smallest line of text and the shortest reachable control, in device pixels.
      const measure = () =>
        page.evaluate(() => {
          const heights = Module.debug.controls().map((n) => Module.debug.clientRect(n).h * devicePixelRatio);
          const root = document.documentElement;
          return { text: Module.debug.smallestText(), control: Math.min(...heights),
            wide: Module.debug.object('MenuPrincipal').canvas.w > Module.debug.object('MenuPrincipal').canvas.h,
            sideways: root.scrollWidth - innerWidth };
        });
      // A press at the control's centre, scrolled into view first as a player would.
      const press = async (name) => {
        await page.evaluate((n) => {
          const r = Module.debug.clientRect(n);
          window.scrollBy(0, r.y + r.h / 2 - innerHeight / 2);
        }, name);
        await settle(page);
        await click(page, name);
        await untilStill(page);
      };
      const sizes = {};
      for (const [zoom, n] of [[1, 2], [2, 3], [4, 4]]) {
        // A question of its own at each zoom, answered wrong.
        const screens = [
          ['main menu', 'MenuPrincipal', async () => {}],
          ['tier grid', 'DificultadPrincipiante', async () => {
            await press('BotonJugar');
            await press('BotonPrincipiante');
          }],
          ['question', `Pregunta${n}Detallada`, () => press(`Pregunta${n}`)],
          ['result', `Pantalla${n}BloqueadaIncorrecto`, () => press(answerControl(n, false))],
        ];
        await cdp.send('Emulation.setDeviceMetricsOverride',
          { width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom, mobile: false });
        await page.waitForFunction((z) => devicePixelRatio === z, zoom);
        await untilStill(page);
        await backToMenu(page);
        for (const [screen, shown, open] of screens) {
          // The press goes where the tap was, scrolled or not.
          await open();
          assert.ok(await visible(page, shown), `the ${screen} is open at ${zoom * 100} %`);
          const m = await measure();
          console.log(`${screen} at ${zoom * 100} %: smallest text ${m.text} px, shortest control ` +
            `${m.control.toFixed(1)} px, ${m.wide ? 'wide' : 'upright'}`);
          assert.ok(m.sideways <= 0, `the ${screen} at ${zoom * 100} % scrolls ${m.sideways} px sideways`);
          if (shots) {
            const url = await page.evaluate(() => Module.debug.canvasPixels());
            fs.writeFileSync(path.join(shots, `${screen.replace(' ', '_')}_${zoom * 100}.png`), Buffer.from(url.split(',')[1], 'base64'));
          }
          if (zoom === 1) {
            assert.ok(m.wide, `the ${screen} at 100 % is wide`);
            sizes[screen] = m;
            continue;
          }
          const at100 = sizes[screen];
          if (zoom === 4) {
            // The window holds the upright column only, at the largest size its width allows.
            assert.equal(m.wide, false, `the ${screen} at 400 % is upright`);
            assert.ok(m.text >= 3 * at100.text && m.control >= 3 * at100.control, `the ${screen} at 400 % is larger`);
            continue;
          }
          // Text is set at whole pixel sizes: twice the size, give or take the rounding.
          assert.ok(Math.abs(m.text - zoom * at100.text) <= 1.5,
            `smallest text on the ${screen}: ${m.text} px at ${zoom * 100} %, ${at100.text} px at 100 %`);
          // At least twice as tall: the upright column the page turns to may hold taller controls
          // than the wide arrangement (the question screen's are 48 CSS px on a small phone).
          assert.ok(m.control / at100.control - zoom > -0.02,
            `shortest control on the ${screen}: ${m.control} px at ${zoom * 100} %, ${at100.control} px at 100 %`);
        }
        assert.ok(await activeSelf(page, `Pregunta${n}PalomaIncorrecto`), `the answer pressed at ${zoom * 100} %`);
      }
      // At 400 % the keys bring every control they reach into sight, down to the menu's last.
      await backToMenu(page);
      const last = (await page.evaluate(() => Module.debug.controls())).length;
      for (let i = 0; i < last; i++) {
        await page.keyboard.press('Tab');
        await settle(page);
        const seen = await page.evaluate(() => {
          const r = Module.debug.clientRect(Module.debug.focused());
          return { name: Module.debug.focused(), top: r.y, bottom: r.y + r.h, height: innerHeight };
        });
        assert.ok(seen.top >= 0 && seen.bottom <= seen.height, `${seen.name} focused out of sight: ${JSON.stringify(seen)}`);
      }
      // The browser's default font size (16 px unless the player set another) scales the game too.
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
      await page.waitForFunction(() => devicePixelRatio === 1);
      await page.evaluate(() => {
        document.documentElement.style.fontSize = '20px';
        window.dispatchEvent(new Event('resize'));
      });
      await untilStill(page);
      const larger = await measure();
      // Measured on the main menu, where the walk above ended.
      assert.ok(Math.abs(larger.control / sizes['main menu'].control - 1.25) < 0.02,
        `shortest control with a 20 px font: ${larger.control} px, ${sizes['main menu'].control} px with 16 px`);
      assert.deepEqual(errors, []);
      await context.close();
    });

    await t.test('on a touch screen a page that scrolls pans under a finger, and a tap still presses once', async () => {
      // A touch screen at 200 % zoom: too narrow for the wide arrangement, so upright and scrolling.
      const context = await browser.newContext({ viewport: { width: 640, height: 400 }, deviceScaleFactor: 2, hasTouch: true });
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(server.url);
      await firstFrame(page);
      await untilStill(page);
      assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight), 'the page scrolls');
      // A drag that starts on Jugar scrolls the page and presses nothing (touch events sent as
      // the touch screen sends them; the browser makes the scroll of them).
      const p = await page.evaluate(() => Module.debug.clientPoint('BotonJugar'));
      const cdp = await context.newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
      for (let i = 1; i <= 10; i++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: p.x, y: p.y - i * 10 }] });
        await page.waitForTimeout(16);
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await untilStill(page);
      // The drag's fling may carry the page on; a tap made while it moves stops it, pressing nothing.
      await page.evaluate(
        () =>
          new Promise((r) => {
            let last = scrollY;
            let still = 0;
            const watch = () => {
              still = scrollY === last ? still + 1 : 0;
              last = scrollY;
              if (still >= 10) r();
              else requestAnimationFrame(watch);
            };
            requestAnimationFrame(watch);
          }),
      );
      assert.ok((await page.evaluate(() => scrollY)) > 50, 'the drag scrolled the page');
      assert.equal(await visible(page, 'SelectorDeDificultad'), false, 'the drag pressed nothing');
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'nothing sideways');
      // The page scrolled, a tap lands where it is made, and counts once.
      await tap(page, 'BotonJugar');
      assert.ok(await visible(page, 'SelectorDeDificultad'), 'Jugar pressed');
      assert.ok(await visible(page, 'BotonPrincipiante'), 'the selector shows, nothing pressed twice');
      assert.deepEqual(errors, []);
      await context.close();
    });

    await t.test('honours the browser asking for reduced motion', async () => {
      const { page, done } = await openGame({ reducedMotion: 'reduce' });
      await waitSnapshot(page, /button "Animaciones: no"/);
      // No fade between screens either.
      await activate(page, 'Jugar');
      const faded = await page.evaluate(
        () =>
          new Promise((r) => {
            let seen = false;
            const watch = (n) => {
              seen = seen || Module.estrellasCanvas.fading();
              if (n === 0) r(seen);
              else requestAnimationFrame(() => watch(n - 1));
            };
            watch(20);
          }),
      );
      assert.equal(faded, false, 'a change of screen with reduced motion does not fade');
      await waitSnapshot(page, /button "Principiante/);
      await done();
    });
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
