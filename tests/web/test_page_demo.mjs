// test_page_demo.mjs - TORTDEMO in the page as a user meets it: it opens from
// the disk with no console error; at every key read of the chapters, the
// canvas is exactly the headless host's shot for the same key script (plain,
// accented, dead-key and extended keys typed as real key events); Escape at a
// prompt ends it, the page says so, and "Recommencer" starts it again from the
// title screen; a bad option in the address shows the command line's usage
// error on the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

const OPTIONS = '?speed=max&seed=7';
// One key per prompt through the chapters, Escape at the last one. An extended
// key answers two reads: the zero, then its scan code, which the next prompt
// takes at once (before the robot's walk, it ends the walk after one pass, as
// a key typed ahead would).
const KEYS = [
  { press: 'a' },
  { char: 'é', code: 'Digit2' },
  { press: 'F1', script: '{F1}', reads: 2 },
  { dead: 'BracketLeft', char: 'ê', code: 'KeyE' },
  { press: 'x' },
  { char: 'ç', code: 'Digit9' },
  { press: 'Tab', script: '{TAB}' },
  { press: 'Backspace', script: '{BS}' },
  { press: 'ArrowRight', script: '{RIGHT}', reads: 2 },
  { press: ' ' },
  { char: 'à', code: 'Digit0' },
  { press: 'Enter', script: '{ENTER}' },
  { press: 'z' },
  { press: 'Escape', script: '{ESC}' },
];
const READS = KEYS.reduce((sum, key) => sum + (key.reads || 1), 0);

let browser;
let native;
before(async () => {
  native = web.runNative('tortdemo', 'demo', web.script(KEYS), ['--seed', '7']);
  assert.equal(native.code, 0, native.err);
  // Escape at the last read: no read after it.
  assert.ok(fs.existsSync(web.shot(native.shots, READS)) && !fs.existsSync(web.shot(native.shots, READS + 1)));
  browser = await web.launch();
});
after(() => browser && browser.close());

// Holds the page's fast hotkey (left Alt with F: time runs 8 times faster)
// while the program draws, and lets it go before a key is typed.
const fast = {
  on: async (page) => { await page.keyboard.down('Alt'); await page.keyboard.down('f'); },
  off: async (page) => { await page.keyboard.up('f'); await page.keyboard.up('Alt'); },
};

// The tests open pages of their own, side by side.
describe('TORTDEMO in the page', { concurrency: true }, () => {
  it('the chapters answer real keys with the screens of the headless host, Escape ends, Recommencer starts again', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo', OPTIONS);
    let read = 1;
    await fast.on(page);
    for (const key of KEYS) {
      await web.waitForScreen(page, web.shot(native.shots, read), `demo-read-${read}`);
      await fast.off(page);
      await web.typeKey(page, key);
      read += key.reads || 1;
      if (read <= READS) await fast.on(page);
    }

    // Escape at the last prompt: the program ends and the page says so.
    await web.waitFor(page, async () => (await web.status(page)).state === 'ended', 'the end');
    const end = await page.evaluate(() => ({
      shown: !document.getElementById('end').hidden,
      text: document.getElementById('end-text').textContent,
      again: document.getElementById('again').textContent,
    }));
    assert.deepEqual(end, { shown: true, text: 'TORTDEMO est terminé. Au revoir !', again: 'Recommencer' });
    assert.equal((await web.status(page)).exitCode, 0);

    // Start again: the title screen's first prompt, as at the first opening.
    await page.click('#again');
    assert.equal(await page.evaluate(() => document.getElementById('end').hidden), true);
    await fast.on(page);
    await web.waitForScreen(page, web.shot(native.shots, 1), 'demo-again-read-1');
    await fast.off(page);
    const again = await web.status(page);
    assert.equal(again.runs, 2);
    assert.deepEqual(again.output, web.lines(native.out));
    assert.deepEqual(errors, []);
  });

  it('the page opens with no console error and shows the first prompt as the headless host does', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo', OPTIONS);
    await fast.on(page);
    await web.waitForScreen(page, web.shot(native.shots, 1), 'demo-first-prompt');
    await fast.off(page);
    const seen = await web.status(page);
    assert.equal(seen.state, 'running');
    assert.deepEqual(seen.output, web.lines(native.out), 'the banner on the console');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('the page works as well from a static web server', async () => {
    const server = http.createServer((request, response) => {
      const file = path.join(web.webDir, path.basename(new URL(request.url, 'http://localhost').pathname));
      if (!file.endsWith('.html') || !fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(`http://127.0.0.1:${server.address().port}/tortdemo.html${OPTIONS}`);
      await fast.on(page);
      await web.waitForScreen(page, web.shot(native.shots, 1), 'demo-served-first-prompt');
      await fast.off(page);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      server.close();
    }
  });

  it('a bad option in the address shows the usage error of the command line', async () => {
    const expected = web.runNativeWith('tortdemo', ['--speed', 'warp']);
    assert.equal(expected.code, 2);
    const { page, errors } = await web.open(browser, 'tortdemo', '?speed=warp');
    await web.waitFor(page, async () => (await web.status(page)).state === 'ended', 'the usage error');
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      detail: document.getElementById('end-detail').textContent,
      hidden: document.getElementById('end-detail').hidden,
    }));
    assert.equal(shown.hidden, false);
    assert.match(shown.text, /option/);
    assert.equal(shown.detail.trim(), expected.err.trim());
    assert.equal((await web.status(page)).exitCode, 2);
    // Starting again drops the options that stopped it.
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    assert.equal(new URL(page.url()).search, '');
    assert.equal((await web.status(page)).state, 'running');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
