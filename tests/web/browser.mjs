// browser.mjs - what the browser tests and benchmarks share: Debian's chromium,
// headless, driven by puppeteer-core; the pages of the browser build and the
// native programs of a build to compare them with; the canvas read back and
// compared pixel by pixel with a native --shots picture; real key events.
//
// Environment: TORTEL_WEB_DIR (the browser build, with tortdemo.html),
// TORTEL_NATIVE_DIR (a native build, with tortdemo and the examples),
// TORTEL_TEST_WORK (a folder for native runs, and the actual, expected and
// difference pictures of a failed comparison). A test skips (exit code 77)
// only when chromium, puppeteer-core or Emscripten is not installed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const SKIP_CODE = 77;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP_CODE);
}

function which(program) {
  const found = spawnSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' });
  return found.status === 0 ? found.stdout.trim() : null;
}

const requireEnv = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};

export const webDir = requireEnv('TORTEL_WEB_DIR');
export const nativeDir = requireEnv('TORTEL_NATIVE_DIR');
export const workDir = requireEnv('TORTEL_TEST_WORK');
fs.mkdirSync(workDir, { recursive: true });

const chromium = process.env.CHROMIUM || which('chromium');
if (!chromium) skip('chromium is not installed (make test installs Debian\'s chromium with apt-get)');
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed in tests/web/node_modules (make test installs it with npm)');
}
if (!fs.existsSync(path.join(webDir, 'tortdemo.html'))) {
  if (!which('emcc')) skip('Emscripten is not installed (make test installs Debian\'s emscripten with apt-get)');
  throw new Error(`${webDir}/tortdemo.html is missing: build the page with make web`);
}

// --- the browser ------------------------------------------------------------

// Headless chromium; its sandbox cannot start as root (as in CI).
export async function launch(viewport = { width: 1400, height: 1040 }) {
  // Sound only after a gesture, as browsers do for pages that people open.
  const args = ['--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, defaultViewport: viewport });
}

// Opens a page of the browser build from the disk (name: "tortdemo", "keys", ...)
// with the query (no "?"); beforeLoad(...beforeLoadArgs) runs in the page before
// its own scripts. Returns the page and the console errors seen on it.
export async function open(browser, name, query = '', { beforeLoad, beforeLoadArgs = [] } = {}) {
  const page = await browser.newPage();
  // In front: a page behind another one gets no frames, and its input waits for one.
  await page.bringToFront();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad, ...beforeLoadArgs);
  const url = pathToFileURL(path.join(webDir, `${name}.html`));
  url.search = query;
  await page.goto(url.href);
  return { page, errors };
}

// The page's status object (web_page.html): state, exitCode, output, errors, firstFrameMs.
export const status = (page) => page.evaluate(() => window.tortelPage);

// How long the waits below wait by default: long enough for a machine with
// every core busy, where the page and the native programs may run a few times
// slower (each wait ends as soon as what it waits for is there).
const PATIENCE_MS = 60000;

// Polls until check(page) gives a true value; returns it, or throws after timeoutMs.
export async function waitFor(page, check, what, timeoutMs = PATIENCE_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check(page);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// The lines the program printed so far.
export const output = async (page) => (await status(page)).output;

// Waits until the program has printed the line.
export const waitForLine = (page, line, timeoutMs = PATIENCE_MS) =>
  waitFor(page, async () => (await output(page)).includes(line), `the line "${line}"`, timeoutMs);

// Waits until the run's state is this one ('running', 'ended').
export const waitForState = (page, state, timeoutMs = PATIENCE_MS) =>
  waitFor(page, async () => (await status(page)).state === state, `the state ${state}`, timeoutMs);

// --- pictures -----------------------------------------------------------------

const { PNG } = await import('pngjs');

export const readPng = (file) => PNG.sync.read(fs.readFileSync(file));

// The canvas as a picture (its own pixels, whatever its size on the page).
export async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// The pixels whose colour differs (alpha aside): their count and the first one.
export function difference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return { sizes: `${actual.width}x${actual.height} instead of ${expected.width}x${expected.height}`, count: -1 };
  }
  let count = 0;
  let first = null;
  for (let i = 0; i < actual.data.length; i += 4) {
    if (actual.data[i] === expected.data[i] && actual.data[i + 1] === expected.data[i + 1] &&
        actual.data[i + 2] === expected.data[i + 2]) continue;
    if (count++ === 0) first = i / 4;
  }
  if (count === 0) return null;
  const rgb = (picture) => `rgb(${[...picture.data.subarray(first * 4, first * 4 + 3)].join(', ')})`;
  const x = first % expected.width;
  const y = Math.floor(first / expected.width);
  return { count, first: `(${x}, ${y}): ${rgb(actual)} instead of ${rgb(expected)}` };
}

// How many pixels of the box [left, top, right, bottom] (corners included)
// differ in colour between the two pictures.
export function differingIn(actual, expected, [left, top, right, bottom]) {
  let count = 0;
  for (let y = top; y <= bottom; ++y) {
    for (let x = left; x <= right; ++x) {
      const i = 4 * (y * expected.width + x);
      if ([0, 1, 2].some((c) => actual.data[i + c] !== expected.data[i + c])) ++count;
    }
  }
  return count;
}

// An SVG file opened in chromium as a document of its own, in a page of the
// screen's size: its root element's name, its title and size, and the picture
// chromium paints of it (also kept as NAME.png in the work folder).
export async function openSvg(browser, file, name) {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 480 });
  await page.goto(pathToFileURL(file).href);
  const root = await page.evaluate(() => ({
    name: document.documentElement.localName,
    title: document.querySelector('title')?.textContent,
    width: document.documentElement.getAttribute('width'),
    height: document.documentElement.getAttribute('height'),
  }));
  const screenshot = path.join(workDir, `${name}.png`);
  await page.screenshot({ path: screenshot });
  await page.close();
  return { root, painted: readPng(screenshot) };
}

// The test card's regions, inside their white frames, that an SVG picture of
// it must paint exactly: the twelve fill patterns with the user's one, and the
// sixteen colours. Each { what, box }.
export const TEST_CARD_REGIONS = [
  ...Array.from({ length: 13 }, (_, p) => ({ what: `fill pattern ${p}`, box: [5 + p * 49, 27, 47 + p * 49, 61] })),
  ...Array.from({ length: 16 }, (_, c) => ({ what: `colour ${c}`, box: [5 + c * 39, 439, 39 + c * 39, 469] })),
];

// Where a rendering of the screen's strokes may differ from the screen: by a
// pixel. The pixels (as "(x, y)") where one picture has a colour that the
// other has nowhere within one pixel, either way round.
export function beyondOnePixel(actual, expected) {
  const { width, height } = expected;
  const colour = (picture, x, y) => {
    const i = 4 * (y * width + x);
    return (picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2];
  };
  const near = (picture, x, y, wanted) => {
    for (let dy = -1; dy <= 1; ++dy) {
      for (let dx = -1; dx <= 1; ++dx) {
        const nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && colour(picture, nx, ny) === wanted) return true;
      }
    }
    return false;
  };
  const far = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const a = colour(actual, x, y), e = colour(expected, x, y);
      if (a !== e && (!near(expected, x, y, a) || !near(actual, x, y, e))) far.push(`(${x}, ${y})`);
    }
  }
  return far;
}

// Writes NAME-actual.png, NAME-expected.png and NAME-diff.png (the differing
// pixels red over a dimmed expected picture) into the work folder.
function writeFailure(name, actual, expected) {
  const base = path.join(workDir, name);
  fs.writeFileSync(`${base}-actual.png`, PNG.sync.write(actual));
  fs.writeFileSync(`${base}-expected.png`, PNG.sync.write(expected));
  if (actual.width !== expected.width || actual.height !== expected.height) return base;
  const diff = new PNG({ width: expected.width, height: expected.height });
  for (let i = 0; i < expected.data.length; i += 4) {
    const same = [0, 1, 2].every((c) => actual.data[i + c] === expected.data[i + c]);
    for (let c = 0; c < 3; ++c) diff.data[i + c] = same ? expected.data[i + c] >> 2 : c === 0 ? 255 : 0;
    diff.data[i + 3] = 255;
  }
  fs.writeFileSync(`${base}-diff.png`, PNG.sync.write(diff));
  return base;
}

// Waits until the canvas shows exactly the picture in the file; on time-out, or
// when the program has ended meanwhile, writes the pictures of the failure and
// says where they differ (and why the program ended).
export async function waitForScreen(page, expectedFile, name, timeoutMs = PATIENCE_MS) {
  const expected = readPng(expectedFile);
  const end = Date.now() + timeoutMs;
  for (;;) {
    const { state, exitCode, errors } = await status(page);
    const actual = await canvasPicture(page);
    const diff = difference(actual, expected);
    if (!diff) return;
    if (state === 'ended') {
      const base = writeFailure(name, actual, expected);
      throw new Error(`the program ended (exit code ${exitCode}: ${errors.join(' ')}) before the canvas showed ` +
                      `${expectedFile} (pictures: ${base}-*.png)`);
    }
    if (Date.now() > end) {
      const base = writeFailure(name, actual, expected);
      const where = diff.sizes || `${diff.count} pixels differ, the first at ${diff.first}`;
      throw new Error(`the canvas is not ${expectedFile}: ${where} (pictures: ${base}-*.png)`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Waits until the program waits at a key read (for nothing but an event) with
// the canvas showing exactly the picture in the file: a key typed now is read,
// not thrown away by the emptying of the keyboard before the read.
export async function waitForRead(page, expectedFile, name, timeoutMs = PATIENCE_MS) {
  await waitForScreen(page, expectedFile, name, timeoutMs);
  await waitFor(page, async () => (await status(page)).waitsForEvent, `the read of ${expectedFile}`, timeoutMs);
}

// Waits until check(picture) is true of the canvas.
export async function waitForCanvas(page, check, what, timeoutMs = PATIENCE_MS) {
  return waitFor(page, async () => check(await canvasPicture(page)), what, timeoutMs);
}

// Whether a pixel of the box { left, top, right, bottom } (inclusive) has a
// colour of which isColour([red, green, blue]) is true.
export function anyPixel(picture, box, isColour) {
  for (let y = box.top; y <= box.bottom; ++y) {
    for (let x = box.left; x <= box.right; ++x) {
      const at = (y * picture.width + x) * 4;
      if (isColour([picture.data[at], picture.data[at + 1], picture.data[at + 2]])) return true;
    }
  }
  return false;
}

// --- keys -------------------------------------------------------------------

// A key to type: how the browser gets it and how a key script names it.
//   { press: 'Escape', script: '{ESC}' }: a key puppeteer knows by name
//   { char: 'é', code: 'Digit2' }: a character typed by the key at that place (a French layout)
//   { dead: 'BracketLeft', char: 'ê', code: 'KeyE' }: a dead key, then the key that completes it
//   modifiers: ['Control'] or ['Alt'] (the left one), held around the key
// reads: how many key reads of the program it answers (2 for an extended key).
export async function typeKey(page, key) {
  for (const modifier of key.modifiers || []) await page.keyboard.down(modifier);
  if (key.press) {
    await page.keyboard.press(key.press);
  } else {
    const session = await page.createCDPSession();
    const send = (type, fields) => session.send('Input.dispatchKeyEvent', { type, ...fields });
    if (key.dead) {
      await send('keyDown', { key: 'Dead', code: key.dead });
      await send('keyUp', { key: 'Dead', code: key.dead });
    }
    await send('keyDown', { key: key.char, code: key.code, text: key.char, unmodifiedText: key.char });
    await send('keyUp', { key: key.char, code: key.code });
    await session.detach();
  }
  for (const modifier of [...(key.modifiers || [])].reverse()) await page.keyboard.up(modifier);
}

// The key script of these keys, for the native run.
export const script = (keys) => keys.map((key) => key.script ?? key.char ?? key.press).join('');

// --- native runs --------------------------------------------------------------

// Runs a native program headless with the key script; returns its exit code,
// standard output and error, and its shots folder.
export function runNative(program, name, keys, options = []) {
  const shots = path.join(workDir, `${name}-shots`);
  fs.rmSync(shots, { recursive: true, force: true });
  return { ...runNativeWith(program, ['--headless', '--speed', 'max', '--shots', shots, '--keys', keys, ...options]),
           shots };
}

// Runs a native program with these words only; returns its exit code and output.
export function runNativeWith(program, words) {
  const run = spawnSync(path.join(nativeDir, program), words, { encoding: 'utf8' });
  return { code: run.status, out: run.stdout, err: run.stderr };
}

// The lines of a program's standard output.
export const lines = (text) => text.replace(/\n$/, '').split('\n');

export const shot = (shots, n) => path.join(shots, `${String(n).padStart(4, '0')}.png`);
