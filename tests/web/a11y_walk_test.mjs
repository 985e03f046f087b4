// The web build played as a screen reader plays it: every control of the accessible copy
// activated by its default action alone (a click dispatched on the element, which is what a
// screen reader or a phone's reader does), never a key or a touch. After every change of screen
// the page's focus must be on the control the keyboard would be on: the player never has to look
// for their place again. The walk: a hint, a wrong answer, the minigame, twenty right answers
// and their achievement, Normal, Logros, Guardar partida and Borrar partida. Run by
// tests/web/run.sh.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  PHONE, TIMEOUT, browserArgs, chromium, chromiumPath, dist, firstFrame, freePort, questions, startServer, stopServer,
  watchErrors,
} from './harness.mjs';

const answerName = (n, right) => {
  const q = questions[n - 1];
  const k = right ? q.correcta : q.correcta === 0 ? 1 : 0;
  return `${'ABCD'[k]}: ${q.opciones[k]}`;
};

const focusedText = (page) =>
  page.evaluate(() => (document.activeElement === document.body ? '(la página)' : document.activeElement.textContent));

// Activates the copy's button of that name by a click on it and waits for the focus to settle
// on the expected control (the copy is rebuilt a few times a second).
async function activate(page, name, expectFocus) {
  await page.getByRole('button', { name, exact: true }).dispatchEvent('click', null, { timeout: TIMEOUT });
  let now = '';
  for (let i = 0; i < 60; i++) {
    now = await focusedText(page);
    if (now === expectFocus) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`after "${name}" the focus is on "${now}", not on "${expectFocus}"`);
}

let server;
let browser;

test('played by clicks on the accessible copy alone, the focus follows every screen', async () => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `no web build in ${dist}`);
  server = await startServer(await freePort());
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(server.url);
    await firstFrame(page);
    await page.locator('#pantalla button').first().waitFor({ timeout: TIMEOUT });

    await activate(page, 'Jugar', 'Principiante, Preguntas 1 a 25, 0/25, Abierta');
    await activate(page, 'Principiante, Preguntas 1 a 25, 0/25, Abierta', 'Pregunta 1, sin responder');
    await activate(page, 'Pregunta 1, sin responder', `A: ${questions[0].opciones[0]}`);
    // The hint: asked, revealed a second later, put away; the focus comes back to Pista.
    await activate(page, 'Pista', 'Ver la respuesta');
    await activate(page, 'Ver la respuesta', 'Entendido');
    await activate(page, 'Entendido', 'Pista');
    // A wrong answer, then the grid.
    await activate(page, answerName(1, false), 'Siguiente ›');
    await activate(page, '‹ Volver', 'Pregunta 1, incorrecta, bloqueada');
    // Twenty right answers open Normal; the achievement comes over the last result.
    for (let n = 2; n <= 21; n++) {
      await activate(page, `Pregunta ${n}, sin responder`, `A: ${questions[n - 1].opciones[0]}`);
      if (n === 21) break;
      await activate(page, answerName(n, true), 'Siguiente ›');
      await activate(page, '‹ Volver', `Pregunta ${n}, correcta`);
    }
    await activate(page, answerName(21, true), '¡Genial!');
    await activate(page, '¡Genial!', 'Siguiente ›');
    // The minigame: fifty presses on the grub keep the focus on it, then its end takes it.
    await activate(page, 'Recuperar', 'Gusano: tócalo');
    for (let i = 1; i < 50; i++) {
      await page.getByRole('button', { name: /^Gusano/ }).dispatchEvent('click');
      assert.match(await focusedText(page), /^Gusano/, `press ${i} keeps the focus on the grub`);
    }
    await activate(page, (await page.getByRole('button', { name: /^Gusano/ }).textContent()), 'Recuperar estrellas');
    await activate(page, 'Recuperar estrellas', 'Recuperar');
    await activate(page, '‹ Volver', 'Pregunta 21, correcta');
    await activate(page, '‹ Volver', 'Principiante, Preguntas 1 a 25, 20/25, Abierta');
    await activate(page, 'Normal, Preguntas 26 a 50, 0/25, Abierta', 'Pregunta 26, sin responder');
    await activate(page, 'Pregunta 26, sin responder', `A: ${questions[25].opciones[0]}`);
    await activate(page, '‹ Volver', 'Pregunta 26, sin responder');
    await activate(page, '‹ Volver', 'Normal, Preguntas 26 a 50, 0/25, Abierta');
    await activate(page, '‹ Volver', 'Jugar');
    await activate(page, 'Logros', '‹ Volver');
    await activate(page, '‹ Volver', 'Logros');
    await activate(page, 'Guardar partida', 'Guardar partida');
    await activate(page, 'Borrar partida', 'Cancelar');
    await activate(page, 'Cancelar', 'Borrar partida');
    await activate(page, 'Borrar partida', 'Cancelar');
    await activate(page, 'Sí, borrar', 'Jugar');
    await page.getByText('0 estrellas ganadas, 0 perdidas').waitFor({ timeout: TIMEOUT });
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
