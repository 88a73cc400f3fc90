// The page in Debian's Firefox, driven over WebDriver BiDi: it opens from
// disk, and a full run shows nelin-batch's log.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { addressRows, defaults, names, options } from "./address_rows.mjs";
import { keepOfferedFiles } from "./offered.mjs";

const port = 9300 + (process.pid % 600);

async function firefox() {
  const profile = mkdtempSync(join(tmpdir(), "nelin-firefox-"));
  const child = spawn("firefox-esr", ["--headless", "--no-remote", "--profile", profile, `--remote-debugging-port=${port}`,
                                      "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  let listening = false;
  child.stderr.on("data", (data) => { if (String(data).includes("WebDriver BiDi listening")) listening = true; });
  for (let i = 0; i < 300 && !listening; ++i) await new Promise((resolve) => setTimeout(resolve, 100));
  assert.ok(listening, "Firefox offered no WebDriver BiDi");
  const socket = new WebSocket(`ws://127.0.0.1:${port}/session`);
  await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
  let next = 0;
  const pending = new Map();
  socket.onmessage = (message) => {
    const answer = JSON.parse(message.data);
    if (pending.has(answer.id)) pending.get(answer.id)(answer);
  };
  const send = (method, params) => new Promise((resolve) => {
    pending.set(++next, resolve);
    socket.send(JSON.stringify({ id: next, method, params }));
  });
  await send("session.new", { capabilities: {} });
  const context = (await send("browsingContext.getTree", {})).result.contexts[0].context;
  const evaluate = async (expression) =>
    (await send("script.evaluate", { expression, target: { context }, awaitPromise: true })).result.result.value;
  const close = () => {
    socket.close();
    child.kill();
    rmSync(profile, { recursive: true, force: true });
  };
  return { send, context, evaluate, close };
}

// What the page shows: the seven fields, the box and whether a note
// shows, as JSON.
const shown = "JSON.stringify([1, 2, 3, 4, 5, 6, 7].map((i) => document.getElementById('Edit' + i).value)" +
              ".concat(document.getElementById('CheckBox1').checked, !document.getElementById('address-note').hidden))";

// "Vykresli", and the log the page shows.
async function runLog(browser) {
  await browser.evaluate("document.getElementById('Button1').click(); 1");
  return browser.evaluate("document.getElementById('Memo1').textContent");
}

// Opens the page at the address (the file, with a fragment) afresh.
async function openAt(browser, fragment = "") {
  const url = pathToFileURL(process.env.NELIN_PAGE).href + fragment;
  await browser.send("browsingContext.navigate", { context: browser.context, url: "about:blank", wait: "complete" });
  await browser.send("browsingContext.navigate", { context: browser.context, url, wait: "complete" });
  await ready(browser);
}

// Waits until the page says it is usable.
async function ready(browser) {
  let state = "";
  for (let i = 0; i < 100 && state !== "true"; ++i) {
    state = await browser.evaluate("document.body.dataset.ready || ''");
    if (state !== "true") await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.equal(state, "true");
}

const skip = typeof WebSocket === "undefined" ? "this Node.js has no WebSocket client" : false;

test("opens from disk in Firefox and shows nelin-batch's log", { skip }, async () => {
  const browser = await firefox();
  try {
    await openAt(browser);
    await browser.evaluate("document.getElementById('CheckBox1').click(); 1");
    assert.equal(await runLog(browser), spawnSync(process.env.NELIN_BATCH, ["--diode"]).stdout.toString());
  } finally {
    browser.close();
  }
});

// Firefox restores form fields and keeps pages in its back-forward cache:
// whatever it restores, the fields, the box and the mode the core runs
// with are the address's.
test("an address's setup survives a reload in Firefox, the box and the mode alike", { skip }, async () => {
  const browser = await firefox();
  try {
    await openAt(browser, "#steps=7&diode=1");
    assert.equal(await browser.evaluate(shown), JSON.stringify(["7", "0.0001", "0.12", "1000", "0.01", "0.0001", "0.1", true, false]));
    // A field typed into and the box unticked follow in the address.
    await browser.evaluate("const f = document.getElementById('Edit3'); f.value = '0.15';" +
                           "f.dispatchEvent(new Event('input', { bubbles: true }));" +
                           "document.getElementById('CheckBox1').click(); 1");
    assert.equal(await browser.evaluate("location.hash"), "#steps=7&uo=0.15");
    await browser.send("browsingContext.reload", { context: browser.context, wait: "complete" });
    await ready(browser);
    assert.equal(await browser.evaluate(shown), JSON.stringify(["7", "0.0001", "0.15", "1000", "0.01", "0.0001", "0.1", false, false]));
    assert.equal(await runLog(browser), spawnSync(process.env.NELIN_BATCH, ["--steps", "7", "--uo", "0.15"]).stdout.toString());
  } finally {
    browser.close();
  }
});

test("every address of the table fills the fields and the box in Firefox too", { skip }, async () => {
  const browser = await firefox();
  try {
    for (const row of addressRows) {
      await openAt(browser, row.fragment);
      const expected = { ...defaults, ...row.set };
      assert.equal(await browser.evaluate(shown), JSON.stringify([...names.map((name) => expected[name]), row.diode, !!row.note]),
                   row.name);
      assert.equal(await runLog(browser), spawnSync(process.env.NELIN_BATCH, options(row.set, row.diode)).stdout.toString(),
                   row.name);
    }
  } finally {
    browser.close();
  }
});

test("a sweep runs in Firefox's workers from disk and saves nelin-batch's summary", { skip }, async () => {
  const browser = await firefox();
  const out = mkdtempSync(join(tmpdir(), "nelin-sweep-"));
  try {
    await openAt(browser, "#steps=300&uc=0.001&diode=1");
    // The summary as the page offers it, kept from its link instead of
    // downloaded.
    await browser.evaluate(`(${keepOfferedFiles})();
      window.keepOffered = true;
      const set = (id, value) => { document.getElementById(id).value = value; };
      set("sweep-field", "uo"); set("sweep-from", "0"); set("sweep-to", "0.25"); set("sweep-step", "0.05");
      document.getElementById("sweep-run").click(); 1`);
    let status = "";
    for (let i = 0; i < 300 && !status.startsWith("hotovo"); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      status = await browser.evaluate("document.getElementById('sweep-status').textContent");
    }
    assert.equal(status, "hotovo: 6 z 6 behov");
    await browser.evaluate("document.getElementById('sweep-save').click(); 1");
    let offered = [];
    for (let i = 0; i < 50 && offered.length === 0; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      offered = JSON.parse(await browser.evaluate("JSON.stringify(window.offered)"));
    }
    const made = spawnSync(process.env.NELIN_BATCH, ["--sweep", "uo=0:0.25:0.05", "--steps", "300", "--uc", "0.001",
                                                    "--diode", "--measure", "--outputs", "none", "--out", join(out, "runs")]);
    assert.equal(made.status, 0, made.stderr.toString());
    assert.equal(offered.length, 1);
    const [[name, bytes]] = offered;
    assert.equal(name, "summary.csv");
    assert.deepEqual(Buffer.from(bytes, "base64"), readFileSync(join(out, "runs", "summary.csv")));
  } finally {
    browser.close();
    rmSync(out, { recursive: true, force: true });
  }
});
