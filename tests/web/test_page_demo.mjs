// test_page_demo.mjs - TORTDEMO in the page as a user meets it: it opens from
// the disk with no console error; through all nine chapters, at every key read
// where the program waits, the canvas is exactly the headless host's shot for
// the same key script (plain, accented, dead-key and extended keys typed as
// real key events, and keys typed while an animation runs); the farewell ends
// on a key it leaves unread and the page says so; "Recommencer" starts the
// program again; ?chapter=N starts at chapter N as --chapter N does, and Escape
// deep in the recursion of the step-by-step chapter ends the program; a bad
// option in the address shows the command line's usage error on the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

// The demo at its own pace (with the fast hotkey held): drawing is paced, so
// the program also waits deep inside the recursions of chapters 7 and 8, where
// the Asyncify stack holds every call that is waiting.
const OPTIONS = '?seed=7';
const QUICK = '?speed=max&seed=7';

// The colours and places that show an animation at work (640 x 480).
const isYellow = ([r, g, b]) => r === 255 && g === 255 && b === 85;
const isRed = ([r, g, b]) => r === 170 && g === 0 && b === 0;
const isLit = ([r, g, b]) => r + g + b > 0;
// The wave's key hint (top right) and, between it and the Programming pane, its ellipses.
const WAVE_HINT = { left: 500, top: 26, right: 620, bottom: 58 };
const WAVE_FIELD = { left: 2, top: 70, right: 637, bottom: 390 };
// The spirals' key hint (left of the title bar) and the drawing area of their circles.
const SPIRALS_HINT = { left: 5, top: 4, right: 164, bottom: 11 };
const DRAWING_AREA = { left: 2, top: 20, right: 637, bottom: 477 };
// Each has cleared the screen, written its hint and drawn a figure: it has
// emptied the keyboard before that figure, so a key typed now stops it.
const WAVE_RUNS = (picture) => web.anyPixel(picture, WAVE_HINT, isRed) && web.anyPixel(picture, WAVE_FIELD, isLit);
const SPIRALS_RUN = (picture) =>
  web.anyPixel(picture, SPIRALS_HINT, isYellow) && web.anyPixel(picture, DRAWING_AREA, isLit);

const plain = (count) => Array.from({ length: count }, () => ({ press: 'a' }));
// One key per read through the nine chapters: 53 keys, O at the question, 52
// for the step-by-step chapter, then one for the farewell. An extended key
// answers two reads (the zero, then its scan code, which the next read takes
// at once, as a key typed ahead): before the robot's walk and the wave, it
// stops each after its first pass or figure, as the headless host's key does.
// `whenShown` keys are typed while something runs, once the canvas shows it;
// the headless host presses them at its first look at the keyboard.
const WHOLE_DEMO = [
  { press: 'a' },                                         // 1: the title screen
  { char: 'é', code: 'Digit2' },                          // 2-11: the turtle and its commands
  { press: 'F1', script: '{F1}', reads: 2 },
  { dead: 'BracketLeft', char: 'ê', code: 'KeyE' },
  { press: 'x' },
  { char: 'ç', code: 'Digit9' },
  { press: 'Tab', script: '{TAB}' },
  { press: 'Backspace', script: '{BS}' },
  { press: 'ArrowRight', script: '{RIGHT}', reads: 2 },   // its scan code ends the walk
  { press: ' ' },                                         // 12-16: regular figures
  { char: 'à', code: 'Digit0' },
  { press: 'Enter', script: '{ENTER}' },
  ...plain(35),                                           // 15-49: to the ellipses of chapter 6
  { press: 'End', script: '{END}', reads: 2 },            // its scan code stops the wave
  { press: 'z', whenShown: SPIRALS_RUN, what: 'the spirals' },
  { press: 'a' },                                         // 53: the tree
  { press: 'o' },                                         // 54: the question, answered yes
  ...plain(52),                                           // 55-106: the recursion step by step
];
const READS = WHOLE_DEMO.reduce((sum, key) => sum + (key.reads || 1), 0);
// The farewell runs its rounds until a key; it leaves the key unread.
const FAREWELL_KEY = { press: 'q' };

const nativeShots = (run) => fs.readdirSync(run.shots).sort().map((name) => fs.readFileSync(path.join(run.shots, name)));

let browser;
let native;
before(async () => {
  native = web.runNative('tortdemo', 'demo', web.script([...WHOLE_DEMO, FAREWELL_KEY]), ['--seed', '7']);
  assert.equal(native.code, 0, native.err);
  assert.equal(READS, 106);
  assert.ok(fs.existsSync(web.shot(native.shots, READS)) && !fs.existsSync(web.shot(native.shots, READS + 1)));
  // These keys show the screens of the plainest script: 53 keys, O, 52 more.
  const plainest = web.runNative('tortdemo', 'demo-plain', `${'a'.repeat(53)}O${'a'.repeat(52)}`, ['--seed', '7']);
  assert.deepEqual(nativeShots(plainest), nativeShots(native));
  browser = await web.launch();
});
after(() => browser && browser.close());

// Holds the page's fast hotkey (left Alt with F: time runs 8 times faster)
// while the program draws, and lets it go before a key is typed.
const fast = {
  on: async (page) => { await page.keyboard.down('Alt'); await page.keyboard.down('f'); },
  off: async (page) => { await page.keyboard.up('f'); await page.keyboard.up('Alt'); },
};

// Types the keys one by one, fast in between. Each key typed at a read waits
// for the read, with the canvas the headless shot of that read; a key
// `whenShown` waits for what it is typed into. Returns the number of reads answered.
async function typeThrough(page, keys, shots, name) {
  let read = 1;
  await fast.on(page);
  for (const key of keys) {
    if (key.whenShown) await web.waitForCanvas(page, key.whenShown, key.what);
    else await web.waitForRead(page, web.shot(shots, read), `${name}-read-${read}`);
    await fast.off(page);
    await web.typeKey(page, key);
    read += key.reads || 1;
    await fast.on(page);
  }
  return read - 1;
}

const ended = (page) => web.waitFor(page, async () => (await web.status(page)).state === 'ended', 'the end');

// The program ends (fast still held, from the last key on) with exit code 0,
// and the page says so and offers to start again.
async function saysGoodbye(page) {
  await ended(page);
  await fast.off(page);
  const shown = await page.evaluate(() => ({
    shown: !document.getElementById('end').hidden,
    text: document.getElementById('end-text').textContent,
    again: document.getElementById('again').textContent,
  }));
  assert.deepEqual(shown, { shown: true, text: 'TORTDEMO est terminé. Au revoir !', again: 'Recommencer' });
  assert.equal((await web.status(page)).exitCode, 0);
}

// "Recommencer" starts the program again: the first read's screen, as at the first opening.
async function startsAgain(page, shots, name) {
  await page.click('#again');
  assert.equal(await page.evaluate(() => document.getElementById('end').hidden), true);
  await fast.on(page);
  await web.waitForScreen(page, web.shot(shots, 1), `${name}-again-read-1`);
  await fast.off(page);
  assert.equal((await web.status(page)).runs, 2);
}

// Opens the page at ?chapter=N and types the keys, against --chapter N; returns
// the page, its console errors, the headless shots and the reads answered.
async function fromChapter(chapter, keys) {
  const name = `chapter-${chapter}`;
  const expected = web.runNative('tortdemo', name, web.script(keys), ['--seed', '7', '--chapter', String(chapter)]);
  assert.equal(expected.code, 0, expected.err);
  const { page, errors } = await web.open(browser, 'tortdemo', `${OPTIONS}&chapter=${chapter}`);
  return { page, errors, shots: expected.shots, reads: await typeThrough(page, keys, expected.shots, name) };
}

// One page at a time: a page behind another one in the headless browser gets
// no frames and slowed timers, so its clicks wait and its program runs late.
describe('TORTDEMO in the page', () => {
  it('the nine chapters answer real keys with the screens of the headless host; the farewell ends on a key', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo', OPTIONS);
    assert.equal(await typeThrough(page, WHOLE_DEMO, native.shots, 'demo'), READS);

    // The farewell's panel alone, between its rounds; a key ends it after the round.
    await web.waitForScreen(page, path.join(native.shots, 'final.png'), 'demo-farewell');
    await fast.off(page);
    await web.typeKey(page, FAREWELL_KEY);
    await fast.on(page);
    await saysGoodbye(page);
    const seen = await web.status(page);
    assert.deepEqual(seen.output, web.lines(native.out));
    // The waits deep in the recursions held a small part of the Asyncify stack.
    assert.ok(seen.asyncStackPeak > 0 && seen.asyncStackPeak <= seen.asyncStackSize / 4,
      `the waits held ${seen.asyncStackPeak} bytes of the Asyncify stack's ${seen.asyncStackSize}`);
    console.log(`# the Asyncify stack: at most ${seen.asyncStackPeak} of ${seen.asyncStackSize} bytes held`);

    await startsAgain(page, native.shots, 'demo');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('?chapter=6 starts at chapter 6 as --chapter 6 does; a key typed while the wave runs stops it', async () => {
    // An extended key typed into the wave: its zero stops the wave, its scan
    // code the spirals after their first circle; Escape at the tree.
    const { page, errors } = await fromChapter(6, [
      ...plain(8), { press: 'End', script: '{END}', reads: 2, whenShown: WAVE_RUNS, what: 'the wave' },
      { press: 'Escape', script: '{ESC}' }]);
    await saysGoodbye(page);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('?chapter=8 starts the recursion step by step; Escape four calls deep ends it; Recommencer starts it again', async () => {
    // The first key goes past the introduction; the eleventh read is the
    // header of the first call with l = 12.5.
    const { page, errors, shots, reads } = await fromChapter(8, [...plain(10), { press: 'Escape', script: '{ESC}' }]);
    assert.equal(reads, 11);
    await saysGoodbye(page);
    await startsAgain(page, shots, 'chapter-8');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('the page opens with no console error and shows the first prompt as the headless host does', async () => {
    const { page, errors } = await web.open(browser, 'tortdemo', QUICK);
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
      await page.goto(`http://127.0.0.1:${server.address().port}/tortdemo.html${QUICK}`);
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
    const { page, errors } = await web.open(browser, 'tortdemo');
    // [the address's options, the command line's words]
    for (const [query, words] of [['speed=warp', ['--speed', 'warp']], ['chapter=10', ['--chapter', '10']],
      ['chapter=0', ['--chapter', '0']], ['chapter=5x', ['--chapter', '5x']], ['chapter', ['--chapter']]]) {
      const expected = web.runNativeWith('tortdemo', words);
      assert.equal(expected.code, 2, query);
      await page.goto(`${page.url().split('?')[0]}?${query}`);
      await ended(page);
      const shown = await page.evaluate(() => ({
        text: document.getElementById('end-text').textContent,
        detail: document.getElementById('end-detail').textContent,
        hidden: document.getElementById('end-detail').hidden,
      }));
      assert.equal(shown.hidden, false, query);
      assert.match(shown.text, /option/, query);
      assert.equal(shown.detail.trim(), expected.err.trim(), query);
      assert.equal((await web.status(page)).exitCode, 2, query);
    }
    // Starting again drops the options that stopped it.
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    assert.equal(new URL(page.url()).search, '');
    assert.equal((await web.status(page)).state, 'running');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
