// test_page_atelier.mjs - atelier's page runs the Logo program of its address
// (#program=, raw deflate in URL-safe base64): the tree draws what the native
// program draws headless; a printed line and an error (with its line and
// column, shown as text, never as HTML) reach the page; Escape stops a slow
// program within one command, leaving its drawing; recursion goes 200 calls
// deep within the Asyncify stack, and one call more is a clear error.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const examples = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'examples', 'logo');
const fragment = (text) => `#program=${zlib.deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}`;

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

const waitsForKey = (page, what, timeoutMs) =>
  web.waitFor(page, async () => { const s = await web.status(page); return s.waitsForEvent || s.state === 'ended'; },
              what, timeoutMs);

test('the tree of the address draws as the native program draws it headless', async () => {
  const file = path.join(examples, 'tree.logo');
  const native = web.runNative('atelier', 'tree', 'x', [file]);
  assert.equal(native.code, 0, native.err);
  const { page, errors } = await openProgram(fs.readFileSync(file, 'utf8'));
  await web.waitForRead(page, web.shot(native.shots, 1), 'atelier-tree');
  assert.deepEqual(errors, []);
  await page.close();
});

test('printed lines and errors reach the page as text', async () => {
  const printed = await openProgram('ECRIS 6 * 7\n');
  await waitsForKey(printed.page, 'the end of ECRIS', 20000);
  assert.deepEqual((await web.status(printed.page)).output, ['42']);
  await printed.page.close();

  const { page } = await openProgram('AV 10\nAVANSE "<b>gras</b>\n');
  await waitsForKey(page, 'the error', 20000);
  const { errors } = await web.status(page);
  assert.equal(errors[0], '(entrée):2:1: AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?');
  await page.keyboard.press('x');
  await web.waitFor(page, async () => (await web.status(page)).state === 'ended', 'the end');
  assert.equal((await web.status(page)).exitCode, 1);
  const detail = await page.evaluate(() => ({ text: document.getElementById('end-detail').textContent,
                                              bold: document.querySelector('#end-detail b') !== null }));
  assert.match(detail.text, /AVANSE "<b>gras<\/b>/);
  assert.equal(detail.bold, false, 'the address\'s program is never read as HTML');
  await page.close();
});

test('Escape stops a slow program within one command and the drawing stays', async () => {
  const { page } = await openProgram('REPETE 100000 [ECRIS COMPTEUR LENTEUR 20 AV 1 TD 1]\n');
  await web.waitFor(page, async () => (await web.status(page)).output.length >= 10, 'ten rounds', 20000);
  await page.keyboard.press('Escape');
  const rounds = (await web.status(page)).output.length;
  await web.waitFor(page, async () => (await web.status(page)).errors.includes('Programme arrêté (Échap).'),
                    'the stop', 20000);
  const { output, state } = await web.status(page);
  assert.equal(state, 'running', 'it waits for a key, the drawing shown');
  assert.ok(output.length - rounds <= 1, `${output.length - rounds} rounds ran after Escape`);
  const picture = await web.canvasPicture(page);
  assert.ok(web.anyPixel(picture, { left: 310, top: 200, right: 360, bottom: 245 }, ([r, g, b]) => r + g + b > 600),
            'the arc drawn so far is on the canvas');
  await page.close();
});

test('recursion 200 calls deep fits the Asyncify stack; one more is an error', async () => {
  const deep = (n) => `POUR D :n\nSI :n = 0 [STOP]\nAV 1 TD 1\nD :n - 1\nFIN\nLENTEUR 1\nD ${n}\n`;
  const fits = await openProgram(deep(199));
  await waitsForKey(fits.page, 'the end of the recursion', 60000);
  const status = await web.status(fits.page);
  assert.deepEqual(status.errors, []);
  assert.ok(status.asyncStackPeak > 0 && status.asyncStackPeak < status.asyncStackSize,
            `${status.asyncStackPeak} bytes of ${status.asyncStackSize}`);
  console.log(`recursion 200 deep held ${status.asyncStackPeak} bytes of the ${status.asyncStackSize}-byte Asyncify stack`);
  await fits.page.close();

  const { page } = await openProgram(deep(201), '?lang=en');
  await waitsForKey(page, 'the error', 60000);
  assert.equal((await web.status(page)).errors[0],
               '(stdin):4:1: Too many calls inside calls (more than 200): does the recursion never stop?');
  await page.close();
});
