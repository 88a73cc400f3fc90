// A setup handed out as a link: the page's address names the fields and
// the box, follows them as they change, and survives reload, Back and
// Forward; served from a web server, the page installs and opens offline.
// Debian's Chromium, or Firefox (NELIN_BROWSER=firefox), driven through the
// page's own controls.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { addressRows as rows, defaults, names, options } from "./address_rows.mjs";
import { batch, chromiumOnly, inFirefox, launch, launchWithProfile, open, openIn, pagePath, savedLog, untilReady }
  from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const fileAddress = pathToFileURL(pagePath).href;

// The fields, the box and whether a note shows, as the page holds them.
async function shown(page) {
  return page.evaluate((count) => ({
    texts: Array.from({ length: count }, (_, i) => document.getElementById(`Edit${i + 1}`).value),
    diode: document.getElementById("CheckBox1").checked,
    note: document.getElementById("address-note").hidden ? "" : document.getElementById("address-note").textContent,
  }), names.length);
}

// "Vykresli", then the log as the page shows it: nelin-batch's log
// written to standard output.
async function shownLog(page) {
  await page.click("#Button1");
  return Buffer.from(await page.evaluate(() => document.getElementById("Memo1").textContent));
}

// "Vykresli", then the log "Ulož" saves.
async function runLog(page) {
  await page.click("#Button1");
  return savedLog(page);
}

test("an address fills the fields and the box, and a run gives nelin-batch's log", async () => {
  const page = await open(browser);
  for (const row of rows) {
    // Each address opened afresh, not as a jump within the page.
    await page.goto("about:blank");
    await page.goto(fileAddress + row.fragment);
    await untilReady(page);
    const expected = { ...defaults, ...row.set };
    const state = await shown(page);
    assert.deepEqual(state.texts, names.map((name) => expected[name]), row.name);
    assert.equal(state.diode, row.diode, row.name);
    if (row.note) assert.match(state.note, new RegExp(row.note.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")), row.name);
    else assert.equal(state.note, "", row.name);
    assert.deepEqual(await shownLog(page), batch(options(row.set, row.diode)).stdout, row.name);
  }
  await page.context().close();
});

test("typing follows in the address; reload, Back and Forward keep the setup and the mode", async () => {
  const page = await open(browser);
  const entries = await page.evaluate(() => history.length);
  await page.fill("#Edit1", "");
  await page.focus("#Edit1");
  await page.keyboard.type("1000");
  await page.fill("#Edit7", "");
  await page.focus("#Edit7");
  await page.keyboard.type("-0.05");
  await page.click("#CheckBox1");
  assert.equal(new URL(page.url()).hash, "#steps=1000&uc=-0.05&diode=1");
  assert.equal(await page.evaluate(() => history.length), entries, "no history entry per keystroke");
  const expected = batch(["--steps", "1000", "--uc", "-0.05", "--diode", "--log", "-"]).stdout;
  const check = async (what) => {
    await untilReady(page);
    const state = await shown(page);
    assert.deepEqual(state.texts, ["1000", "0.0001", "0.12", "1000", "0.01", "0.0001", "-0.05"], what);
    assert.equal(state.diode, true, what);
    assert.deepEqual(await runLog(page), expected, what);
  };
  await page.reload();
  await check("after reload");
  // Firefox under its driver does not go Back from here: neither the
  // driver's command nor history.back() leaves the page.
  if (!inFirefox) {
    await page.goto("about:blank");
    await page.goBack();
    await check("after Back");
    await page.goForward();
    await page.goBack();
    await check("after Forward and Back");
  }
  // Unticking follows too, and a reload then runs without the diode.
  await page.click("#CheckBox1");
  assert.equal(new URL(page.url()).hash, "#steps=1000&uc=-0.05");
  await page.reload();
  await untilReady(page);
  assert.equal((await shown(page)).diode, false);
  assert.deepEqual(await runLog(page), batch(["--steps", "1000", "--uc", "-0.05", "--log", "-"]).stdout);
  await page.context().close();
});

test("the single file from disk registers no service worker", async () => {
  const page = await open(browser);
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
  // A file's origin can hold no registration: asking for them is refused
  // or finds none.
  assert.equal(await page.evaluate(() => (navigator.serviceWorker
    ? navigator.serviceWorker.getRegistrations().then((found) => found.length, () => 0) : 0)), 0);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// A static web server on this machine's loopback, serving a copy of the site.
async function serve(folder) {
  const server = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
                       { stdio: ["ignore", "pipe", "pipe"] });
  let port = 0;
  const listen = (data) => {
    const match = String(data).match(/port (\d+)/);
    if (match) port = Number(match[1]);
  };
  server.stdout.on("data", listen);
  server.stderr.on("data", listen);
  for (let i = 0; i < 100 && !port; ++i) await new Promise((resolve) => setTimeout(resolve, 50));
  assert.ok(port, "the web server did not start");
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

test("served: installable, its icons as declared, offline after one visit with its sweep, a new version taken",
     { skip: chromiumOnly("tell whether a page installs") }, async () => {
  const folder = mkdtempSync(join(tmpdir(), "nelin-site-"));
  cpSync(join(dirname(pagePath), "site"), folder, { recursive: true });
  const server = await serve(folder);
  const profile = mkdtempSync(join(tmpdir(), "nelin-profile-"));
  const context = await launchWithProfile(profile);
  try {
    const page = await openIn(context, server.url + "#steps=700&diode=1");
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(folder, "manifest.webmanifest"), "utf-8"));
    assert.equal(manifest.display, "standalone");
    for (const icon of manifest.icons) {
      const png = readFileSync(join(folder, icon.src));
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    const expected = batch(["--steps", "700", "--diode", "--log", "-"]).stdout;
    // Controlled by the worker from the next load on.
    await page.reload();
    await untilReady(page);
    await page.context().setOffline(true);
    await page.reload();
    await untilReady(page);
    assert.deepEqual((await shown(page)).texts[0], "700");
    assert.deepEqual(await runLog(page), expected, "offline");
    // The sweep's workers run under the served page's content policy too.
    await page.click("#sweep-run");
    await page.waitForFunction(() => document.getElementById("sweep-status").textContent === "hotovo: 26 z 26 behov");
    // A new version published: the next online visit shows it.
    await page.context().setOffline(false);
    const index = join(folder, "index.html");
    writeFileSync(index, readFileSync(index, "utf-8").replace("<title>", '<meta name="nelin-version" content="2">\n<title>'));
    const later = new Date(Date.now() + 10000);
    utimesSync(index, later, later);
    await page.reload();
    await untilReady(page);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="nelin-version"]')?.content), "2");
  } finally {
    await context.close();
    server.close();
    rmSync(folder, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
});
