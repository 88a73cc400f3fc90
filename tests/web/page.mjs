// Debian's Chromium, headless, with the page opened from disk: what the
// browser tests and the benchmark share. With NELIN_BROWSER=firefox the
// browser tests run in Debian's Firefox instead.
import { chromium } from "playwright-core";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { launchFirefox } from "./firefox_page.mjs";
import { keepOfferedFiles } from "./offered.mjs";

export const pagePath = process.env.NELIN_PAGE;
export const batchPath = process.env.NELIN_BATCH;

const chromiumOptions = {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  // Root runs without the sandbox; nothing in the background may reach
  // for the network, which this machine does not have.
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
};

export const inFirefox = process.env.NELIN_BROWSER === "firefox";

// What a test needs that only Chromium's driver does (its DevTools
// protocol, a context without scripts): the test is skipped in Firefox,
// saying why.
export const chromiumOnly = (what) => (inFirefox ? `Firefox's driver cannot ${what}` : false);

export async function launch() {
  return inFirefox ? launchFirefox() : chromium.launch(chromiumOptions);
}

// A browser with a profile of its own in `folder`, as a person's browser
// is: one that can install a page, which a private context cannot.
export async function launchWithProfile(folder) {
  return chromium.launchPersistentContext(folder, { ...chromiumOptions, viewport: { width: 1366, height: 768 },
                                                    acceptDownloads: true });
}

// A page of the browser at a size, offline, with every request outside the
// file recorded, opened on nelin.html (or the address given) and waited for
// until usable.
// `prepare` gets the page before it is opened (to throttle its CPU, say).
export async function open(browser, viewport = { width: 1366, height: 768 }, address = pathToFileURL(pagePath).href,
                           device = {}, prepare = async () => {}) {
  // Offline but for a page served on this machine.
  const served = /^http:\/\/127\.0\.0\.1[:/]/.test(address);
  return openIn(await browser.newContext({ viewport, offline: !served, acceptDownloads: true, ...device }), address,
                prepare);
}

// The page at an address in a browser context of the caller's.
export async function openIn(context, address, prepare = async () => {}) {
  await context.addInitScript(keepOfferedFiles);
  const page = await context.newPage();
  page.requests = [];
  page.errors = [];
  page.on("request", (request) => {
    if (!/^(file|data|blob):/.test(request.url())) page.requests.push(request.url());
  });
  page.on("pageerror", (error) => page.errors.push(error.message));
  await prepare(page);
  await page.goto(address);
  await untilReady(page);
  return page;
}

// Until the page says it is ready, told by the page rather than asked each
// frame: the benchmark times the opening, and a poll would run on the
// page's own thread meanwhile.
export async function untilReady(page) {
  await page.evaluate(() => new Promise((resolve, reject) => {
    const ready = () => document.body.dataset.ready === "true";
    if (ready()) return resolve();
    const late = setTimeout(() => reject(new Error("the page did not become ready in 30 s")), 30000);
    const watch = new MutationObserver(() => {
      if (!ready()) return;
      watch.disconnect();
      clearTimeout(late);
      resolve();
    });
    watch.observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  }));
}

// The options of nelin-batch as the page's fields and box.
export async function setRun(page, options) {
  const fields = await page.$$eval(".fields input", (inputs) => inputs.map((input) => input.id));
  const names = ["steps", "step", "uo", "r", "l", "c", "uc"]; // Edit1 ... Edit7
  const texts = {};
  let diode = false, stepping = 0;
  for (let i = 0; i < options.length; ++i) {
    const name = options[i].replace(/^--/, "");
    if (name === "diode") diode = true;
    else if (name === "stepping") stepping = Number(options[++i]);
    else texts[name] = options[++i];
  }
  const defaults = { steps: "500", step: "0.0001", uo: "0.12", r: "1000", l: "0.01", c: "0.0001", uc: "0.1" };
  for (const [index, name] of names.entries()) {
    const edit = `#Edit${index + 1}`;
    // Put in as a paste puts it: whole, whatever the key filter would let
    // through (the runs include texts no key types).
    if (fields.includes(`Edit${index + 1}`)) {
      await page.$eval(edit, (input, text) => {
        input.value = text;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      }, texts[name] ?? defaults[name]);
    }
  }
  if ((await page.isChecked("#CheckBox1")) !== diode) await page.click("#CheckBox1");
  return stepping;
}

// Presses "Ulož" and returns the files it offers, by name.
export async function save(page) {
  await page.evaluate(() => { window.keepOffered = true; window.offered = []; });
  await page.click("#Button2");
  await page.waitForFunction(() => window.offered.length === 5);
  const offered = await page.evaluate(() => window.offered);
  return Object.fromEntries(offered.map(([name, bytes]) => [name, Buffer.from(bytes, "base64")]));
}

// Presses "Ulož" and returns the log it saves, in its bytes.
export async function savedLog(page) {
  const files = await save(page);
  return files[Object.keys(files).find((name) => name.endsWith(".txt"))];
}

// Puts text at the end of the log box as a phone's keyboard inserts it,
// without key events: once the box has been drawn with what the last press
// added, as a person sees it before typing.
export async function insertAtLogEnd(page, text) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.focus("#Memo1");
  await page.keyboard.press("Control+End");
  await page.keyboard.insertText(text);
}

// Presses "Ulož" and returns the files the browser downloads, by name;
// in Firefox, whose driver tells of no download, the files it offers.
export async function download(page) {
  if (inFirefox) return save(page);
  const files = {};
  const downloads = [];
  const listener = (download) => downloads.push(download);
  page.on("download", listener);
  await page.click("#Button2");
  for (let i = 0; i < 500 && downloads.length < 5; ++i) await page.waitForTimeout(20);
  page.off("download", listener);
  for (const download of downloads) files[download.suggestedFilename()] = readFileSync(await download.path());
  return files;
}

export function batch(options) {
  return spawnSync(batchPath, options);
}

// Closes the message box with its button and returns its caption, text and
// whether it shows the stop icon; null when none is open.
export async function closeMessage(page) {
  if (!(await page.isVisible("#message"))) return null;
  const message = await page.evaluate(() => ({
    caption: document.getElementById("message-caption").textContent,
    text: document.getElementById("message-text").textContent,
    stop: document.getElementById("message-icon").className === "stop",
  }));
  await page.click("#message-ok");
  return message;
}
