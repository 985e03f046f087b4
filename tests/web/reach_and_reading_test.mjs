// Every screen a player meets, walked on three phones: the controls a player can reach are tall
// enough to touch, the texts drawn are large enough and read against what is behind them, the
// canvas covers the page at one canvas pixel per device pixel and its edges show the screen's own
// colours, Volver stays at one height, and a change of screen fades. Run by tests/web/run.sh
// after the web preset is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  PHONE, PHONE_LANDSCAPE, TIMEOUT, answerControl, browserArgs, chromium, chromiumPath, firstFrame, freePort, reaches,
  root, startServer, stopServer, tap, untilStill, visible, watchErrors,
} from './harness.mjs';
import { emptyShare, lastPaint, readableTexts, recordPaints } from './drawn_list.mjs';

const BACKGROUND = [11, 21, 48];
const BAR = [15, 29, 64];

// What each phone must give: the least control height and answer height and the smallest text
// (CSS pixels), and, on the tall phone, the most of the question screen's height left empty.
const SHAPES = [
  { shape: 'upright', context: PHONE, control: 48, answer: 56, text: 14, empty: 0.15 },
  { shape: 'small and upright', context: { ...PHONE, viewport: { width: 360, height: 640 } }, control: 48, answer: 48, text: 13 },
  { shape: 'on its side', context: PHONE_LANDSCAPE, control: 44, answer: 44, text: 14 },
];
const ANSWERS = /^Pregunta\d+Respuesta\d$/;

// The screens in the order a player meets them, each reached from the one before by its taps
// and known by an object it shows.
// A panel shades the screen under it, so its edges are not the screen's own colours; so does
// the minigame's meadow. Every screen with a back control has it at the same height, so that it
// does not jump when a player goes from one to the next (on a tall phone too).
const SCREENS = [
  { screen: 'main menu', route: [], shows: 'MenuPrincipal' },
  { screen: 'main menu, saved', route: ['BotonGuardarPartida'], shows: 'AvisoPartidaGuardada' },
  { screen: 'privacy panel', route: ['BotonPrivacidad'], panel: true, shows: 'PanelPrivacidad' },
  { screen: 'erase confirmation', route: ['BotonCerrarPrivacidad', 'BotonBorrarPartida'], panel: true,
    shows: 'BotonConfirmarBorrado' },
  { screen: 'progress panel', route: ['BotonCancelarBorrado', 'BotonPartida'], panel: true, shows: 'BotonExportarPartida' },
  { screen: 'nothing to recover notice', route: ['BotonCerrarPartida', 'BotonMinijuego'], panel: true,
    shows: 'PanelNoHayEstrellasParaRecuperar' },
  { screen: 'achievements', route: ['BotonCerrarNoHayEstrellas', 'BotonLogros'], shows: 'ListaLogros', back: 'BotonVolverLogros' },
  { screen: 'selector', route: ['BotonVolverLogros', 'BotonJugar'], shows: 'SelectorDeDificultad', back: 'BotonVolverSelector' },
  { screen: 'stars missing notice', route: ['BotonNormal'], panel: true, shows: 'PanelFaltanEstrellas' },
  { screen: 'tier grid', route: ['BotonCerrarFaltanEstrellas', 'BotonPrincipiante'], shows: 'DificultadPrincipiante',
    back: 'BotonVolverDificultadPrincipiante' },
  { screen: 'question', route: ['Pregunta1'], shows: 'Pregunta1Detallada', back: 'BotonVolverPregunta1Detallada' },
  { screen: 'hint', route: ['Pregunta1BotonPista'], panel: true, shows: 'Pista1' },
  // The answer's moment (the star flying to its counter) is over before it is measured.
  { screen: 'result', route: ['Pista1BotonCerrar', answerControl(1, false)], settle: 1000,
    shows: 'Pantalla1BloqueadaIncorrecto', back: 'BotonVolverPregunta1Detallada' },
  { screen: 'minigame', route: ['BotonMinijuego'], panel: true, shows: 'CanvasMiniJuego', back: 'BotonVolverMiniJuego' },
  // Back to the main menu, where the title's hidden shortcut (twenty taps) wins every star: the
  // game starts again and shows the game completed.
  { screen: 'game completed panel', route: ['BotonVolverMiniJuego', 'BotonVolverPregunta1Detallada',
    'BotonVolverDificultadPrincipiante', 'BotonVolverSelector', ...Array(20).fill('TituloJuego')], panel: true, settle: 1000,
    shows: 'PanelJuegoCompletado' },
  // A save file chosen in Importar partida (twenty right answers, twenty stars, no achievement
  // recorded yet) is shown before it replaces anything; once it has, its achievement (Normal
  // opened) is announced over the notice, after the announcement's pause and pop.
  { screen: 'import confirmation', route: ['BotonCerrarJuegoCompletado', 'BotonPartida', 'BotonImportarPartida'],
    file: path.join(root, 'tests/web/fixtures/twenty_right.dat'), panel: true, shows: 'PanelConfirmarImportacion' },
  { screen: 'announcement', route: ['BotonSustituirPartida'], panel: true, settle: 1500,
    shows: 'LogroDesbloqueoDificultadNormal' },
];

// The three phones one after another, in one browser. (Side by side, on a busy machine, a tap
// and its frames could take longer than the saved confirmation stays.)
test('every screen a player meets, on three phones', { concurrency: 1 }, async (t) => {
  const server = await startServer(await freePort());
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    await Promise.all(SHAPES.map(({ shape, context, control, answer, text, empty }) =>
      t.test(`every screen is filled, every control big enough to touch and every text readable on a phone ${shape}`, async () => {
        const phone = await browser.newContext(context);
        const page = await phone.newPage();
        const errors = watchErrors(page);
        await page.goto(server.url);
        await firstFrame(page);
        await page.evaluate(recordPaints);
        const measured = { control: Infinity, answer: Infinity, text: Infinity, contrast: Infinity, empty: [] };
        const problems = [];  // all of them, not only the first
        const check = (ok, message) => ok || problems.push(message);
        // Counts the fades the game asks for.
        await page.evaluate(() => {
          const canvas = Module.estrellasCanvas;
          const fade = canvas.fade;
          window.fadesAsked = 0;
          canvas.fade = () => {
            window.fadesAsked++;
            fade();
          };
        });
        const backTops = [];
        for (const { screen, route, file, panel, settle: wait, shows, back } of SCREENS) {
          for (const name of route.slice(0, file ? -1 : undefined)) await tap(page, name);
          if (file) {
            // The last tap opens the file chooser; the game answers once it has read the file.
            const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: TIMEOUT }), tap(page, route.at(-1))]);
            await chooser.setFiles(file);
            await page.waitForFunction((n) => Module.debug.object(n).activeInHierarchy, shows, { timeout: TIMEOUT });
          }
          await untilStill(page);
          if (wait) await page.waitForTimeout(wait);
          assert.ok(await visible(page, shows), `${shows} shows on the ${screen}`);
          // Every control a player can reach there, by the game's own list.
          const controls = await page.evaluate(() =>
            Module.debug.controls().map((name) => ({ name, shown: Module.debug.object(name)?.activeInHierarchy,
              h: Module.debug.clientRect(name)?.h })));
          assert.ok(controls.length > 0, `controls on the ${screen}`);
          for (const { name, shown, h } of controls) {
            check(shown, `${name} is listed on the ${screen} but not shown`);
            const least = ANSWERS.test(name) ? answer : control;
            check(h >= least, `${name} on the ${screen} is ${h?.toFixed(1)} CSS px tall, less than ${least}`);
            if (ANSWERS.test(name)) measured.answer = Math.min(measured.answer, h);
            else measured.control = Math.min(measured.control, h);
          }
          if (!panel) await assertEdgesFilled(page, screen);
          if (back) {
            const rect = await page.evaluate((n) => Module.debug.clientRect(n), back);
            check(rect && (await reaches(page, back)), `${back} can be pressed on the ${screen}`);
            if (rect) backTops.push({ screen, top: rect.y });
          }
          const { list, dpr } = await page.evaluate(lastPaint);
          const texts = readableTexts(list);
          assert.ok(texts.length > 0, `texts read on the ${screen}`);
          for (const t of texts) {
            check(t.px / dpr >= text, `"${t.text}" on the ${screen} is set at ${(t.px / dpr).toFixed(1)} CSS px`);
            check(t.contrast >= 4.5, `"${t.text}" on the ${screen} reads at ${t.contrast.toFixed(2)}:1`);
            measured.text = Math.min(measured.text, t.px / dpr);
            measured.contrast = Math.min(measured.contrast, t.contrast);
          }
          if (empty !== undefined && (screen === 'question' || screen === 'result')) {
            const share = emptyShare(list);
            measured.empty.push(`${screen} ${(share * 100).toFixed(1)} %`);
            check(share <= empty, `${(share * 100).toFixed(1)} % of the ${screen}'s height is empty`);
          }
        }
        console.log(`${shape}, ${SCREENS.length} screens: least control ${measured.control.toFixed(1)} CSS px, least answer ` +
          `${measured.answer.toFixed(1)} CSS px, smallest text ${measured.text.toFixed(1)} CSS px, least contrast ` +
          `${measured.contrast.toFixed(2)}:1${measured.empty.length ? `, empty: ${measured.empty.join(', ')}` : ''}`);
        for (const { screen, top } of backTops)
          check(Math.abs(top - backTops[0].top) < 0.5, `Volver is at ${top.toFixed(1)} CSS px on the ${screen}, ` +
            `at ${backTops[0].top.toFixed(1)} on the ${backTops[0].screen}`);
        assert.deepEqual(problems, [], `on a phone ${shape}`);
        // At least menu to selector, selector to grid and grid to question.
        assert.ok((await page.evaluate(() => window.fadesAsked)) >= 3, 'a change of screen fades');
        const page_ = await page.evaluate(() => {
          const canvas = document.getElementById('canvas');
          const b = canvas.getBoundingClientRect();
          return { w: b.width, h: b.height, vw: innerWidth, vh: innerHeight, pixels: [canvas.width, canvas.height],
            dpr: devicePixelRatio, body: getComputedStyle(document.body).backgroundColor };
        });
        assert.equal(page_.w, page_.vw, 'the canvas is as wide as the page');
        assert.equal(page_.h, page_.vh, 'the canvas is as tall as the page');
        // Crisp: one canvas pixel per device pixel.
        assert.equal(page_.dpr, 3);
        assert.deepEqual(page_.pixels, [page_.vw * 3, page_.vh * 3], 'one canvas pixel per device pixel');
        assert.equal(page_.body, 'rgb(11, 21, 48)', 'the page behind the canvas is the game background');
        assert.deepEqual(errors, []);
        await phone.close();
      })));
  } finally {
    await browser.close();
    await stopServer(server);
  }
});

// The canvas's outermost pixels: the left and right columns and the bottom row show the
// screen's background, and the top row the stars bar's colour. Read in the page, from the canvas
// the game paints into: four lines of pixels, not the whole canvas encoded and decoded.
async function assertEdgesFilled(page, screen) {
  const edges = await page.evaluate(() => {
    const canvas = Module.estrellasCanvas.painted();
    const context = canvas.getContext('2d');
    const line = (x, y, w, h) => Array.from(context.getImageData(x, y, w, h).data);
    const { width, height } = canvas;
    return { width, height, left: line(0, 0, 1, height), right: line(width - 1, 0, 1, height),
      top: line(0, 0, width, 1), bottom: line(0, height - 1, width, 1) };
  });
  const { width, height } = edges;
  const at = (pixels, i) => pixels.slice(i * 4, i * 4 + 3);
  const near = (a, b) => a.every((v, k) => Math.abs(v - b[k]) <= 2);
  const barRows = Math.floor(height * 0.05);  // well inside the bar (170 of the canvas's height or more)
  for (let y = 0; y < height; y += 7) {
    for (const [x, column] of [[0, edges.left], [width - 1, edges.right]]) {
      const expected = y < barRows ? BAR : y > height * 0.2 ? BACKGROUND : null;
      if (expected && !near(at(column, y), expected))
        assert.fail(`on the ${screen} the pixel at ${x},${y} is ${at(column, y)}, not the ${y < barRows ? 'bar' : 'background'}`);
    }
  }
  for (let x = 0; x < width; x += 7) {
    if (!near(at(edges.top, x), BAR)) assert.fail(`on the ${screen} the top pixel at ${x} is ${at(edges.top, x)}, not the bar`);
    const bottom = at(edges.bottom, x);
    if (!near(bottom, BACKGROUND)) assert.fail(`on the ${screen} the bottom pixel at ${x} is ${bottom}, not the background`);
  }
}
