// test_svg_picture.mjs - an SVG picture of the native test card (--svg) opened
// in headless chromium: it loads as an SVG document with its title and the
// screen's size, and the browser paints its fill patterns and colour swatches
// exactly as the PNG shot of the same moment shows them.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch({ width: 640, height: 480 }); });
after(() => browser && browser.close());

// The pixels of the box (corners included) in which the two pictures differ.
function differing(actual, expected, [left, top, right, bottom]) {
  let count = 0;
  for (let y = top; y <= bottom; ++y) {
    for (let x = left; x <= right; ++x) {
      const i = 4 * (y * expected.width + x);
      if ([0, 1, 2].some((c) => actual.data[i + c] !== expected.data[i + c])) ++count;
    }
  }
  return count;
}

test('chromium opens the test card\'s SVG and paints its regions as the screen showed them', async () => {
  const svgs = path.join(web.workDir, 'card-svg');
  const run = web.runNative('testcard', 'card', '', ['--svg', svgs]);
  assert.equal(run.code, 0, run.err);
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.join(svgs, 'final.svg')).href);
  const root = await page.evaluate(() => ({
    name: document.documentElement.localName,
    title: document.querySelector('title').textContent,
    width: document.documentElement.getAttribute('width'),
    height: document.documentElement.getAttribute('height'),
  }));
  assert.deepEqual(root, { name: 'svg', title: 'TESTCARD', width: '640', height: '480' });

  const screenshot = path.join(web.workDir, 'card-svg.png');
  await page.screenshot({ path: screenshot });
  const painted = web.readPng(screenshot);
  const shot = web.readPng(path.join(run.shots, 'final.png'));
  assert.equal(painted.width, 640);
  // Inside their white frames: the twelve fill patterns with the user's one,
  // and the sixteen colours.
  for (let p = 0; p <= 12; ++p) {
    assert.equal(differing(painted, shot, [5 + p * 49, 27, 47 + p * 49, 61]), 0, `fill pattern ${p}`);
  }
  for (let c = 0; c < 16; ++c) {
    assert.equal(differing(painted, shot, [5 + c * 39, 439, 39 + c * 39, 469]), 0, `colour ${c}`);
  }
});
