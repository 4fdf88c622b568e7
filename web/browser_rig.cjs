// For the browser tests and the browser benchmark: Debian's chromium, headless, driven over the
// DevTools protocol by puppeteer-core (never downloading a browser), and the real qorvweb on a
// free port in a fresh folder, its log lines kept to be waited for.
// Environment: QORVWEB, QORV_KIT (unless the caller names a kit), NODE_PATH (the packages).
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const kSkip = 77;
const kPatience = 30000;

function Check(condition, what) {
  if (!condition) throw new Error(what);
}

function FindChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// The server on a free port; its log lines are kept and can be waited for.
function StartServer(folder, kit = process.env.QORV_KIT) {
  const child = spawn(process.env.QORVWEB, [
    "--kit", kit, "--records", path.join(folder, "records"),
    "--work", path.join(folder, "sessions"), "--listen", "127.0.0.1:0",
  ], { stdio: ["ignore", "inherit", "pipe"] });
  const server = { child, lines: [], waiters: [] };
  let pending = "";
  child.stderr.on("data", (chunk) => {
    pending += chunk.toString();
    for (let end; (end = pending.indexOf("\n")) >= 0; pending = pending.slice(end + 1)) {
      server.lines.push(pending.slice(0, end));
    }
    server.waiters = server.waiters.filter((waiter) => !waiter());
  });
  return server;
}

function WaitForLine(server, text, from = 0) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no log line "${text}":\n${server.lines.join("\n")}`)), kPatience);
    const check = () => {
      const line = server.lines.slice(from).find((l) => l.includes(text));
      if (line === undefined) return false;
      clearTimeout(timer);
      resolve(line);
      return true;
    };
    if (!check()) server.waiters.push(check);
  });
}

function Gone(pid) {
  try {
    process.kill(pid, 0);
    return false;
  } catch (error) {
    return error.code === "ESRCH";
  }
}

// What the page's terminal holds: a row's text, the cursor.
async function Terminal(page) {
  return page.evaluate(() => {
    const buffer = window.qorvTerminal.buffer.active;
    const rows = [];
    for (let r = 0; r < 25; ++r) rows.push(buffer.getLine(buffer.viewportY + r).translateToString(true));
    return { rows, cursorRow: buffer.cursorY + 1, cursorColumn: buffer.cursorX + 1 };
  });
}

// Waits until some row of the page's terminal shows `text`.
async function WaitForText(page, text) {
  await page.waitForFunction((t) => {
    const buffer = window.qorvTerminal && window.qorvTerminal.buffer.active;
    if (!buffer) return false;
    for (let r = 0; r < 25; ++r) {
      if (buffer.getLine(buffer.viewportY + r).translateToString(true).includes(t)) return true;
    }
    return false;
  }, { timeout: kPatience, polling: "raf" }, text).catch(async (error) => {
    throw new Error(`"${text}" did not show (${error.message}):\n${(await Terminal(page)).rows.join("\n")}`);
  });
}

// Types as a visitor does: the text, and Enter for each carriage return.
async function Type(page, keys) {
  const parts = keys.split("\r");
  for (let i = 0; i < parts.length; ++i) {
    if (parts[i]) await page.keyboard.type(parts[i]);
    if (i < parts.length - 1) await page.keyboard.press("Enter");
  }
}

async function OpenPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  await page.goto(url);
  await page.waitForFunction(() => window.qorvTerminal !== undefined, { timeout: kPatience });
  return page;
}

// Runs `work(browser, url, server, folder)` with chromium and a server of their own, and cleans
// up after; kSkip when chromium cannot start here. `kit`: the server's kit folder.
async function WithBrowserAndServer(work, kit) {
  const puppeteer = require("puppeteer-core");
  const chromium = FindChromium();
  if (!chromium) {
    console.log("SKIP: chromium cannot start: it is not installed (no chromium on PATH, CHROMIUM unset)");
    return kSkip;
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "qorvweb-browser-"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qorvweb-chromium-"));
  const flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root; elsewhere it stays on.
  if (process.getuid() === 0) flags.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args: flags });
  } catch (error) {
    console.log(`SKIP: chromium cannot start: ${error.message.split("\n")[0]}`);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(folder, { recursive: true, force: true });
    return kSkip;
  }
  const server = StartServer(folder, kit);
  try {
    const port = (await WaitForLine(server, "listening on")).match(/127\.0\.0\.1:(\d+)/)[1];
    return await work(browser, `http://127.0.0.1:${port}/`, server, folder);
  } finally {
    await browser.close();
    server.child.kill("SIGTERM");
    await new Promise((resolve) => server.child.exitCode !== null ? resolve() : server.child.on("exit", resolve));
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Exit status 0 passed, 1 failed, 77 skipped.
function RunMain(main) {
  main().then((status) => process.exit(status), (error) => {
    console.error(`FAIL: ${error.stack || error}`);
    process.exit(1);
  });
}

module.exports = {
  kSkip, kPatience, Check, Gone, Terminal, WaitForText, Type, OpenPage, StartServer, WaitForLine,
  WithBrowserAndServer, RunMain,
};
