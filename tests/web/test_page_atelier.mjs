// test_page_atelier.mjs - atelier's page runs the Logo program of its address
// (#program=, raw deflate in URL-safe base64) in the workshop: the tree draws
// what the native workshop draws headless when the same program is loaded
// with the same keys; a printed line and an error (its line marked, shown as
// text, never as HTML) reach the page; Escape stops a slow program within one
// command, leaving its drawing; recursion goes 200 calls deep within the
// Asyncify stack, and one call more is a clear error.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';
import { nativeWorkshop } from './workshop.mjs';

const examples = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'examples', 'logo');
const fragment = (text) => `#program=${zlib.deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}`;
const WELCOME = 'Tapez une commande, par exemple REPETE 4 [AV 50 TD 90], puis Entrée. F1 : l\'aide.';

let browser;
before(async () => { browser = await web.launch(); });
after(async () => { await browser?.close(); });

// Opens atelier's page with the program in its address.
async function openProgram(text, query = '?lang=fr') {
  const { page, errors } = await web.open(browser, 'atelier', query, {
    beforeLoad: `history.replaceState(null, '', location.pathname + location.search + ${JSON.stringify(fragment(text))})`,
  });
  return { page, errors };
}

const printed = (page, check, what, timeoutMs = 30000) =>
  web.waitFor(page, async () => (await web.output(page)).find(check), what, timeoutMs);
// The page loads its editor's program as the file "editeur" in the workshop, after
// the editor's Escapes: the same keys for the native workshop.
const LOAD_KEYS = '{ESC}{ESC}CHARGE "editeur{ENTER}';

test('the tree of the address draws as the native workshop draws it headless', async () => {
  const program = fs.readFileSync(path.join(examples, 'tree.logo'), 'utf8');
  const native = nativeWorkshop('workshop-tree', program, LOAD_KEYS);
  assert.equal(native.code, 0, native.err);
  const { page, errors } = await openProgram(program);
  assert.equal(await page.$eval('#program', (area) => area.value), program);
  await web.waitForRead(page, path.join(native.shots, 'final.png'), 'atelier-tree', 60000);
  assert.deepEqual(errors, []);
  await page.close();
});

test('printed lines and errors reach the page as text', async () => {
  const shown = await openProgram('ECRIS 6 * 7\n');
  await printed(shown.page, (line) => line === '42', 'the line 42');
  await shown.page.close();

  const { page } = await openProgram('AV 10\nAVANSE "<b>gras</b>\n');
  await printed(page, (line) => line === 'ligne 2 : AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?', 'the error');
  assert.deepEqual(await page.$$eval('#editor-lines .error', (marks) => marks.map((m) => m.textContent)), ['2']);
  assert.match(await page.$eval('#program', (area) => area.value), /AVANSE "<b>gras<\/b>/);
  assert.equal(await page.$('b'), null, 'the address\'s program is never read as HTML');
  await page.close();
});

test('Escape stops a slow program within one command and the drawing stays', async () => {
  const { page } = await openProgram('REPETE 100000 [ECRIS COMPTEUR LENTEUR 20 AV 1 TD 1]\n');
  const rounds = async () => (await web.output(page)).filter((line) => /^\d+$/.test(line)).length;
  await web.waitFor(page, async () => (await rounds()) >= 10, 'ten rounds', 30000);
  await page.keyboard.press('Escape');
  const before = await rounds();
  await printed(page, (line) => line === 'Arrêté (Échap).', 'the stop');
  assert.equal((await web.status(page)).state, 'running', 'the workshop goes on, the drawing shown');
  assert.ok((await rounds()) - before <= 1, `${(await rounds()) - before} rounds ran after Escape`);
  const picture = await web.canvasPicture(page);
  assert.ok(web.anyPixel(picture, { left: 8, top: 24, right: 631, bottom: 360 }, ([r, g, b]) => r + g + b > 600),
            'the arc drawn so far is on the canvas');
  await page.close();
});

test('recursion 200 calls deep fits the Asyncify stack; one more is an error', async () => {
  const deep = (n) => `POUR D :n\nSI :n = 0 [STOP]\nAV 1 TD 1\nD :n - 1\nFIN\nLENTEUR 1\nD ${n}\nECRIS "fin\n`;
  const fits = await openProgram(deep(199));
  await printed(fits.page, (line) => line === 'fin', 'the end of the recursion', 60000);
  const status = await web.status(fits.page);
  assert.deepEqual(status.errors, []);
  assert.ok(status.asyncStackPeak > 0 && status.asyncStackPeak < status.asyncStackSize,
            `${status.asyncStackPeak} bytes of ${status.asyncStackSize}`);
  console.log(`recursion 200 deep held ${status.asyncStackPeak} bytes of the ${status.asyncStackSize}-byte Asyncify stack`);
  await fits.page.close();

  const { page } = await openProgram(deep(201), '?lang=en');
  await printed(page, (line) => line.startsWith('line 4: Too many calls inside calls (more than 200)'), 'the error',
                60000);
  assert.equal((await web.status(page)).state, 'running');
  await page.close();
});
