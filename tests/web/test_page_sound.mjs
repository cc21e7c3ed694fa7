// test_page_sound.mjs - the page's speaker, with the speaker example (the
// scale of C major at the start and at every key): the audio starts at the
// first key, not before; then the sound that reaches the output follows the
// speaker, note by note, at the window's softened level, and falls silent with
// nosound; with `mute` nothing sounds until the sound button is pressed.
//
// A probe put into the page before it loads listens where the page's audio
// meets the output, through an analyser of its own.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

const SCALE_HZ = [262, 294, 330, 349, 392, 440, 494, 523];
// The square wave's peak at full volume (tone.h), at the default volume of 50.
const LEVEL = 0.3 * 0.5;

function installProbe() {
  const probe = { contexts: 0, analyser: null, samples: [], sampling: null };
  window.audioProbe = probe;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      probe.contexts += 1;
      probe.context = this;
      probe.analyser = new AnalyserNode(this, { fftSize: 4096 });
    }
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) connect.call(this, probe.analyser);
    return connect.call(this, target, ...rest);
  };
  // Every 20 ms, of the last 4096 samples: the peak, the level (the median of
  // the magnitudes: a square wave's plateau) and the frequency, from the
  // spacing of the rising zero crossings.
  probe.start = () => {
    const buffer = new Float32Array(4096);
    probe.sampling = setInterval(() => {
      if (!probe.analyser) return;
      probe.analyser.getFloatTimeDomainData(buffer);
      const magnitudes = buffer.map(Math.abs).sort();
      const rising = [];
      for (let i = 1; i < buffer.length; ++i) if (buffer[i - 1] < 0 && buffer[i] >= 0) rising.push(i);
      const hz = rising.length > 2
        ? (rising.length - 1) * probe.context.sampleRate / (rising[rising.length - 1] - rising[0]) : 0;
      probe.samples.push({ peak: magnitudes[magnitudes.length - 1], level: magnitudes[magnitudes.length >> 1], hz });
    }, 20);
  };
  probe.stop = () => clearInterval(probe.sampling);
}

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

const silences = async (page) => (await web.status(page)).output.filter((line) => line === 'silence').length;
const waitForScales = (page, n) => web.waitFor(page, async () => (await silences(page)) >= n, `${n} scales`, 10000);
const probe = (page) => page.evaluate(() => {
  const { contexts, samples } = window.audioProbe;
  return { contexts, samples, state: window.audioProbe.context ? window.audioProbe.context.state : null };
});

// The notes heard: the frequencies that hold (within 2 %) for three samples running while sound is heard.
function notesHeard(samples) {
  const notes = [];
  for (let i = 2; i < samples.length; ++i) {
    const run = samples.slice(i - 2, i + 1);
    if (run.some((sample) => sample.peak < LEVEL / 2)) continue;
    if (run.some((sample) => Math.abs(sample.hz - run[0].hz) > 0.02 * run[0].hz)) continue;
    const last = notes[notes.length - 1];
    if (!last || Math.abs(last - run[0].hz) > 0.02 * last) notes.push(run[0].hz);
  }
  return notes;
}

// The tests open pages of their own, side by side.
describe('the speaker of the page', { concurrency: true }, () => {
  it('the audio starts at the first key and follows the speaker at the window\'s level', async () => {
    const { page, errors } = await web.open(browser, 'speaker', '', { beforeLoad: installProbe });
    await waitForScales(page, 1);
    assert.equal((await probe(page)).contexts, 0, 'the page sounded before the first gesture');

    await page.evaluate(() => window.audioProbe.start());
    await web.typeKey(page, { press: 'x' });
    await waitForScales(page, 2);
    await new Promise((resolve) => setTimeout(resolve, 300));  // the last note and the silence reach the output
    await page.evaluate(() => window.audioProbe.stop());
    const heard = await probe(page);
    assert.equal(heard.contexts, 1);
    assert.equal(heard.state, 'running');

    const notes = notesHeard(heard.samples);
    assert.equal(notes.length, SCALE_HZ.length, `notes heard: ${notes.map(Math.round)}`);
    notes.forEach((hz, i) => assert.ok(Math.abs(hz - SCALE_HZ[i]) < 0.02 * SCALE_HZ[i], `note ${i + 1}: ${hz} Hz`));
    const level = Math.max(...heard.samples.map((sample) => sample.level));
    assert.ok(Math.abs(level - LEVEL) < 0.02 * LEVEL, `the level is ${level}, not ${LEVEL}`);
    const last = heard.samples.slice(-3);
    assert.ok(last.every((sample) => sample.peak < 0.001), `not silent after nosound: ${JSON.stringify(last)}`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('with mute nothing sounds, until the sound button turns it on', async () => {
    const { page, errors } = await web.open(browser, 'speaker', '?mute', { beforeLoad: installProbe });
    await waitForScales(page, 1);
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Son : non');
    await web.typeKey(page, { press: 'x' });
    await waitForScales(page, 2);
    assert.equal((await probe(page)).contexts, 0, 'muted, the page started its audio');

    await page.click('#sound');
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Son : oui');
    await page.evaluate(() => window.audioProbe.start());
    await web.typeKey(page, { press: 'x' });
    await waitForScales(page, 3);
    await page.evaluate(() => window.audioProbe.stop());
    const heard = await probe(page);
    assert.equal(heard.contexts, 1);
    assert.equal(notesHeard(heard.samples).length, SCALE_HZ.length);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
