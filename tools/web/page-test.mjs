// The page in headless Chromium, as a player meets it: the title drawn (its pixels, and the
// Start button's word read back by OCR), a click on Start reaching the matching screen, a match
// the game plays itself ending in the result, and the career still there after a reload.
// Prints what it measured (bytes over the wire, time to the title, frame time in play) and
// leaves its screenshots in the output directory.
//
// node page-test.mjs URL OUTDIR    (playwright-core from NODE_PATH, Debian's chromium)
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [url, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });

let failures = 0;
const results = [];
function check(name, ok, detail = '') {
  results.push(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
  console.log(results[results.length - 1]);
  if (!ok) failures++;
}

const browser = await chromium.launch({
  executablePath: process.env.RIMEHOLT_CHROMIUM || '/usr/bin/chromium',
  // WebGL 2 on the CPU: ANGLE over SwiftShader.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
});
// A desktop window: the 9:16 canvas sits in the middle with letterbox either side.
const context = await browser.newContext({ viewport: { width: 800, height: 900 }, locale: 'en-US' });
const page = await context.newPage();
let lines = [];
page.on('console', (m) => lines.push(m.text()));
page.on('pageerror', (e) => lines.push('page error: ' + e.message));
let wire = 0;
page.on('response', async (r) => {
  const length = Number((await r.allHeaders())['content-length'] || 0);
  wire += length;
});

async function waitForLine(text, seconds) {
  const start = Date.now();
  while (Date.now() - start < seconds * 1000) {
    if (lines.some((l) => l === text || l.startsWith(text))) return Date.now() - start;
    await page.waitForTimeout(100);
  }
  return -1;
}

// Where the canvas is on the page, and a point of it in its own 0..1 coordinates.
async function canvasBox() {
  return page.locator('#canvas').boundingBox();
}
async function shoot(name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  return file;
}
// The words tesseract reads in a part of the canvas (0..1 fractions of its box).
async function ocr(name, box, [x0, y0, x1, y1]) {
  const file = path.join(out, name + '.png');
  await page.screenshot({
    path: file,
    clip: { x: box.x + x0 * box.width, y: box.y + y0 * box.height, width: (x1 - x0) * box.width, height: (y1 - y0) * box.height },
  });
  return execFileSync('tesseract', [file, '-', '--psm', '7'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}
// How many different colours the canvas shows on the screen (a blank or failed canvas has one
// or two): its screenshot, decoded and counted by the browser itself.
async function colours() {
  const b = await canvasBox();
  const png = await page.screenshot({ clip: { x: b.x, y: b.y, width: b.width, height: b.height } });
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = 'data:image/png;base64,' + data;
    await picture.decode();
    const copy = document.createElement('canvas');
    copy.width = 90;
    copy.height = 160;
    const g = copy.getContext('2d');
    g.drawImage(picture, 0, 0, copy.width, copy.height);
    const d = g.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  }, png.toString('base64'));
}

// 1. The title.
const started = Date.now();
await page.goto(url + '?verbose');
const toTitle = await waitForLine('state Title', 60);
check('the title is reached', toTitle >= 0, `${Date.now() - started} ms from navigation`);
const titleMs = Date.now() - started;
const firstLoad = wire;
// The sounds are not downloaded: the page makes them before the game starts.
const soundsLine = lines.find((l) => l.startsWith('rimeholt: sounds made in '));
check('the page made its sounds', !!soundsLine, soundsLine || lines.find((l) => l.includes('sounds')) || 'no line about them');
await page.waitForTimeout(1500);  // the title's entrance
let box = await canvasBox();
const viewport = page.viewportSize();
check('the canvas is 9:16 and letterboxed in a wide window',
  Math.abs(box.width / box.height - 9 / 16) < 0.01 && box.height === viewport.height && box.x > 0,
  `${Math.round(box.width)}x${Math.round(box.height)} at x ${Math.round(box.x)}`);
await shoot('title');
const titleColours = await colours();
check('the title is drawn', titleColours > 200, `${titleColours} colours`);
const startWord = await ocr('title-start', box, [0.4, 0.8, 0.8, 0.89]);
check('the Start button reads "Start"', /Start/i.test(startWord), JSON.stringify(startWord));
check('the loading bar is gone', await page.locator('#status').isHidden());
// The rank gauge's count of a new career.
const progressBox = [0.6, 0.655, 0.86, 0.705];
const freshProgress = await ocr('title-progress-new', box, progressBox);
// The gauge's count as OCR reads it; a stray mark read beside it (the gauge's end, "|") is no
// part of it.
const gauge = (text) => (/(?<!\d)(\d+)\s*\/\s*(\d+)(?!\d)/.exec(text) || []).slice(1).join('/');
check('a new career\'s gauge reads 0/10', gauge(freshProgress) === '0/10', JSON.stringify(freshProgress));

// 2. A click on Start reaches the matching screen.
lines = [];
await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.845);
check('a click on Start reaches the matching screen', (await waitForLine('state Matching', 15)) >= 0);
await page.waitForTimeout(500);
await shoot('matching');

// 3. A match the game plays itself ends in the result; the frames' cost is measured meanwhile.
lines = [];
await page.goto(url + '?verbose&autoplay&stats');
check('the autoplayed game reaches a match', (await waitForLine('state Game', 90)) >= 0);
await page.waitForTimeout(3000);
await shoot('match');
const ended = await waitForLine('state Result', 240);
check('the autoplayed match ends in the result', ended >= 0);
await page.waitForTimeout(1500);
await shoot('result');
// The window's per-second lines during the match: frames drawn and the median of their cost.
const seconds = lines.slice(lines.findIndex((l) => l === 'state Game'), lines.findIndex((l) => l === 'state Result'))
  .filter((l) => l.startsWith('stats: ')).map((l) => [Number(/(\d+) frames/.exec(l)[1]), Number(/frame ([\d.]+) ms/.exec(l)[1])]);
const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
const frames = seconds.length ? [`in play ${median(seconds.map((s) => s[0]))} frames a second, ${median(seconds.map((s) => s[1]))} ms of work a frame (median of ${seconds.length} seconds)`] : [];
writeFileSync(path.join(out, 'match-console.txt'), lines.join('\n'));

// 4. The career outlasts a reload: the saves read back from IndexedDB are those written, and
// the title shows the played match's progress (its gauge is no longer that of a new career).
const files = async () => page.evaluate(() => {
  const FS = Module.FS, found = {};
  const walk = (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || name === 'writer.lock') continue;
      const p = dir + '/' + name;
      if (FS.isDir(FS.stat(p).mode)) walk(p);
      else found[p] = Array.from(FS.readFile(p)).join(',');
    }
  };
  walk('/data');
  return found;
});
const before = await files();
lines = [];
await page.goto(url + '?verbose');  // a reload, without the autoplay
check('the reloaded page reaches the title', (await waitForLine('state Title', 60)) >= 0);
await page.waitForTimeout(1500);
const after = await files();
const stores = Object.keys(before).filter((p) => p.includes('ObjDataStore'));
check('the saves are read back from IndexedDB as written',
  stores.length > 0 && stores.every((p) => after[p] === before[p]), `${stores.length} stores`);
box = await canvasBox();
await shoot('title-after-reload');
const progress = await ocr('title-progress', box, progressBox);
check('the title shows the career\'s progress', gauge(progress) !== '' && gauge(progress) !== '0/10', JSON.stringify(progress));

// 5. A second tab on the same origin is told the game is open elsewhere.
const second = await context.newPage();
await second.goto(url);
// Its message once the page has asked for the lock (a loaded machine takes seconds to get there).
await second.waitForFunction(() => document.getElementById('status').dataset.stopped, null, { timeout: 60000 }).catch(() => {});
const secondText = await second.locator('#message').textContent();
check('a second tab says the game is open in another tab', /another tab/.test(secondText) && await second.locator('#status').isVisible(), secondText);
await second.close();

console.log(`figures: ${firstLoad} bytes over the wire to the title, which was drawn ${titleMs} ms after navigation`);
if (soundsLine) console.log('figures: ' + soundsLine.replace('rimeholt: ', '') + ' before the game started');
for (const l of frames) console.log('figures: ' + l);
await browser.close();
console.log(`${results.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
