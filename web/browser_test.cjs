// qorvweb in a real browser: Debian's chromium, headless, driven over the DevTools protocol by
// puppeteer-core (never downloading a browser). One visitor works the musician's worked example
// (the role chosen by dragging the mouse over the menu) and the records folder must then hold
// its record byte for byte; the menu's screenshot shows the program's colours; a second visitor
// closes the tab in the middle of a form and leaves nothing behind.
// Environment: QORVWEB, QORV_KIT, WORKED_EXAMPLE_JSON (the programs), NODE_PATH (the packages).
// Exit status 0 passed, 1 failed, 77 skipped (chromium cannot start here).
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { kPatience, Check, Gone, Terminal, Type, OpenPage, WaitForLine, WithBrowserAndServer, RunMain } =
  require("./browser_rig.cjs");

async function CellColors(page, row, column) {
  return page.evaluate((r, c) => {
    const buffer = window.qorvTerminal.buffer.active;
    const cell = buffer.getLine(buffer.viewportY + r - 1).getCell(c - 1);
    return { rgb: cell.isBgRGB() && cell.isFgRGB(), fg: cell.getFgColor(), bg: cell.getBgColor() };
  }, row, column);
}

function Shows(screen, cue) {
  if (cue.kind === "start") return screen.cursorRow === 25 && screen.cursorColumn === 79;
  return screen.rows[cue.row - 1].includes(cue.text);
}

async function WaitForCue(page, cue) {
  await page.waitForFunction((c) => {
    const buffer = window.qorvTerminal && window.qorvTerminal.buffer.active;
    if (!buffer) return false;
    if (c.kind === "start") return buffer.cursorY === 24 && buffer.cursorX === 78;
    return buffer.getLine(buffer.viewportY + c.row - 1).translateToString(true).includes(c.text);
  }, { timeout: kPatience, polling: "raf" }, cue).catch(async (error) => {
    throw new Error(`${cue.kind} "${cue.text}" did not show (${error.message}):\n${(await Terminal(page)).rows.join("\n")}`);
  });
}

async function CellCentre(page, row, column) {
  const box = await page.$eval(".xterm-screen", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return { x: box.x + ((column - 0.5) * box.width) / 80, y: box.y + ((row - 0.5) * box.height) / 25 };
}

// The menu's colours on the screen are the program's: items light blue (VGA colour 9) on black,
// the highlighted one black on 9, which the text mode shows as blue (colour 1) and blinking,
// since the background's high bit is the blink bit.
async function CheckMenuColours(page) {
  const { PNG } = require("pngjs");
  const screen = await Terminal(page);
  const highlighted = screen.rows[17].indexOf("apply as artist");
  const plain = screen.rows[18].indexOf("apply as musician");
  Check(highlighted > 0 && plain > 0, `the menu is not where it belongs:\n${screen.rows.join("\n")}`);
  const lightBlue = 0x5555ff;
  const blue = 0x0000aa;
  const cases = [
    { row: 18, column: highlighted, bg: blue, fg: 0x000000 },  // the blank before the text
    { row: 18, column: highlighted + 1, bg: blue, fg: 0x000000 },
    { row: 19, column: plain, bg: 0x000000, fg: lightBlue },
    { row: 19, column: plain + 1, bg: 0x000000, fg: lightBlue },
  ];
  const shot = PNG.sync.read(await page.screenshot({ type: "png" }));
  for (const c of cases) {
    const colors = await CellColors(page, c.row, c.column);
    Check(colors.rgb && colors.bg === c.bg && colors.fg === c.fg,
          `cell ${c.row},${c.column} has ${JSON.stringify(colors)}, not bg ${c.bg.toString(16)} fg ${c.fg.toString(16)}`);
    if ((await Terminal(page)).rows[c.row - 1][c.column - 1] !== " ") continue;
    const centre = await CellCentre(page, c.row, c.column);
    const at = (Math.round(centre.y) * shot.width + Math.round(centre.x)) * 4;
    const pixel = (shot.data[at] << 16) | (shot.data[at + 1] << 8) | shot.data[at + 2];
    Check(pixel === c.bg, `the screenshot shows ${pixel.toString(16)} at cell ${c.row},${c.column}, not ${c.bg.toString(16)}`);
  }
}

async function DragTo(page, path) {
  const [first, ...rest] = await Promise.all(path.map(([row, column]) => CellCentre(page, row, column)));
  await page.mouse.move(first.x, first.y);
  await page.mouse.down();
  for (const point of rest) await page.mouse.move(point.x, point.y, { steps: 4 });
  await page.mouse.up();
}

// Clicks each link that `selector` finds and waits for its download to finish; their file names.
async function DownloadEach(browser, page, selector, folder) {
  const client = await browser.target().createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  const names = [];
  for (const link of await page.$$(selector)) {
    const name = await link.evaluate((a) => a.download);
    const done = new Promise((resolve) => {
      const listen = (event) => {
        if (event.state === "inProgress") return;
        client.off("Browser.downloadProgress", listen);
        resolve(event.state);
      };
      client.on("Browser.downloadProgress", listen);
    });
    await link.click();
    Check((await done) === "completed", `the download of ${name} did not complete`);
    names.push(name);
  }
  await client.detach();
  return names;
}

async function WholeForm(browser, url, server, folder, example) {
  const page = await OpenPage(browser, url);
  const [start, menu, confirm, ...rest] = example.cues;
  await WaitForCue(page, start);
  await Type(page, start.keys);
  await WaitForCue(page, menu);
  await CheckMenuColours(page);
  // Pressed on the artist, dragged down past the musician and back, released on the musician.
  await DragTo(page, [[18, 40], [20, 40], [19, 33]]);
  await WaitForCue(page, confirm);
  await Type(page, "Yes\r");
  for (const cue of rest) {
    await WaitForCue(page, cue);
    await Type(page, cue.keys);
  }
  await page.waitForFunction(() => document.getElementById("status").dataset.ended === "yes", { timeout: kPatience });
  await WaitForLine(server, "session 1 end: finished");
  const records = fs.readdirSync(path.join(folder, "records"));
  Check(records.length === 1 && records[0].endsWith(".mus"), `records: ${records}`);
  const said = await page.$eval("#status", (e) => e.textContent);
  Check(said === `Received as ${records[0]}`, `the page says "${said}"`);
  const record = fs.readFileSync(path.join(folder, "records", records[0]));
  Check(record.equals(Buffer.from(example.record, "latin1")),
        `the record differs (${record.length} bytes, not ${example.record.length}):\n${record}`);
  // The visitor's own copies, downloaded as a visitor does, by clicking the page's links: code
  // page 437 and UTF-8 (the same bytes for these answers).
  const downloads = fs.mkdtempSync(path.join(folder, "downloads-"));
  const names = await DownloadEach(browser, page, "#copies a", downloads);
  Check(names.length === 2 && names[0] === records[0] && names[1].endsWith(".txt"), `the copies: ${names}`);
  for (const name of names) {
    Check(fs.readFileSync(path.join(downloads, name)).equals(record), `the copy ${name} differs from the record`);
  }
  Check(fs.readdirSync(path.join(folder, "sessions")).length === 0, "a session folder is left");
  await page.close();
}

async function TabClosedMidForm(browser, url, server, folder, example) {
  const from = server.lines.length;
  const page = await OpenPage(browser, url);
  const [start, menu, confirm, first, second] = example.cues;
  for (const cue of [start, menu, confirm, first]) {
    await WaitForCue(page, cue);
    await Type(page, cue.keys);
  }
  await WaitForCue(page, second);
  const started = await WaitForLine(server, "start:", from);
  const pid = Number(started.slice(started.lastIndexOf("program ") + 8));
  const session = started.match(/session (\d+) start/)[1];
  await page.close();
  const deadline = Date.now() + 1000;
  while (!Gone(pid) && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 5));
  Check(Gone(pid), `the program ${pid} still runs a second after the tab closed`);
  await WaitForLine(server, `session ${session} end: visitor left`, from);
  Check(fs.readdirSync(path.join(folder, "records")).length === 1, "the abandoned form left a record");
  Check(fs.readdirSync(path.join(folder, "sessions")).length === 0, "the abandoned form left its folder");
}

async function Main() {
  return WithBrowserAndServer(async (browser, url, server, folder) => {
    const example = (role) => JSON.parse(execFileSync(process.env.WORKED_EXAMPLE_JSON, [role]).toString());
    await WholeForm(browser, url, server, folder, example("1"));
    await TabClosedMidForm(browser, url, server, folder, example("0"));
    console.log("PASS: a whole form in chromium, the menu's colours, a tab closed in the middle of a form");
    return 0;
  });
}

RunMain(Main);
