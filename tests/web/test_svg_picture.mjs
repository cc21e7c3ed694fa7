// test_svg_picture.mjs - an SVG picture of the native test card (--svg) opened
// in headless chromium: it loads as an SVG document with its title and the
// screen's size, and the browser paints its fill patterns and colour swatches
// exactly as the PNG shot of the same moment shows them.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch({ width: 640, height: 480 }); });
after(() => browser && browser.close());

test('chromium opens the test card\'s SVG and paints its regions as the screen showed them', async () => {
  const svgs = path.join(web.workDir, 'card-svg');
  const run = web.runNative('testcard', 'card', '', ['--svg', svgs]);
  assert.equal(run.code, 0, run.err);
  const { root, painted } = await web.openSvg(browser, path.join(svgs, 'final.svg'), 'card-svg');
  assert.deepEqual(root, { name: 'svg', title: 'TESTCARD', width: '640', height: '480' });
  const shot = web.readPng(path.join(run.shots, 'final.png'));
  assert.equal(painted.width, 640);
  for (const { what, box } of web.TEST_CARD_REGIONS) assert.equal(web.differingIn(painted, shot, box), 0, what);
});
