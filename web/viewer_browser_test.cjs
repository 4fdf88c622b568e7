// The viewer in a real browser: the page with "?viewer" gets fliview in a folder of the kit's
// animations. During the intro's pause the page shows the intro's last frame in pixels (sixel,
// drawn by the terminal's image addon): the screenshot's picture is 4:3, as large as the
// terminal allows, and its colours are those of the frame as ffmpeg decodes it. The visitor
// ends the pause, reads the banner, the listing and the prompt in the page's terminal, plays an
// animation and stops it with a key; the page then says the viewer has ended, and neither a
// record nor a session folder is left.
// Environment: QORVWEB, QORV_KIT (the programs), NODE_PATH (the packages).
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { PNG } = require("pngjs");
const { kPatience, Check, Terminal, Type, OpenPage, WaitForText, WaitForLine, WithBrowserAndServer, RunMain } =
  require("./browser_rig.cjs");

const kWidth = 320;
const kHeight = 200;
// Mean difference per channel (0-255) of a picture whose colours are the frame's: the 6-bit
// DAC's widening and the edges of pixels scaled by a fraction stay well under it.
const kMostMeanError = 8;

// The last frame of the intro before its ring frame (which gives the first again), as ffmpeg
// decodes it: 320x200 RGB.
function IntroLastFrame() {
  const frames = execFileSync("ffmpeg", ["-v", "error", "-f", "flic", "-i", path.join(process.env.QORV_KIT, "play.dat"),
                                         "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], { maxBuffer: 1 << 27 });
  const size = kWidth * kHeight * 3;
  const count = frames.length / size;
  Check(Number.isInteger(count) && count > 2, `ffmpeg gave ${frames.length} bytes for the intro`);
  return frames.subarray((count - 2) * size, (count - 1) * size);
}

// What the visitor sees of the terminal: its screenshot.
async function ScreenShot(page) {
  const clip = await page.$eval(".xterm-screen", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return PNG.sync.read(await page.screenshot({ type: "png", clip }));
}

// The picture at the top left: the box of every pixel that is not the terminal's black.
function PictureBox(shot) {
  let width = 0;
  let height = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const at = (y * shot.width + x) * 4;
      if (shot.data[at] + shot.data[at + 1] + shot.data[at + 2] > 24) {
        width = Math.max(width, x + 1);
        height = Math.max(height, y + 1);
      }
    }
  }
  return { width, height };
}

// Each pixel of the box against the frame's pixel it stands for.
function MeanError(shot, box, frame) {
  if (box.width === 0 || box.height === 0) return Infinity;
  let sum = 0;
  for (let y = 0; y < box.height; ++y) {
    for (let x = 0; x < box.width; ++x) {
      const at = (y * shot.width + x) * 4;
      const from = (Math.floor((y * kHeight) / box.height) * kWidth + Math.floor((x * kWidth) / box.width)) * 3;
      for (let c = 0; c < 3; ++c) sum += Math.abs(shot.data[at + c] - frame[from + c]);
    }
  }
  return sum / (3 * box.width * box.height);
}

// Waits until the intro's last frame shows: the pause after the intro keeps it.
async function CheckIntroPicture(page, frame) {
  const deadline = Date.now() + kPatience;
  let seen = { error: Infinity };
  while (Date.now() < deadline) {
    const shot = await ScreenShot(page);
    const box = PictureBox(shot);
    seen = { shot, box, error: MeanError(shot, box, frame) };
    if (seen.error < kMostMeanError) break;
  }
  const { shot, box, error } = seen;
  Check(error < kMostMeanError, `the intro's last frame did not show: mean error ${error} over ${JSON.stringify(box)}`);
  Check(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the picture is ${box.width}x${box.height}, not 4:3`);
  const largest = Math.min(shot.height, (shot.width * 3) / 4);
  Check(box.height >= 0.9 * largest, `the picture is ${box.width}x${box.height} in a terminal of ${shot.width}x${shot.height}`);
  return `${box.width}x${box.height}, mean error ${error.toFixed(2)}`;
}

async function WholeViewer(browser, url, server, folder) {
  const page = await OpenPage(browser, `${url}?viewer`);
  const started = await WaitForLine(server, "viewer program");
  const session = started.match(/session (\d+) start/)[1];
  Check(await page.$eval("#to-viewer", (a) => a.getAttribute("aria-current") === "page"),
        "the page does not mark the viewer as the one shown");
  const picture = await CheckIntroPicture(page, IntroLastFrame());
  // The pause after the intro ends with Enter.
  await Type(page, "\r");
  await WaitForText(page, "Enter a filename to view:");
  const listing = (await Terminal(page)).rows.join("\n");
  for (const text of ["Dravok ZuN '95", "Current Directory holds:(*.FLI)", /^bars +fli /m, /^plasma +fli /m,
                      /2 file\(s\)/]) {
    Check(typeof text === "string" ? listing.includes(text) : text.test(listing), `the terminal does not show ${text}:\n${listing}`);
  }
  await Type(page, "bars.fli\r");
  await WaitForLine(server, `session ${session}`);
  // The prompt's line goes once the animation's picture is up; any key then ends it.
  await page.waitForFunction(() => {
    const buffer = window.qorvTerminal.buffer;
    return buffer.active === buffer.alternate;
  }, { timeout: kPatience, polling: "raf" });
  await page.keyboard.press("q");
  await page.waitForFunction(() => document.getElementById("status").dataset.ended === "yes", { timeout: kPatience });
  await WaitForLine(server, `session ${session} end: viewer ended`);
  const said = await page.$eval("#status", (e) => e.textContent);
  Check(said === "The viewer has ended.", `the page says "${said}"`);
  Check(fs.readdirSync(path.join(folder, "records")).length === 0, "the viewer left a record");
  Check(fs.readdirSync(path.join(folder, "sessions")).length === 0, "the viewer left its folder");
  await page.close();
  return picture;
}

RunMain(() => WithBrowserAndServer(async (browser, url, server, folder) => {
  const picture = await WholeViewer(browser, url, server, folder);
  console.log(`PASS: the viewer in chromium: the intro's last frame in pixels (${picture}), the listing and ` +
              "prompt, an animation stopped by a key");
  return 0;
}));
