// The page's terminal: exactly 80×25 cells, fed with the program's output and sending what is
// typed and clicked. Each message to the server is one kind byte and its body: "k" and the
// keys, "s" and "COLUMNS,ROWS". The server's binary messages are the program's output; its one
// text message says the record was received and holds it, offered here for download.
// With "?viewer" the page holds the animation viewer instead: its pictures come as sixel, drawn
// by the image addon, which also tells the program that the terminal shows sixel and its size
// in pixels.
"use strict";

(async () => {
  const viewer = new URLSearchParams(location.search).has("viewer");
  const status = document.getElementById("status");
  const current = document.getElementById(viewer ? "to-viewer" : "to-form");
  current.setAttribute("aria-current", "page");
  current.removeAttribute("href");
  if (viewer) {
    document.title = "QOrV animations";
    document.getElementById("about").textContent =
      "The QOrV animations: press Enter after the intro, then type the name of an animation and " +
      "Enter; any key ends it.";
  }
  const encoder = new TextEncoder();
  await document.fonts.load('16px "KitMono"');
  const term = new Terminal({
    cols: 80,
    rows: 25,
    fontFamily: '"KitMono", monospace',
    fontSize: 16,
    lineHeight: 1,
    scrollback: 0,
    drawBoldTextInBrightColors: false,
    theme: { background: "#000000", foreground: "#aaaaaa" },
  });
  const images = viewer ? new ImageAddon.ImageAddon() : null;
  if (images) term.loadAddon(images);
  term.open(document.getElementById("terminal"));
  term.focus();
  // For the browser's console, the browser tests and the benchmark: what the terminal holds.
  window.qorvTerminal = term;
  window.qorvImages = images;

  const target = viewer ? "viewer" : "session";
  const socket = new WebSocket(`${location.protocol === "https:" ? "wss" : "ws"}://${location.host}/${target}`);
  socket.binaryType = "arraybuffer";
  let opened = false;
  const send = (kind, body) => {
    if (socket.readyState === WebSocket.OPEN) socket.send(encoder.encode(kind + body));
  };
  socket.onopen = () => {
    opened = true;
    send("s", `${term.cols},${term.rows}`);
  };
  const offerCopies = (notice) => {
    status.textContent = `Received as ${notice.received}`;
    const copies = document.getElementById("copies");
    const offer = (text, name, blob) => {
      const link = document.createElement("a");
      link.textContent = text;
      link.download = name;
      link.href = URL.createObjectURL(blob);
      copies.append(link, " ");
    };
    const stem = notice.received.replace(/\.[a-z]+$/, "");
    offer("Your copy (code page 437, as the group reads it)", notice.received,
          new Blob([new Uint8Array(notice.cp437)], { type: "application/octet-stream" }));
    offer("Your copy (UTF-8)", `${stem}.txt`, new Blob([notice.utf8], { type: "text/plain;charset=utf-8" }));
  };
  socket.onmessage = (event) => {
    if (typeof event.data === "string") offerCopies(JSON.parse(event.data));
    else term.write(new Uint8Array(event.data));
  };
  socket.onclose = (event) => {
    const what = viewer ? "viewer" : "form";
    status.textContent = opened
      ? event.reason || `The ${what} has ended.`
      : `No place for the ${what} is free just now: please try again in a few minutes.`;
    status.dataset.ended = "yes";
  };
  term.onData((data) => send("k", data));
  // Older mouse reports are bytes, not text: each character stands for one byte.
  term.onBinary((data) => {
    if (socket.readyState !== WebSocket.OPEN) return;
    const bytes = Uint8Array.from(data, (c) => c.charCodeAt(0) & 0xff);
    const message = new Uint8Array(bytes.length + 1);
    message[0] = "k".charCodeAt(0);
    message.set(bytes, 1);
    socket.send(message);
  });
})();
