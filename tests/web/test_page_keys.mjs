// test_page_keys.mjs - the keyboard of the page, with the keys example (it
// shows each key it reads): real key events of every kind give the program
// the same keys, and so the same screens and lines, as the key script of the
// headless host; Ctrl and the left Alt with a letter give the PC's control
// characters and extended keys; a character outside code page 437 is not
// typed; the pause hotkey and button hold the program; the address's keys
// reach it; the screen is saved as PNG; the screen is laid out at a whole scale.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const press = (name, script, reads = 1) => ({ press: name, script, reads });
const KEYS = [
  press('a'), press('Z'), press('1'), press(' '),
  // The keypad: digits with NumLock on, the cursor block with it off (as puppeteer's keypad is).
  { char: '7', code: 'Numpad7' }, press('Numpad7', '{HOME}', 2), press('Numpad3', '{PGDN}', 2),
  { char: 'é', code: 'Digit2' }, { char: 'è', code: 'Digit7' }, { char: 'à', code: 'Digit0' },
  { char: 'ç', code: 'Digit9' }, { char: 'ù', code: 'Quote' }, { char: 'É', code: 'Digit2' },
  { dead: 'BracketLeft', char: 'ê', code: 'KeyE' }, { dead: 'BracketLeft', char: 'â', code: 'KeyQ' },
  press('Enter', '{ENTER}'), press('Tab', '{TAB}'), press('Backspace', '{BS}'),
  press('ArrowUp', '{UP}', 2), press('ArrowDown', '{DOWN}', 2), press('ArrowLeft', '{LEFT}', 2),
  press('ArrowRight', '{RIGHT}', 2), press('Home', '{HOME}', 2), press('End', '{END}', 2),
  press('PageUp', '{PGUP}', 2), press('PageDown', '{PGDN}', 2), press('Insert', '{INS}', 2),
  press('Delete', '{DEL}', 2),
  ...Array.from({ length: 12 }, (_, i) => press(`F${i + 1}`, `{F${i + 1}}`, 2)),
];

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

const { output, waitForLine } = web;

test('every kind of key reaches the program as the key script of the headless host does', async () => {
  const native = web.runNative('keys', 'keys', web.script(KEYS));
  assert.equal(native.code, 0, native.err);
  const { page, errors } = await web.open(browser, 'keys');
  let read = 1;
  for (const key of KEYS) {
    await web.waitForScreen(page, web.shot(native.shots, read), `keys-read-${read}`);
    await web.typeKey(page, key);
    read += key.reads || 1;
  }
  // The script used up, the headless program ended: its last screen is final.png.
  await web.waitForScreen(page, path.join(native.shots, 'final.png'), 'keys-last');
  assert.deepEqual(await output(page), web.lines(native.out));

  // What a key script cannot say: Ctrl+A is character 1, the left Alt with X
  // the extended key of X's place (scan code 45); the euro sign is not in the
  // code page and types nothing; Escape ends the program.
  await web.typeKey(page, { press: 'a', modifiers: ['Control'] });
  await web.typeKey(page, { press: 'x', modifiers: ['Alt'] });
  await web.typeKey(page, { char: '€', code: 'KeyE' });
  await web.typeKey(page, { press: 'b' });
  await web.typeKey(page, { press: 'Escape' });
  await web.waitFor(page, async () => (await web.status(page)).state === 'ended', 'the end');
  assert.deepEqual((await output(page)).slice(web.lines(native.out).length),
    ['character 1', '0, extended key: scan code 45', "character 98 'b'", 'character 27 (Escape: the end)']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the pause hotkey and the pause button hold the program; a key typed meanwhile is read after', async () => {
  const { page, errors } = await web.open(browser, 'keys');
  await web.typeKey(page, { press: 'a' });
  await waitForLine(page, "character 97 'a'");
  await web.typeKey(page, { press: 'p', modifiers: ['Alt'] });
  assert.equal(await page.$eval('#pause', (button) => button.textContent), 'Reprendre');
  await web.typeKey(page, { press: 'q' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.ok(!(await output(page)).includes("character 113 'q'"), 'a key was read while paused');
  await page.click('#pause');
  assert.equal(await page.$eval('#pause', (button) => button.textContent), 'Pause');
  await waitForLine(page, "character 113 'q'");
  // The hotkeys never reached the program.
  assert.deepEqual(await output(page), ["character 97 'a'", "character 113 'q'"]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the keys of the address are typed as --keys types them', async () => {
  const { page, errors } = await web.open(browser, 'keys', `?keys=${encodeURIComponent('xé{F2}')}`);
  await waitForLine(page, '0, extended key: scan code 60');
  assert.deepEqual(await output(page), ["character 120 'x'", "character 130 '\u00e9'", '0, extended key: scan code 60']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the bar and Alt+S save the screen as PNG files of its exact pixels', async () => {
  const downloads = path.join(web.workDir, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  // The example prints a key's line before it draws it: the screen to save is
  // the headless host's after F5, once the program waits for the next key.
  const native = web.runNative('keys', 'keys-save', '{F5}');
  assert.equal(native.code, 0, native.err);
  const { page, errors } = await web.open(browser, 'keys');
  await web.typeKey(page, { press: 'F5' });
  await web.waitForRead(page, path.join(native.shots, 'final.png'), 'keys-save');
  const canvas = await web.canvasPicture(page);
  await page.click('#save');
  await web.typeKey(page, { press: 's', modifiers: ['Alt'] });
  for (const name of ['keys-0001.png', 'keys-0002.png']) {
    const file = path.join(downloads, name);
    await web.waitFor(page, () => fs.existsSync(file) && fs.statSync(file).size > 0, name);
    assert.equal(web.difference(web.readPng(file), canvas), null, name);
  }
  assert.deepEqual(await output(page), ['0, extended key: scan code 63'], 'the hotkey reached the program');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the full screen button, Alt+Enter and --fullscreen show the screen alone in full screen', async () => {
  const { page, errors } = await web.open(browser, 'keys');
  const seen = () => page.evaluate(() => ({
    full: document.fullscreenElement ? document.fullscreenElement.id : null,
    bar: document.getElementById('bar').offsetHeight,
  }));
  await page.click('#fullscreen');
  await web.waitFor(page, async () => (await seen()).full === 'stage', 'full screen');
  assert.deepEqual(await seen(), { full: 'stage', bar: 0 });
  await web.typeKey(page, { press: 'Enter', modifiers: ['Alt'] });
  await web.waitFor(page, async () => (await seen()).full === null, 'the end of full screen');
  assert.ok((await seen()).bar > 0);
  await web.typeKey(page, { press: 'Enter', modifiers: ['Alt'] });
  await web.waitFor(page, async () => (await seen()).full === 'stage', 'full screen again');
  // Tab stays in the page: it reaches the program, the focus does not move.
  await web.typeKey(page, { press: 'Tab' });
  await waitForLine(page, 'character 9');
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  assert.deepEqual(await output(page), ['character 9'], 'the hotkeys reached the program');
  assert.deepEqual(errors, []);
  await page.close();

  // --fullscreen: browsers allow it only at a gesture, so at the first key.
  const opened = await web.open(browser, 'keys', '?fullscreen');
  assert.equal(await opened.page.evaluate(() => document.fullscreenElement), null);
  await web.typeKey(opened.page, { press: 'z' });
  await web.waitFor(opened.page, () => opened.page.evaluate(() => document.fullscreenElement !== null), 'full screen');
  await waitForLine(opened.page, "character 122 'z'");
  assert.deepEqual(opened.errors, []);
  await opened.page.close();
});

test('the screen takes the largest whole number of device pixels that fits, centred and never smoothed', async () => {
  const { page, errors } = await web.open(browser, 'keys');
  const layout = () => page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return { width: box.width, height: box.height, left: box.left, rendering: getComputedStyle(canvas).imageRendering,
             bar: document.getElementById('bar').getBoundingClientRect().top - box.bottom };
  });
  // [viewport, device pixel ratio, CSS width of the 640-pixel screen]
  for (const [width, height, ratio, expected] of [[1400, 1040, 1, 1280], [1400, 1040, 1.5, 1280], [700, 560, 1, 640],
    [1000, 1000, 2, 960], [2000, 1560, 1, 1920]]) {
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await web.waitFor(page, async () => (await layout()).width === expected, `${expected} pixels at ${width}x${height}`)
      .catch(async () => assert.fail(`at ${width}x${height}, ratio ${ratio}: ${JSON.stringify(await layout())}`));
    const seen = await layout();
    assert.equal(seen.height, expected * 3 / 4);
    assert.equal(seen.left, (width - expected) / 2, 'centred');
    assert.equal(seen.rendering, 'pixelated');
    assert.ok(seen.bar >= 0, 'the bar lies under the screen');
  }
  assert.deepEqual(errors, []);
  await page.close();
});
