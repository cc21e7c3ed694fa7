// test_page_sound.mjs - the page's speaker, with the speaker example (the
// scale of C major at the start and at every key): the audio starts at the
// first key, not before; then the sound that reaches the output follows the
// speaker, note by note, at the window's softened level, and falls silent with
// nosound; with `mute` nothing sounds until the sound button is pressed. And
// with the demo's farewell: its whistle reaches the output, falling from
// 250 Hz to 5 Hz in 50 steps at the pace of its delays.
//
// A probe put into the page before it loads listens where the page's audio
// meets the output, through an analyser of its own; a recorder there keeps
// every sample for the whistle, whose notes are too short for the analyser.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

const SCALE_HZ = [262, 294, 330, 349, 392, 440, 494, 523];
// The square wave's peak at full volume (tone.h), at the default volume of 50.
const LEVEL = 0.3 * 0.5;
// The farewell's whistle: for j = 50 down to 1, 5·j Hz during 50 − j ms.
const WHISTLE = Array.from({ length: 50 }, (_, i) => ({ hz: 5 * (50 - i), ms: i }));
const startMs = (note) => WHISTLE.slice(0, WHISTLE.indexOf(note)).reduce((sum, { ms }) => sum + ms, 0);
const WHISTLE_MS = startMs(WHISTLE[49]) + WHISTLE[49].ms;
// How much sooner or later than its time a tone change may reach the output.
const JITTER_MS = 3;
// How long the page is stopped at each nosound in the test of a busy machine:
// more than the jitter, so that a gap of that length would show.
const STALL_MS = 4;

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
  // spacing of the rising zero crossings; 0 when they are not evenly spaced
  // (within 3 %, a sample's rounding being at most 1.1 % at 523 Hz): the
  // window then spans a change of note.
  probe.start = () => {
    const buffer = new Float32Array(4096);
    probe.sampling = setInterval(() => {
      if (!probe.analyser) return;
      probe.analyser.getFloatTimeDomainData(buffer);
      const magnitudes = buffer.map(Math.abs).sort();
      const rising = [];
      for (let i = 1; i < buffer.length; ++i) if (buffer[i - 1] < 0 && buffer[i] >= 0) rising.push(i);
      const periods = rising.slice(1).map((at, i) => at - rising[i]);
      const even = periods.length > 1 && Math.max(...periods) - Math.min(...periods) <= 0.03 * Math.min(...periods);
      const hz = even
        ? (rising.length - 1) * probe.context.sampleRate / (rising[rising.length - 1] - rising[0]) : 0;
      probe.samples.push({ peak: magnitudes[magnitudes.length - 1], level: magnitudes[magnitudes.length >> 1], hz });
    }, 20);
  };
  probe.stop = () => clearInterval(probe.sampling);
}

// Records every sample that reaches the output, from an audio worklet (on the
// audio thread, so no sample is lost while the page is busy), with the number
// of its first frame; notes where the first sound begins. With stallMs, the
// page stops for that long (busy) at each silence it asks of its audio, as a
// busy machine may stop it there.
function installRecorder(stallMs = 0) {
  if (stallMs > 0) {
    const setValueAtTime = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, ...rest) {
      const result = setValueAtTime.call(this, value, ...rest);
      for (const end = performance.now() + stallMs; value === 0 && performance.now() < end;);
      return result;
    };
  }
  const RECORDER = `registerProcessor('recorder', class extends AudioWorkletProcessor {
    process(inputs) {
      if (inputs[0].length > 0) this.port.postMessage({ frame: currentFrame, samples: inputs[0][0].slice() });
      return true;
    }
  });`;
  const probe = { blocks: [], onsetFrame: null, lastFrame: null, recorder: null };
  window.audioRecorder = probe;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      probe.sampleRate = this.sampleRate;
      probe.input = new GainNode(this);
      this.audioWorklet.addModule(`data:text/javascript,${encodeURIComponent(RECORDER)}`).then(() => {
        probe.recorder = new AudioWorkletNode(this, 'recorder');
        probe.recorder.port.onmessage = ({ data }) => {
          probe.blocks.push(data);
          probe.lastFrame = data.frame + data.samples.length;
          const loud = data.samples.findIndex((sample) => Math.abs(sample) > probe.threshold);
          if (probe.onsetFrame === null && loud >= 0) probe.onsetFrame = data.frame + loud;
        };
        probe.input.connect(probe.recorder).connect(this.destination);
      });
    }
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && this !== probe.recorder) connect.call(this, probe.input);
    return connect.call(this, target, ...rest);
  };
}

// The recorded sound from its first loud sample on: the samples, in order
// (frames that never came are silent), and the sample rate.
const recording = (page) => page.evaluate(() => {
  const { blocks, onsetFrame, lastFrame, sampleRate } = window.audioRecorder;
  const samples = new Array(lastFrame - onsetFrame).fill(0);
  for (const { frame, samples: block } of blocks) {
    block.forEach((sample, i) => { if (frame + i >= onsetFrame) samples[frame + i - onsetFrame] = sample; });
  }
  return { samples, sampleRate };
});

// The half periods of a square wave of this level: the times (ms from the
// first sample) of its edges, where it crosses from one half of its level to
// the other, and the frequency that each edge-to-edge span gives; and the
// times where silences begin. A silence (a millisecond and more within half
// the level) between two notes, which the page leaves when a machine stops it
// for longer than its slack, cuts the wave: the span across it, and the one
// from the first crossing after it (where the sound comes back, not where the
// wave turns), are no half periods.
function halfPeriods({ samples, sampleRate }, level) {
  const spans = [];
  const silences = [];
  const silenceSamples = Math.round(sampleRate / 1000);
  let side = 0;
  let edge = null;
  let quiet = 0;
  let resuming = false;
  samples.forEach((sample, i) => {
    if (Math.abs(sample) <= level / 2) {
      if (++quiet === silenceSamples) {
        [edge, resuming] = [null, true];
        silences.push(((i + 1 - silenceSamples) * 1000) / sampleRate);
      }
      return;
    }
    quiet = 0;
    const now = sample > 0 ? 1 : -1;
    if (now === side) return;
    if (side !== 0) {
      if (edge !== null) spans.push({ ms: (edge * 1000) / sampleRate, hz: sampleRate / (2 * (i - edge)) });
      edge = resuming ? null : i;
      resuming = false;
    }
    side = now;
  });
  return { spans, silences };
}

// Plays the demo's farewell with the recorder in the page, the page stopped
// for stallMs at each silence it asks of its audio, and checks its whistle: 50
// notes falling from 250 Hz to 5 Hz, each at its own frequency and in turn,
// and at its own time when the page is not stopped (a stop is the program's
// time too: its delays take their time after it); with stops, no silence
// between the notes.
async function checkWhistle(stallMs) {
  const { page, errors } = await web.open(browser, 'tortdemo', '?chapter=9&seed=7',
                                          { beforeLoad: installRecorder, beforeLoadArgs: [stallMs] });
  await page.evaluate((threshold) => { window.audioRecorder.threshold = threshold; }, LEVEL / 2);
  await page.click('#screen');  // a gesture that is no key: the audio starts, the farewell goes on
  // Its first round is silent up to the whistle; the recording runs past the whistle's end.
  await web.waitFor(page, () => page.evaluate((ms) => {
    const { onsetFrame, lastFrame, sampleRate } = window.audioRecorder;
    return onsetFrame !== null && lastFrame - onsetFrame > (ms / 1000) * sampleRate;
  }, WHISTLE_MS + 200), 'the whistle');
  const { spans, silences } = halfPeriods(await recording(page), LEVEL);

  // The whistle: the spans up to the first that rises clearly above the
  // lowest so far, which is the next sound, a burst's beeps of 30 to 49 Hz.
  let lowest = Infinity;
  const end = spans.findIndex(({ hz }) => hz > 1.1 * (lowest = Math.min(lowest, hz)));
  const whistle = spans.slice(0, end);
  assert.ok(whistle.length > 150, `the whistle falls for only ${whistle.length} half periods`);
  assert.ok(whistle[0].hz > 220, `it starts at ${whistle[0].hz} Hz`);
  assert.ok(whistle.at(-1).hz < 20, `it ends at ${whistle.at(-1).hz} Hz`);
  assert.ok(whistle.every(({ hz }) => hz >= 5 * 0.98 && hz <= 250 * 1.02));
  if (stallMs > 0) {
    const within = silences.filter((ms) => ms < whistle.at(-1).ms);
    assert.deepEqual(within, [], 'silences between the notes, at these times (ms)');
  }
  // Each note that lasts two half periods more than the few milliseconds by
  // which a tone may start late is heard, in turn, at its own frequency
  // (within a sample's rounding) and at its own time from the first sound.
  const near = (hz, target) => Math.abs(hz - target) <= 0.012 * target;
  const halfPeriodMs = (hz) => 1000 / (2 * hz);
  let from = 0;
  for (const note of WHISTLE.filter(({ hz, ms }) => ms - JITTER_MS >= 2 * halfPeriodMs(hz))) {
    const heard = whistle.findIndex((span, i) => i >= from && near(span.hz, note.hz));
    assert.ok(heard >= 0, `the note of ${note.hz} Hz is not heard after ${whistle[from].ms} ms`);
    const late = whistle[heard].ms - startMs(note);
    // The half period heard at its frequency may begin up to a half period
    // after the note, or a little before it when the note changed early in
    // it (it ends after the change); a loaded machine may wake the program
    // late from the delays.
    assert.ok(stallMs > 0 || (late + halfPeriodMs(whistle[heard].hz) > -JITTER_MS &&
                              late < halfPeriodMs(note.hz) + JITTER_MS + 0.05 * startMs(note)),
      `the note of ${note.hz} Hz is heard ${late} ms after its time`);
    from = heard;
  }
  assert.deepEqual(errors, []);
  await page.close();
}

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

const silences = async (page) => (await web.status(page)).output.filter((line) => line === 'silence').length;
const waitForScales = (page, n) => web.waitFor(page, async () => (await silences(page)) >= n, `${n} scales`);
const probe = (page) => page.evaluate(() => {
  const { contexts, samples } = window.audioProbe;
  return { contexts, samples, state: window.audioProbe.context ? window.audioProbe.context.state : null };
});

// The notes heard: the frequencies that hold (within 2 %) for three samples running while sound is heard.
function notesHeard(samples) {
  const notes = [];
  for (let i = 2; i < samples.length; ++i) {
    const run = samples.slice(i - 2, i + 1);
    if (run.some((sample) => sample.peak < LEVEL / 2 || sample.hz === 0)) continue;
    if (run.some((sample) => Math.abs(sample.hz - run[0].hz) > 0.02 * run[0].hz)) continue;
    const last = notes[notes.length - 1];
    if (!last || Math.abs(last - run[0].hz) > 0.02 * last) notes.push(run[0].hz);
  }
  return notes;
}

// One page at a time: a page behind another one in the headless browser gets
// no frames and slowed timers, so its clicks wait and its probe samples late.
describe('the speaker of the page', () => {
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

  it('the farewell\'s whistle falls from 250 Hz to 5 Hz in 50 steps at the pace of its delays', () =>
    checkWhistle(0));

  // A busy machine may stop the page between two calls of the program; a
  // nosound and the next sound, with no wait between them, are still one
  // moment: no gap opens between the notes.
  it('the whistle holds when the page is stopped at each nosound before the next sound', () =>
    checkWhistle(STALL_MS));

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
