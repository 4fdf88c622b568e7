// The viewer in a real browser: the page with "?viewer" gets fliview in a folder of the kit's
// animations. The visitor ends the intro's pause, reads the banner, the listing and the prompt
// in the page's terminal, plays an animation and stops it with a key; the page then says the
// viewer has ended, and neither a record nor a session folder is left.
// Environment: QORVWEB, QORV_KIT (the programs), NODE_PATH (the packages).
"use strict";

const fs = require("fs");
const path = require("path");
const { kPatience, Check, Terminal, Type, OpenPage, WaitForText, WaitForLine, WithBrowserAndServer, RunMain } =
  require("./browser_rig.cjs");

async function WholeViewer(browser, url, server, folder) {
  const page = await OpenPage(browser, `${url}?viewer`);
  const started = await WaitForLine(server, "viewer program");
  const session = started.match(/session (\d+) start/)[1];
  Check(await page.$eval("#to-viewer", (a) => a.getAttribute("aria-current") === "page"),
        "the page does not mark the viewer as the one shown");
  // Typed during the intro, the Enter waits for the pause, as on the PC.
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
}

RunMain(() => WithBrowserAndServer(async (browser, url, server, folder) => {
  await WholeViewer(browser, url, server, folder);
  console.log("PASS: the viewer in chromium: the intro's pause, the listing and prompt, an animation stopped by a key");
  return 0;
}));
