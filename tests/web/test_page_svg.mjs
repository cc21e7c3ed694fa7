// test_page_svg.mjs - the pages' "Image SVG" button and Alt+V: the program
// writes the SVG picture of its screen from the drawing it recorded, and the
// browser downloads it, named as the PNG is but with .svg. The file is
// well-formed (xmllint), carries the program's title and the screen's size,
// and chromium paints it as the PNG saved at the same moment shows the screen:
// the test card's fill patterns and colours pixel for pixel, and the
// workshop's frame and turtle within one pixel (chromium smooths the
// test card's slanted strokes, whose colours then lie between two of the
// palette's; the native tests check those strokes, rendered by rsvg-convert).
// The demo's pages and the workshop's page alike.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

// Makes the browser download into a fresh folder, which it returns.
async function downloadsInto(name) {
  const folder = path.join(web.workDir, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return folder;
}

// Waits until the browser has downloaded the file whole (it writes NAME.crdownload first).
async function downloaded(page, folder, name) {
  const file = path.join(folder, name);
  await web.waitFor(page, () => fs.existsSync(file) && fs.statSync(file).size > 0, `the download ${name}`, 10000);
  return file;
}

const PAGES = [
  // A program of the demo's build: the test card draws every primitive, pattern and font, then waits for a key.
  { page: 'testcard', title: 'TESTCARD', regions: web.TEST_CARD_REGIONS, strokes: false, query: '', printed: [] },
  // The workshop's page opens its frame and command line, says how to begin, then waits for a key.
  { page: 'atelier', title: 'ATELIER', regions: [], strokes: true, query: '?lang=en',
    printed: ['Type a command, for example REPEAT 4 [FD 50 RT 90], then Enter. F1: help.'] },
];

for (const { page: name, title, regions, strokes, query, printed } of PAGES) {
  test(`${name}: the Image SVG button and Alt+V download the screen as an SVG that paints as its PNG`, async () => {
    const folder = await downloadsInto(`${name}-svg-downloads`);
    const { page, errors } = await web.open(browser, name, query);
    await web.waitFor(page, async () => (await web.status(page)).waitsForEvent, `the key read of ${name}`);
    await page.click('#save');
    await page.click('#save-svg');
    await web.typeKey(page, { press: 'v', modifiers: ['Alt'] });
    const png = web.readPng(await downloaded(page, folder, `${name}-0001.png`));

    for (const svgName of [`${name}-0001.svg`, `${name}-0002.svg`]) {
      const file = await downloaded(page, folder, svgName);
      const lint = spawnSync('xmllint', ['--noout', file], { encoding: 'utf8' });
      assert.equal(lint.status, 0, `xmllint: ${lint.stderr}`);
      const { root, painted } = await web.openSvg(browser, file, `${name}-svg-painted`);
      assert.deepEqual(root, { name: 'svg', title, width: '640', height: '480' }, svgName);
      for (const { what, box } of regions) assert.equal(web.differingIn(painted, png, box), 0, `${svgName}: ${what}`);
      if (strokes) assert.deepEqual(web.beyondOnePixel(painted, png).slice(0, 5), [], `${svgName}: pixels off by more than one`);
    }
    const { state, output } = await web.status(page);
    assert.equal(state, 'running', 'Alt+V and the button reach no key read of the program');
    assert.deepEqual(output, [...printed, `saved ${name}-0001.svg`, `saved ${name}-0002.svg`]);
    assert.deepEqual(errors, []);
    await page.close();
  });
}
