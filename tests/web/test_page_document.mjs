// test_page_document.mjs - the page as a document: its title is the program's
// from the first byte; without JavaScript it says it needs it, without
// WebAssembly it says so instead of failing; its icon is the window's, the
// turtle; the canvas has a label that names the program.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

const { PNG } = await import('pngjs');
const isYellow = ([r, g, b]) => r === 255 && g === 255 && b === 85;
const isLightBlue = ([r, g, b]) => r === 85 && g === 85 && b === 255;

describe('the page as a document', { concurrency: true }, () => {
  it('the title is the program\'s in the file itself, before any script', () => {
    for (const [name, title] of [['tortdemo', 'TORTDEMO'], ['keys', 'KEYS']]) {
      const text = fs.readFileSync(path.join(web.webDir, `${name}.html`), 'utf8');
      const found = /<title>([^<]*)<\/title>/.exec(text);
      assert.ok(found, `no title in ${name}.html`);
      assert.equal(found[1], title);
      assert.ok(found.index < text.indexOf('<script'), `the title of ${name}.html comes after a script`);
    }
  });

  it('without JavaScript the page says that the program needs it', async () => {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(`file://${path.join(web.webDir, 'tortdemo.html')}`);
    assert.match(await page.evaluate(() => document.body.innerText), /TORTDEMO a besoin de JavaScript/);
    await page.close();
  });

  it('without WebAssembly the page says so, and offers no new start', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo', '', { beforeLoad: () => { delete window.WebAssembly; } });
    await web.waitForState(page, 'ended');
    const shown = await page.evaluate(() => ({
      end: !document.getElementById('end').hidden,
      text: document.getElementById('end-text').textContent,
      again: document.getElementById('again').hidden,
    }));
    assert.equal(shown.end, true);
    assert.match(shown.text, /^Ce navigateur ne sait pas exécuter WebAssembly : TORTDEMO ne peut pas y tourner/);
    assert.equal(shown.again, true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('the icon is the turtle of the window\'s icon; the canvas is labelled with the program\'s name', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo');
    const icon = await web.waitFor(page, () => page.$eval('link[rel="icon"]', (link) => link.href)
      .then((href) => (href.startsWith('data:image/png;base64,') ? href : null)), 'the icon');
    const picture = PNG.sync.read(Buffer.from(icon.slice(icon.indexOf(',') + 1), 'base64'));
    assert.deepEqual([picture.width, picture.height], [32, 32]);
    // A light blue triangle outlined in yellow, on a transparent ground.
    const whole = { left: 0, top: 0, right: 31, bottom: 31 };
    const pixels = Array.from({ length: 32 * 32 }, (_, i) => [...picture.data.subarray(i * 4, i * 4 + 4)]);
    assert.ok(pixels[0][3] === 0 && pixels[32 * 32 - 1][3] === 0, 'the corners are not transparent');
    assert.ok(web.anyPixel(picture, whole, isYellow) && web.anyPixel(picture, whole, isLightBlue), 'no turtle');
    assert.ok(web.anyPixel(picture, { left: 16, top: 16, right: 16, bottom: 16 }, isLightBlue), 'the turtle is not filled');

    const label = await page.$eval('#screen', (canvas) => [canvas.getAttribute('role'), canvas.getAttribute('aria-label')]);
    assert.deepEqual(label, ['img', "L'écran de TORTDEMO"]);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
