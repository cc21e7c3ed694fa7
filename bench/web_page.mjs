// web_page.mjs - figures of the web page, in headless chromium (make bench):
//   - the size of build-web/tortdemo.html (target: under 1.5 MB);
//   - the time from opening the page to its first frame on the canvas (target:
//     under 100 ms), each opening in a fresh browser context, with where it
//     goes: to main() (the page read and the code compiled) and from main() to
//     the first frame (the program's start, its drawing paced as a PC's);
//   - fixed workloads in the page against the same workloads run natively, in
//     this one run (target: under 3 times native): the demo's chapters 1 to 3
//     with their keys scripted, and the test card, on the headless backend in
//     both (no delay sleeps: the program's own work). A program's work is its
//     run less a run that only starts and ends (--version), on each side. In
//     the page the program starts again and again from the code that the page
//     compiled once (a page refuses ?headless: these runs call the program's
//     factory as the page does);
//   - what showing a frame on the canvas adds: the test card shown by the web
//     backend ("Recommencer" after each run) against the same card headless in
//     the page, per frame shown.
// Usage: node bench/web_page.mjs WEB_DIR NATIVE_DIR (a Release build)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [webDir, nativeDir] = process.argv.slice(2);
if (!webDir || !nativeDir) {
  console.error('usage: node bench/web_page.mjs WEB_DIR NATIVE_DIR');
  process.exit(2);
}
process.env.TORTEL_WEB_DIR = path.resolve(webDir);
process.env.TORTEL_NATIVE_DIR = path.resolve(nativeDir);
process.env.TORTEL_TEST_WORK = path.join(os.tmpdir(), 'tortel-web-bench');
const web = await import('../tests/web/browser.mjs');

const OPENINGS = 9;
const PAGE_RUNS = 20;
const NATIVE_RUNS = 200;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ms = (value) => `${value.toFixed(2)} ms`;

// The page's first frame after opening it in a fresh browser context, and main()'s start.
async function firstFrame(browser) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(new URL(`file://${path.join(web.webDir, 'tortdemo.html')}`).href);
    const frame = await web.waitFor(page, async () => (await web.status(page)).firstFrameMs, 'the first frame');
    return { frame, main: (await web.status(page)).mainMs };
  } finally {
    await context.close();
  }
}

// Runs the program PAGE_RUNS times in its page with these words, each run
// instantiating the code that the page compiled; returns the time of the first
// run (main() to the end) and the median of the others.
async function headlessInPage(browser, name, words) {
  const { page, errors } = await web.open(browser, name, '?version');
  await web.waitFor(page, async () => (await web.status(page)).state === 'ended', `${name}?version`);
  const times = await page.evaluate(async (words, runs) => {
    const once = () => new Promise((resolve, reject) => {
      let mainMs = null;
      TortelProgram({
        arguments: words,
        instantiateWasm(imports, receive) {
          tortelCode.then((code) => WebAssembly.instantiate(code, imports)).then(receive, reject);
          return {};
        },
        print() {},
        printErr() {},
        onRuntimeInitialized() { mainMs = performance.now(); },
        onExit(code) { if (code === 0) resolve(performance.now() - mainMs); else reject(new Error(`exit code ${code}`)); },
        onAbort: (what) => reject(new Error(String(what))),
      }).catch(reject);
    });
    const times = [];
    for (let run = 0; run < runs; ++run) times.push(await once());
    return times;
  }, words, PAGE_RUNS);
  await page.close();
  if (errors.length > 0) throw new Error(`${name} ${words.join(' ')}: ${errors.join('\n')}`);
  return { first: times[0], warm: median(times.slice(1)) };
}
// Runs the page's program PAGE_RUNS times, starting it again after each end
// ("Recommencer"); returns the time of the first run (main() to the end), the
// median of the others, and the frames of the last run.
async function pageRuns(browser, name, query) {
  const { page, errors } = await web.open(browser, name, query);
  const times = [];
  let frames = 0;
  for (let run = 1; run <= PAGE_RUNS; ++run) {
    const status = await web.waitFor(page, async () => {
      const seen = await web.status(page);
      return seen.runs === run && seen.state === 'ended' ? seen : null;
    }, `run ${run} of ${name}${query}`, 60000);
    if (status.exitCode !== 0) throw new Error(`${name}${query}: ${status.errors.join('\n')}`);
    times.push(status.endedMs - status.mainMs);
    frames = status.frames;
    if (run < PAGE_RUNS) await page.click('#again');
  }
  await page.close();
  if (errors.length > 0) throw new Error(`${name}${query}: ${errors.join('\n')}`);
  return { first: times[0], warm: median(times.slice(1)), frames };
}

// A native run's wall time (process start to exit) and its work: the median,
// over NATIVE_RUNS pairs, of the run less a run that only starts and ends, the
// two taken one after the other so that the machine's load weighs on both alike.
function nativeRuns(program, words) {
  const timed = (args) => {
    const start = process.hrtime.bigint();
    const run = spawnSync(path.join(web.nativeDir, program), args, { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`${program}: exit code ${run.status}\n${run.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const runs = [];
  const works = [];
  for (let i = 0; i < NATIVE_RUNS; ++i) {
    const run = timed(words);
    runs.push(run);
    works.push(run - timed(['--version']));
  }
  return { run: median(runs), work: median(works) };
}

const browser = await web.launch();
try {
  const size = fs.statSync(path.join(web.webDir, 'tortdemo.html')).size;
  console.log(`page size    ${(size / 1024 / 1024).toFixed(2)} MB (${size} bytes; target under 1.5 MB)`);

  const openings = [];
  for (let i = 0; i < OPENINGS; ++i) openings.push(await firstFrame(browser));
  const frames = openings.map(({ frame }) => frame);
  console.log(`first frame  ${median(frames).toFixed(0)} ms after opening the page, median of ${OPENINGS} ` +
              `(${frames.map((t) => t.toFixed(0)).join(', ')}; target under 100 ms): main() at ` +
              `${median(openings.map(({ main }) => main)).toFixed(0)} ms, then ` +
              `${median(openings.map(({ frame, main }) => frame - main)).toFixed(0)} ms of the program's start`);

  const workloads = [
    { what: 'chapters 1-3', name: 'tortdemo', keys: 'x'.repeat(16) },
    { what: 'test card', name: 'testcard', keys: 'x' },
  ];
  for (const { what, name, keys } of workloads) {
    const inPage = await headlessInPage(browser, name, ['--headless', '--speed', 'max', '--keys', keys]);
    const pageStart = await headlessInPage(browser, name, ['--version']);
    const nativeRun = nativeRuns(name, ['--headless', '--speed', 'max', '--keys', keys]);
    const pageWork = inPage.warm - pageStart.warm;
    const nativeWork = nativeRun.work;
    console.log(`${what.padEnd(13)}first run in the page ${ms(inPage.first)} (a native process ` +
                `${ms(nativeRun.run)}); work ${ms(pageWork)} in the page, ${ms(nativeWork)} native: ` +
                `${(pageWork / nativeWork).toFixed(1)} times native (target under 3)`);
    if (name !== 'testcard') continue;
    const shown = await pageRuns(browser, name, `?speed=max&keys=${keys}`);
    console.log(`showing      ${ms((shown.warm - inPage.warm) / shown.frames)} per frame on the canvas ` +
                `(the test card shown in ${shown.frames} frames: ${ms(shown.warm)}, headless ${ms(inPage.warm)})`);
  }
} finally {
  await browser.close();
}
