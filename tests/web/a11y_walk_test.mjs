// The web build played as a screen reader plays it: every control of the accessible copy
// activated by its default action alone (a click dispatched on the element, which is what a
// screen reader or a phone's reader does), never a key or a touch. After every change of screen
// the page's focus must be on the control the keyboard would be on: the player never has to look
// for their place again. The walk: a hint, a wrong answer, twenty right answers and their
// achievement, the minigame, the rest of the tier and its achievement, Normal, Logros, Guardar
// partida and Borrar partida; on the way the copy and the live region must say what a sighted
// player sees (the locked tiers, the option chosen, the revealed answer, the count left, the
// achievements earned, the save and the erase), each announcement once. Run by tests/web/run.sh.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  PHONE_1X, TIMEOUT, browserArgs, chromium, chromiumPath, dist, firstFrame, freePort, questions, startServer, stopServer,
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

const copy = (page) => page.locator('#pantalla').ariaSnapshot();

// Everything the live region said, in order (an init script records it as it is added).
function recordAnnouncements() {
  window.estrellasSaid = [];
  new MutationObserver((changes) => {
    for (const change of changes)
      for (const node of change.addedNodes)
        if (node.nodeName === 'P' && node.parentNode && node.parentNode.id === 'anuncios')
          window.estrellasSaid.push(node.textContent);
  }).observe(document, { childList: true, subtree: true });
}
async function waitSaid(page, text) {
  for (let i = 0; i < 60; i++) {
    if ((await page.evaluate(() => window.estrellasSaid)).some((t) => t.includes(text))) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`never announced: ${text}\n${(await page.evaluate(() => window.estrellasSaid)).join('\n')}`);
}

let server;
let browser;

test('played by clicks on the accessible copy alone, the focus follows every screen', async () => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `no web build in ${dist}`);
  server = await startServer(await freePort());
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
  try {
    const context = await browser.newContext(PHONE_1X);
    const page = await context.newPage();
    await page.addInitScript(recordAnnouncements);
    const errors = watchErrors(page);
    await page.goto(server.url);
    await firstFrame(page);
    await page.locator('#pantalla button').first().waitFor({ timeout: TIMEOUT });

    await activate(page, 'Jugar', 'Principiante, Preguntas 1 a 25, 0/25, Abierta');
    assert.match(await copy(page), /button "Normal, Preguntas 26 a 50, 0\/25, bloqueada, faltan 20 estrellas"/);
    await activate(page, 'Principiante, Preguntas 1 a 25, 0/25, Abierta', 'Pregunta 1, sin responder');
    await activate(page, 'Pregunta 1, sin responder', `A: ${questions[0].opciones[0]}`);
    // The hint: asked, revealed a second later, put away; the focus comes back to Pista.
    await activate(page, 'Pista', 'Ver la respuesta');
    await activate(page, 'Ver la respuesta', 'Entendido');
    await waitSaid(page, `La respuesta correcta es: ${questions[0].opciones[questions[0].correcta]}`);
    assert.match(await copy(page), new RegExp(`La respuesta correcta es:[\\s\\S]*${questions[0].opciones[questions[0].correcta]}`));
    await activate(page, 'Entendido', 'Pista');
    // A wrong answer, then the grid.
    await activate(page, answerName(1, false), 'Siguiente ›');
    await waitSaid(page, `Tu respuesta: ${answerName(1, false)}.`);
    const result = await copy(page);
    assert.ok(result.includes(questions[0].pregunta), `the question stays in the copy:\n${result}`);
    assert.ok(result.includes(`${answerName(1, false)}, tu respuesta, incorrecta`), result);
    assert.ok(result.includes(`${answerName(1, true)}, la correcta`), result);
    await activate(page, '‹ Volver', 'Pregunta 1, incorrecta, bloqueada');
    // Twenty right answers open Normal; the achievement comes over the last result.
    for (let n = 2; n <= 21; n++) {
      await activate(page, `Pregunta ${n}, sin responder`, `A: ${questions[n - 1].opciones[0]}`);
      if (n === 21) break;
      await activate(page, answerName(n, true), 'Siguiente ›');
      await activate(page, '‹ Volver', `Pregunta ${n}, correcta`);
    }
    await activate(page, answerName(21, true), 'Entendido');
    await activate(page, 'Entendido', 'Siguiente ›');
    // The minigame: fifty presses on the grub keep the focus on it, then its end takes it.
    // The minigame: fifty presses on the grub, the same element all along, its count said every
    // ten; its end takes the focus.
    const grub = (left) => `Gusano: tócalo, ${left === 1 ? 'falta' : 'faltan'} ${left}`;
    await activate(page, 'Recuperar, 1 estrella', grub(50));  // it says the one star it can win back
    await page.evaluate(() => (document.activeElement.estrellasMarked = true));
    for (let left = 49; left >= 1; left--) {
      await activate(page, grub(left + 1), grub(left));
      if (left % 10 === 0) await waitSaid(page, `Quedan ${left} toques.`);
    }
    assert.equal(await page.evaluate(() => document.activeElement.estrellasMarked), true, 'the grub is one element');
    await activate(page, grub(1), 'Recuperar estrellas');
    await waitSaid(page, '¡Listo! Pulsa Recuperar estrellas.');
    await activate(page, 'Recuperar estrellas', 'Recuperar');
    await activate(page, '‹ Volver', 'Pregunta 21, correcta');
    // The result under the minigame was said once, when it was answered.
    const explanation = questions[20].explicacion;
    assert.equal((await page.evaluate(() => window.estrellasSaid)).filter((t) => t.includes(explanation)).length, 1);
    // The rest of the tier, right: Principiante completed.
    for (const n of [1, 22, 23, 24, 25]) {
      await activate(page, `Pregunta ${n}, sin responder`, `A: ${questions[n - 1].opciones[0]}`);
      if (n === 25) break;
      await activate(page, answerName(n, true), 'Siguiente ›');
      await activate(page, '‹ Volver', `Pregunta ${n}, correcta`);
    }
    await activate(page, answerName(25, true), 'Entendido');
    await waitSaid(page, 'Principiante completado');
    await activate(page, 'Entendido', 'Siguiente nivel ›');  // Normal is open: on to it
    await activate(page, '‹ Volver', 'Pregunta 25, correcta');
    await activate(page, '‹ Volver', 'Principiante, Preguntas 1 a 25, 25/25, Abierta');
    await activate(page, 'Normal, Preguntas 26 a 50, 0/25, Abierta', 'Pregunta 26, sin responder');
    await activate(page, 'Pregunta 26, sin responder', `A: ${questions[25].opciones[0]}`);
    await activate(page, '‹ Volver', 'Pregunta 26, sin responder');
    await activate(page, '‹ Volver', 'Normal, Preguntas 26 a 50, 0/25, Abierta');
    await activate(page, '‹ Volver', 'Jugar');
    await activate(page, 'Logros', '‹ Volver');
    const achievements = await copy(page);
    for (const line of ['Principiante completado: conseguido', 'Normal desbloqueado: conseguido',
      'Normal completado: pendiente', 'Fanático desbloqueado: pendiente'])
      assert.ok(achievements.includes(`paragraph: "${line}"`), `Logros says ${line}:\n${achievements}`);
    await activate(page, '‹ Volver', 'Logros');
    await activate(page, 'Guardar partida', 'Guardar partida');
    await waitSaid(page, 'Partida guardada');
    await activate(page, 'Borrar partida', 'Cancelar');
    await activate(page, 'Cancelar', 'Borrar partida');
    await activate(page, 'Borrar partida', 'Cancelar');
    await activate(page, 'Sí, borrar', 'Jugar');
    await waitSaid(page, 'Partida borrada');
    await page.getByText('0 estrellas ganadas, 0 perdidas').waitFor({ timeout: TIMEOUT });
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    await stopServer(server);
  }
});
