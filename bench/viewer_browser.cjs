// a.fli in the browser through the web door: Debian's chromium (headless) on qorvweb's viewer
// page, fliview's sixel pictures drawn by the page's terminal. Counted at each of the browser's
// paints (requestAnimationFrame): a paint at which some row of the terminal holds a picture it
// did not hold at the paint before is a frame shown (one whose bands come on either side of a
// paint counts at both). Over one loop of the file after a warm-up:
// the frames shown beside the frames of a loop that change the picture (as ffmpeg decodes the
// file, in the same run), and min/median/max frames shown in each second.
// Environment: QORVWEB, QORV_KIT (a kit folder holding a.fli), NODE_PATH (the packages).
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Check, Type, OpenPage, WaitForText, WaitForLine, WithBrowserAndServer, RunMain } =
  require("../web/browser_rig.cjs");

const kWarmUpMs = 2000;
const kWindowMs = 1000;

// The file's frame count and rate (70 ticks a second over the header's ticks per frame), and how
// many frames of a loop change the picture: the ring frame leads back to the first picture.
function FileFacts(file) {
  const header = fs.readFileSync(file).subarray(0, 20);
  const frames = header.readUInt16LE(6);
  const rate = 70 / header.readUInt16LE(16);
  const pictures = execFileSync("ffmpeg", ["-v", "error", "-f", "flic", "-i", file, "-f", "rawvideo",
                                           "-pix_fmt", "rgb24", "-"], { maxBuffer: 1 << 28 });
  const size = 320 * 200 * 3;
  Check(pictures.length === (frames + 1) * size, `ffmpeg gave ${pictures.length / size} frames, not ${frames} and the ring`);
  const picture = (i) => pictures.subarray(i * size, (i + 1) * size);
  let changes = 0;
  for (let i = 1; i <= frames; ++i) changes += picture(i).equals(picture(i - 1)) ? 0 : 1;
  return { frames, rate, changes, loopMs: (1000 * frames) / rate };
}

function Summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
}

async function CountFramesShown(page) {
  await page.evaluate(() => {
    const term = window.qorvTerminal;
    const images = window.qorvImages;
    const held = [];
    window.qorvFramesShown = [];
    const paint = (now) => {
      let changed = false;
      for (let row = 0; row < term.rows; ++row) {
        const image = images.getImageAtBufferCell(0, term.buffer.active.viewportY + row);
        if (image !== held[row]) {
          held[row] = image;
          changed = changed || image !== undefined;
        }
      }
      if (changed) window.qorvFramesShown.push(now);
      requestAnimationFrame(paint);
    };
    requestAnimationFrame(paint);
  });
}

RunMain(() => WithBrowserAndServer(async (browser, url, server) => {
  const page = await OpenPage(browser, `${url}?viewer`);
  await WaitForLine(server, "viewer program");
  await CountFramesShown(page);
  await Type(page, "\r");
  await WaitForText(page, "Enter a filename to view:");
  const intro = await page.evaluate(() => window.qorvFramesShown.length);
  Check(intro > 0, "no picture in pixels: the intro drew no sixel in the page's terminal");
  await Type(page, "a.fli\r");
  await page.waitForFunction((n) => window.qorvFramesShown.length > n, { timeout: 30000 }, intro);
  const file = FileFacts(path.join(process.env.QORV_KIT, "a.fli"));
  const start = (await page.evaluate(() => performance.now())) + kWarmUpMs;
  await new Promise((resolve) => setTimeout(resolve, kWarmUpMs + file.loopMs + 500));
  const shown = (await page.evaluate(() => window.qorvFramesShown)).filter((t) => t >= start && t < start + file.loopMs);
  const rates = [];
  for (let from = start; from + kWindowMs <= start + file.loopMs; from += kWindowMs) {
    rates.push(shown.filter((t) => t >= from && t < from + kWindowMs).length / (kWindowMs / 1000));
  }
  const { min, median, max } = Summary(rates);
  console.log(`a.fli in chromium through qorvweb's viewer (sixel, 80x25 cells), one loop of ` +
              `${(file.loopMs / 1000).toFixed(1)} s: ${shown.length} frames shown of the ${file.changes} of ` +
              `its ${file.frames} frames that change the picture (${((100 * shown.length) / file.changes).toFixed(1)} %), ` +
              `${((1000 * shown.length) / file.loopMs).toFixed(2)} a second of ` +
              `${((1000 * file.changes) / file.loopMs).toFixed(2)}; per second min ${min} median ${median} ` +
              `max ${max} (${rates.length} windows of 1 s; the file's rate ${file.rate.toFixed(1)})`);
  await Type(page, "q");
  return 0;
}, process.env.QORV_KIT));
