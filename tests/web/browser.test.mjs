// The page in Debian's Chromium, or Firefox (NELIN_BROWSER=firefox), driven
// through its own controls as the real-window suite drives the desktop:
// typing, clicks, Enter and drags.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { batch, chromiumOnly, closeMessage, download, inFirefox, insertAtLogEnd, launch, open, openIn, pagePath, save, savedLog,
         setRun } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const { runs } = JSON.parse(readFileSync(new URL("../parity/runs.json", import.meta.url), "utf-8"));

test("opens from disk offline and loads nothing from the network", async () => {
  const page = await open(browser);
  assert.deepEqual(page.requests, []);
  assert.deepEqual(page.errors, []);
  assert.equal(await page.title(), "Nelineárny elektrický systém");
  assert.equal(await page.evaluate(() => document.activeElement.id), "Button3");
});

test("shows its layout and texts before its core runs, its controls disabled until it is ready",
     { skip: chromiumOnly("turn scripts off for a page") }, async () => {
  // Without scripts: what the page shows before its core is ready.
  const context = await browser.newContext({ javaScriptEnabled: false, offline: true });
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  assert.equal(await page.title(), "Nelineárny elektrický systém");
  assert.equal(await page.textContent("h1"), "Nelineárny elektrický systém");
  for (const name of ["Vykresli", "Krokuj", "Ulož", "Pomoc", "Rozmietaj"]) {
    assert.ok(await page.getByRole("button", { name, exact: true }).isDisabled(), name);
  }
  const steps = page.getByRole("textbox", { name: "počet krokov:", exact: true });
  assert.equal(await steps.inputValue(), "500");
  assert.ok(await steps.isDisabled());
  assert.ok(await page.getByRole("checkbox", { name: "s diódou" }).isDisabled());
  assert.equal(await page.getByRole("img", { name: "Id[A] vs. Ud[V]" }).count(), 1);
  assert.equal(await page.locator("#sweep-field").inputValue(), "uo");
  await context.close();
  // Ready: every control but the sweep's stop and save, which wait for a sweep.
  const ready = await open(browser);
  assert.deepEqual(await ready.$$eval("input:disabled, button:disabled, select:disabled", (all) => all.map((c) => c.id)),
                   ["sweep-stop", "sweep-save"]);
});

test("a browser without Uint8Array.fromBase64 decodes the core as well", async () => {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, offline: true });
  await context.addInitScript(() => { delete Uint8Array.fromBase64; });
  const page = await openIn(context, pathToFileURL(pagePath).href);
  assert.equal(await page.evaluate(() => typeof Uint8Array.fromBase64), "undefined");
  await page.click("#CheckBox1");
  await page.click("#Button1");
  assert.deepEqual(await savedLog(page), batch(["--diode", "--log", "-"]).stdout);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("full runs in both modes save nelin-batch's log, and five files by the stamp", async () => {
  const page = await open(browser);
  // 7 May 2009, 09:05:03 local time: month, day, hour, minute and second
  // each in their place.
  await page.clock.setFixedTime(new Date(2009, 4, 7, 9, 5, 3));
  for (const diode of [false, true]) {
    if (diode) await page.click("#CheckBox1");
    await page.click("#Button1");
    const files = await download(page);
    const names = Object.keys(files).sort();
    assert.equal(names.length, 5);
    const stamp = names[0].slice(0, 13);
    assert.equal(stamp, "090507_090503");
    assert.deepEqual(names, [".txt", "graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp"].map((s) => stamp + s).sort());
    assert.deepEqual(files[stamp + ".txt"], batch([...(diode ? ["--diode"] : []), "--log", "-"]).stdout);
    for (let i = 1; i <= 4; ++i) {
      const bmp = files[`${stamp}graf${i}.bmp`];
      assert.equal(bmp.toString("latin1", 0, 2), "BM");
      assert.deepEqual([bmp.readInt32LE(18), bmp.readInt32LE(22), bmp.readUInt16LE(28)], [400, 350, 24]);
    }
  }
});

test("every run of the parity table saves nelin-batch's log byte for byte", async () => {
  const page = await open(browser);
  let compared = 0;
  for (const options of runs) {
    const stepping = await setRun(page, options);
    let message = null;
    for (let i = 0; i < Math.max(stepping, 1) && !message; ++i) {
      await page.click(stepping ? "#Button3" : "#Button1");
      message = await closeMessage(page);
    }
    const expected = batch([...options, "--log", "-"]);
    const name = options.join(" ") || "(defaults)";
    if (expected.stdout.length > 0) {
      assert.deepEqual(await savedLog(page), expected.stdout, name);
      ++compared;
    }
    const text = expected.stderr.toString().trim().replace(/^nelin-batch: (voľba --\w+: )?/, "");
    assert.equal(message ? message.text : "", text, name);
  }
  assert.ok(compared >= 20, `${compared} logs compared`);
});

test("a walk by Enter shows one sample a press and starts over after a change", async () => {
  const page = await open(browser);
  await page.click("#Button3");
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Enter");
  assert.equal(await page.textContent("#Memo1"), batch(["--stepping", "4"]).stdout.toString());
  await page.click("#Edit1", { clickCount: 3 });
  await page.keyboard.type("3");
  await page.click("#Button3");
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Enter");
  assert.equal(await page.textContent("#Memo1"), batch(["--steps", "3", "--stepping", "4"]).stdout.toString());
});

// Text typed at the end of the log box stays on the line it was typed on,
// and the next step's line follows on a line of its own, as the window adds
// it: the step's line joins the last block of the log only after its break.
test("a step's line after text typed at the end of the log goes on a line of its own", async () => {
  const page = await open(browser);
  await page.click("#Button3");
  await insertAtLogEnd(page, " poznámka");
  await page.click("#Button3");
  const lines = batch(["--stepping", "2"]).stdout.toString().split("\n");
  const log = (await savedLog(page)).toString("latin1");
  assert.ok(log.endsWith(`${lines.at(-3)} poznámka\r\n${lines.at(-2)}\r\n`), JSON.stringify([log.slice(0, 80), log.slice(-120)]));
});

test("each message box shows the window's text and the page goes on", async () => {
  const page = await open(browser);
  await page.fill("#Edit1", "2000");
  await page.click("#Button1");
  assert.deepEqual(await closeMessage(page), { caption: "Nelin", text: "Hodnota parametra je mimo rozsah!", stop: false });
  await page.fill("#Edit1", "500");
  await page.fill("#Edit4", "");
  await page.click("#Button1");
  assert.deepEqual(await closeMessage(page), { caption: "Nelin", text: "'' is not a valid floating point value.", stop: true });
  await page.fill("#Edit4", "0");
  await page.click("#Button1");
  assert.deepEqual(await closeMessage(page), { caption: "Nelin", text: "Floating point division by zero.", stop: true });
  // The fault leaves the header as the whole log.
  assert.equal((await page.textContent("#Memo1")).split("\n").length, 10);
  // A fault in the middle of a walk: the walk starts over after the change
  // of a field and faults at its first sample; the header stays.
  await page.fill("#Edit4", "1000");
  await page.click("#Button3");
  await page.keyboard.press("Enter");
  await page.fill("#Edit6", "0");
  await page.click("#Button3");
  assert.deepEqual(await closeMessage(page), { caption: "Nelin", text: "Floating point division by zero.", stop: true });
  assert.match(await page.textContent("#Memo1"), /^počet krokov= 500\n[^]*C= 0 F\n[^]*čas\[s\], Uc\[V\], Ic\[A\], Id\[A\]\n$/);
  await page.fill("#Edit6", "0.0001");
  await page.click("#Button1");
  assert.equal(await closeMessage(page), null);
});

test("the key filters let through what the window's let through", async () => {
  const page = await open(browser);
  const typed = async (id, keys) => {
    await page.fill(id, "");
    await page.focus(id);
    await page.keyboard.type(keys);
    return page.inputValue(id);
  };
  assert.equal(await typed("#Edit1", "-1.5a2"), "152");
  assert.equal(await typed("#Edit3", "-1.5-.x"), "-1.5");
  assert.equal(await typed("#Edit4", "-12.5.0"), "12.50");
  // A minus typed over the whole selected text goes in: the selection
  // starts at the start.
  await page.fill("#Edit3", "0.12");
  await page.evaluate(() => document.getElementById("Edit3").select());
  await page.keyboard.type("-");
  assert.equal(await page.inputValue("#Edit3"), "-");
  // Ctrl+V is a control character, which no field takes.
  await page.fill("#Edit3", "0.12");
  await page.evaluate(() => navigator.clipboard && navigator.clipboard.writeText("777").catch(() => {}));
  await page.focus("#Edit3");
  await page.keyboard.press("Control+V");
  assert.equal(await page.inputValue("#Edit3"), "0.12");
  // A paste over the whole text is taken up to the window's limit and
  // refused whole beyond it.
  const refused = await page.evaluate((limit) => [limit, limit + 1].map((length) => {
    const input = document.getElementById("Edit3");
    input.setSelectionRange(0, input.value.length);
    const paste = new InputEvent("beforeinput", { inputType: "insertFromPaste", data: "1".repeat(length), cancelable: true });
    input.dispatchEvent(paste);
    return paste.defaultPrevented;
  }), 10000);
  assert.deepEqual(refused, [false, true]);
});

// What a phone's keyboard or dictation inserts, with no key events, goes
// through the key filter and the limit as typed keys would; so does what an
// editing command puts in, which comes with no beforeinput to refuse it.
test("text inserted without key events passes the key filters and the limit", async () => {
  const page = await open(browser, { width: 360, height: 640 }, pathToFileURL(pagePath).href + "#steps=7");
  const ways = {
    "the keyboard": (text) => page.keyboard.insertText(text),
    "an editing command": (text) => page.evaluate((inserted) => { document.execCommand("insertText", false, inserted); }, text),
  };
  const insert = async (put, id, text, select = false) => {
    await page.focus(id);
    await page.evaluate(([field, all]) => {
      const input = document.getElementById(field);
      if (all) input.select();
      else input.setSelectionRange(input.value.length, input.value.length);
    }, [id.slice(1), select]);
    await put(text);
    return page.inputValue(id);
  };
  // What an editing command changed is judged against the text the address
  // put in the field.
  assert.equal(await insert(ways["an editing command"], "#Edit1", "a"), "7");
  assert.equal(await insert(ways["an editing command"], "#Edit1", "0"), "70");
  for (const [way, put] of Object.entries(ways)) {
    await setRun(page, []);
    assert.equal(await insert(put, "#Edit1", "7a"), "500", `${way}: a letter refuses the whole insertion`);
    assert.equal(await insert(put, "#Edit1", "7"), "5007", way);
    assert.equal(await insert(put, "#Edit3", "-0.5", true), "-0.5", way);
    assert.equal(await insert(put, "#Edit3", "-"), "-0.5", `${way}: a minus after the start`);
    assert.equal(await insert(put, "#Edit4", "\u{1F600}"), "1000", way);
    await page.fill("#Edit1", "");
    assert.equal((await insert(put, "#Edit1", "1".repeat(10001))).length, 0, `${way}: past the limit`);
    assert.equal((await insert(put, "#Edit1", "1".repeat(10000))).length, 10000, `${way}: up to the limit`);
  }
  const keyboards = await page.$$eval(".fields input", (inputs) => inputs.map((input) => [input.id, input.inputMode]));
  assert.deepEqual(Object.fromEntries(keyboards), { Edit1: "numeric", Edit2: "text", Edit3: "text", Edit4: "decimal",
                                                    Edit5: "decimal", Edit6: "text", Edit7: "text" });
  await page.context().close();
});

// Text a phone's keyboard inserts into the log box, characters outside
// code page 1250 among it, is saved as the desktop saves it: "?" for each
// such character, tag characters left out.
test("characters outside the code page are saved as the desktop saves them", async () => {
  const page = await open(browser);
  await page.click("#Button4");
  await insertAtLogEnd(page, "š€\u{1F600}\u05E9e\u0301\u{E0001}ž");
  const log = await savedLog(page);
  const inserted = Buffer.from([0x9a, 0x80, 0x3f, 0x3f, 0x65, 0x3f, 0x9e]);
  assert.ok(log.includes(inserted), log.subarray(log.length - 20).toString("hex"));
  assert.ok(!log.includes(0x2a), "no character is saved as *");
});

// The picture of chart 1 as "Ulož" saves it.
async function chartPicture(page) {
  const files = await save(page);
  return Object.entries(files).find(([name]) => name.endsWith("graf1.bmp"))[1];
}

test("zoom, undo by a reverse drag, right-drag scroll, zoom kept across runs", async () => {
  const page = await open(browser);
  await page.click("#Button1");
  const box = await page.locator("#Chart1").boundingBox();
  const at = (x, y) => [box.x + x * box.width, box.y + y * box.height];
  const drag = async (from, to, button = "left") => {
    await page.mouse.move(...at(...from));
    await page.mouse.down({ button });
    await page.mouse.move(...at((from[0] + to[0]) / 2, (from[1] + to[1]) / 2));
    await page.mouse.move(...at(...to));
    await page.mouse.up({ button });
  };
  const before = await chartPicture(page);
  await drag([0.3, 0.3], [0.6, 0.7]);
  const zoomed = await chartPicture(page);
  assert.notDeepEqual(zoomed, before);
  await page.click("#Button1");
  assert.deepEqual(await chartPicture(page), zoomed, "a new run keeps the zoom");
  await drag([0.6, 0.7], [0.3, 0.3]);
  assert.deepEqual(await chartPicture(page), before, "the reverse drag undoes");
  await drag([0.5, 0.5], [0.6, 0.55], "right");
  assert.notDeepEqual(await chartPicture(page), before, "scrolled");
  await drag([0.6, 0.7], [0.3, 0.3]);
  assert.deepEqual(await chartPicture(page), before, "undone");
});

test("every control is named for screen readers; the charts are described", async () => {
  const page = await open(browser);
  for (const name of ["veľkosť kroku [s]:", "počet krokov:", "Uo [V]:", "R [ohm]:", "L [H]:", "C [F]:", "Uc [V]:", "Výstup"]) {
    assert.equal(await page.getByRole("textbox", { name, exact: true }).count(), 1, name);
  }
  for (const name of ["Vykresli", "Krokuj", "Ulož", "Pomoc"]) assert.equal(await page.getByRole("button", { name, exact: true }).count(), 1, name);
  assert.equal(await page.getByRole("checkbox", { name: "s diódou" }).count(), 1);
  assert.equal(await page.getByRole("combobox", { name: "parameter:" }).count(), 1);
  for (const name of ["od:", "do:", "krok:"]) assert.equal(await page.getByRole("textbox", { name, exact: true }).count(), 1, name);
  for (const name of ["Rozmietaj", "Zastav", "Ulož súhrn"]) {
    assert.equal(await page.getByRole("button", { name, exact: true }).count(), 1, name);
  }
  await page.click("#Button1");
  const chart = page.getByRole("img", { name: "Uc[V] vs. čas[s]" });
  assert.equal(await chart.count(), 1);
  const described = await chart.getAttribute("aria-describedby");
  assert.equal(await page.textContent(`#${described}`), "500 bodov, x od 0.0001 do 0.05, y od -0.09836 do 0.0995.");
  // Tab reaches the fields in their order on the page, then the buttons.
  await page.focus("#CheckBox1");
  const order = [];
  for (let i = 0; i < 11; ++i) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["Edit2", "Edit1", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Button3", "Button1", "Button2", "Button4"]);
});

test("usable at 1366 x 768 and on a phone in landscape; the charts keep their aspect", async () => {
  for (const viewport of [{ width: 1366, height: 768 }, { width: 740, height: 360 }]) {
    const page = await open(browser, viewport);
    const layout = await page.evaluate(() => ({
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      charts: [...document.querySelectorAll("main canvas")].map((c) => c.clientWidth / c.clientHeight),
    }));
    assert.ok(layout.overflow <= 0, `${viewport.width}: ${layout.overflow} px wider than the screen`);
    for (const aspect of layout.charts) assert.ok(Math.abs(aspect - 400 / 350) < 0.02, `${viewport.width}: ${aspect}`);
    await page.context().close();
  }
});

test("the log box at 1366 x 768 wraps no sample line and shows at least 40", async () => {
  const page = await open(browser, { width: 1366, height: 768 });
  await page.click("#Button1");
  const box = await page.evaluate(() => {
    const log = document.getElementById("Memo1");
    const line = parseFloat(getComputedStyle(log).lineHeight);
    const block = log.querySelector(".block");
    return { shown: log.clientHeight / line, blockHeight: block.getBoundingClientRect().height,
             blockLines: block.textContent.split("\n").length - 1, line };
  });
  assert.ok(box.shown >= 40, `${box.shown} lines shown`);
  assert.equal(box.blockHeight, box.blockLines * box.line, "a line of the first block wraps");
  await page.context().close();
});

// Ctrl+P as a PDF: the title, the parameters, the charts each whole on a
// page, every line of the log; no buttons.
test("printing gives the parameters, the four charts whole and every line of the log", async () => {
  const page = await open(browser, { width: 1366, height: 768 });
  await page.fill("#Edit1", "1000");
  await page.click("#CheckBox1");
  await page.click("#Button1");
  const folder = mkdtempSync(join(tmpdir(), "nelin-print-"));
  try {
    const pdf = join(folder, "page.pdf");
    writeFileSync(pdf, await page.pdf({ format: "A4", printBackground: true }));
    const text = spawnSync("pdftotext", [pdf, "-"]).stdout.toString().replace(/[ \t]+/g, " ");
    const log = batch(["--steps", "1000", "--diode"]).stdout.toString();
    const samples = log.split("\n").filter((line) => /^\d/.test(line));
    assert.equal(samples.length, 1000);
    for (const line of samples) assert.ok(text.includes(line.replace(/\s+/g, " ").trim()), line);
    assert.ok(text.includes("Nelineárny elektrický systém"));
    assert.ok(text.includes("počet krokov:") && text.includes("1000"));
    for (const caption of ["Vykresli", "Krokuj", "Pomoc"]) assert.ok(!text.includes(caption), caption);
    // Each chart is one picture on one page: a chart split across pages
    // would be printed as two.
    const images = spawnSync("pdfimages", ["-list", pdf]).stdout.toString().trim().split("\n").slice(2);
    assert.equal(images.length, 4, images.join("\n"));
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await page.context().close();
  }
});

// Phones, a tablet and desktops, emulated: no sideways scrolling, every
// control on the page, each chart drawn at its size times the pixel ratio,
// one chart a row where two would not fit with their text, the aspect kept.
test("on phones, tablets and desktops the charts are sharp and the page fits", async () => {
  const devices = [
    { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, oneARow: true },
    { viewport: { width: 640, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, oneARow: true },
    { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, oneARow: false },
    { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, oneARow: false },
    { viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1, oneARow: false },
  ];
  for (const { viewport, oneARow, ...device } of devices) {
    const name = `${viewport.width} x ${viewport.height}`;
    const page = await open(browser, viewport, undefined, device);
    await page.click("#Button1");
    const layout = await page.evaluate(() => ({
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      ratio: devicePixelRatio,
      charts: [...document.querySelectorAll("main canvas")].map((c) => {
        const box = c.getBoundingClientRect();
        return { left: box.left, top: box.top, width: box.width, height: box.height, pixels: [c.width, c.height] };
      }),
      controls: [...document.querySelectorAll("input, button")].map((c) => {
        const box = c.getBoundingClientRect();
        return [c.id, box.left >= 0 && box.right <= document.documentElement.clientWidth && box.width > 0];
      }),
    }));
    assert.ok(layout.overflow <= 0, `${name}: ${layout.overflow} px wider than the screen`);
    assert.equal(layout.ratio, device.deviceScaleFactor, name);
    for (const [id, inside] of layout.controls) if (id !== "message-ok") assert.ok(inside, `${name}: ${id}`);
    for (const chart of layout.charts) {
      assert.deepEqual(chart.pixels, [Math.round(chart.width * layout.ratio), Math.round(chart.height * layout.ratio)], name);
      assert.ok(Math.abs(chart.width / chart.height - 400 / 350) < 0.02, `${name}: aspect`);
    }
    const [first, second] = layout.charts;
    assert.equal(second.left === first.left && second.top > first.top, oneARow, `${name}: one chart a row`);
    // What is saved stays the window's 400 x 350 picture.
    const files = await save(page);
    const bmp = files[Object.keys(files).find((file) => file.endsWith("graf1.bmp"))];
    assert.deepEqual([bmp.readInt32LE(18), bmp.readInt32LE(22)], [400, 350], name);
    await page.context().close();
  }
});

// Enter held on "Krokuj" on a slow device (CPU throttled 20 x): one step a
// frame while the key is down, not one a repeat, and none after the key is
// let go.
test("held Enter steps while held and stops at the release", { skip: chromiumOnly("throttle the CPU") }, async () => {
  const page = await open(browser);
  await page.fill("#Edit1", "1000");
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 20 });
  await page.focus("#Button3");
  const key = { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };
  const samples = () => page.evaluate(() => (document.getElementById("Memo1").textContent.match(/\n\d/g) || []).length);
  await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", text: "\r", ...key });
  // The repeats come every 30 ms as a keyboard sends them, whether or not
  // the page has handled the ones before; the count when the key is let go
  // is read at once, not after what the page has yet to handle.
  const sent = [];
  for (let i = 0; i < 40; ++i) {
    sent.push(cdp.send("Input.dispatchKeyEvent", { type: "keyDown", text: "\r", autoRepeat: true, ...key }));
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  sent.push(cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key }));
  const count = "(document.getElementById('Memo1').textContent.match(/\\n\\d/g) || []).length";
  const released = (await cdp.send("Runtime.evaluate", { expression: count })).result.value;
  await Promise.all(sent);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const after = await samples();
  assert.ok(released > 1, `${released} samples while held`);
  // A press takes longer than the 30 ms between repeats here: one press a
  // repeat would make 41 samples, queued behind the key.
  assert.ok(released < 41, `${released} samples: every repeat was a press`);
  assert.ok(after - released <= 1, `${after - released} samples after the release`);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await page.context().close();
});

// Fingers on chart 1, through real touch events, on a tablet whose charts
// are drawn at the saved size (so that what the screen shows can be held
// against the saved picture pixel for pixel) and on a phone (where a pinch
// must not zoom the page). Each gesture does what its mouse twin does.
test("touch: a swipe scrolls the page, two fingers zoom and scroll, long press bands, double tap restores",
     { skip: chromiumOnly("emulate a touch screen") }, async () => {
  const devices = [
    { name: "tablet", viewport: { width: 1024, height: 768 }, device: { hasTouch: true } },
    { name: "phone", viewport: { width: 360, height: 640 }, device: { hasTouch: true, isMobile: true, deviceScaleFactor: 3 } },
  ];
  for (const { name, viewport, device } of devices) {
    const page = await open(browser, viewport, undefined, device);
    const cdp = await page.context().newCDPSession(page);
    await page.click("#Button1");
    // The chart in the middle of the screen, whole where it fits.
    const center = () => page.evaluate(() => document.getElementById("Chart1").scrollIntoView({ block: "center" }));
    await center();
    const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    // Fingers at fractions of the chart as it now stands on the screen.
    const place = async () => {
      const box = await page.locator("#Chart1").boundingBox();
      return (x, y) => ({ x: box.x + x * box.width, y: box.y + y * box.height });
    };
    const touch = (type, points) =>
      cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((point, id) => ({ ...point, id })) });
    // Fingers from their start to their end in a few moves.
    const gesture = async (paths, { hold = 0 } = {}) => {
      const at = await place();
      const step = (i) => paths.map(([from, to]) => at(from[0] + (to[0] - from[0]) * i / 4, from[1] + (to[1] - from[1]) * i / 4));
      await touch("touchStart", step(0));
      if (hold) await wait(hold);
      for (let i = 1; i <= 4; ++i) await touch("touchMove", step(i));
      await touch("touchEnd", []);
      await frame();
    };
    const tap = async (x, y) => {
      const at = await place();
      await touch("touchStart", [at(x, y)]);
      await touch("touchEnd", []);
    };
    const state = () => page.evaluate(() => ({ scrollY, zoom: visualViewport.scale, shown: document.getElementById("Chart1-description").textContent }));
    // The saved picture of chart 1, and, where the chart is drawn at the
    // saved size, proof that it is what the screen shows.
    const picture = async () => {
      const bmp = Object.entries(await save(page)).find(([file]) => file.endsWith("graf1.bmp"))[1];
      const screen = await page.evaluate(() => {
        const canvas = document.getElementById("Chart1");
        return canvas.width === 400 && canvas.height === 350 ? [...canvas.getContext("2d").getImageData(0, 0, 400, 350).data] : null;
      });
      if (screen) {
        const offset = bmp.readUInt32LE(10);
        let differ = 0;
        for (let y = 0; y < 350; ++y) {
          for (let x = 0; x < 400; ++x) {
            const b = offset + ((349 - y) * 400 + x) * 3, s = (y * 400 + x) * 4;
            if (bmp[b] !== screen[s + 2] || bmp[b + 1] !== screen[s + 1] || bmp[b + 2] !== screen[s]) ++differ;
          }
        }
        assert.equal(differ, 0, `${name}: the saved picture is not what the screen shows`);
      }
      return bmp;
    };

    const whole = await picture();
    await gesture([[[0.45, 0.5], [0.35, 0.5]], [[0.55, 0.5], [0.65, 0.5]]]);
    const pinched = await picture();
    assert.notDeepEqual(pinched, whole, `${name}: the pinch zooms the chart`);
    assert.equal((await state()).zoom, 1, `${name}: and not the page`);

    await page.evaluate(() => scrollTo(0, 0));
    const before = await state();
    await gesture([[[0.5, 0.8], [0.5, 0.2]]]);
    const swiped = await state();
    assert.ok(swiped.scrollY > before.scrollY, `${name}: the swipe scrolls the page (${before.scrollY} -> ${swiped.scrollY})`);
    assert.deepEqual(await picture(), pinched, `${name}: and keeps the zoom`);

    await center();
    const still = await state();
    await gesture([[[0.4, 0.4], [0.5, 0.45]], [[0.6, 0.4], [0.7, 0.45]]]);
    const moved = await picture();
    assert.notDeepEqual(moved, pinched, `${name}: two fingers together scroll the chart`);
    assert.equal((await state()).scrollY, still.scrollY, `${name}: not the page`);

    await tap(0.5, 0.5);
    await wait(60);
    await tap(0.5, 0.5);
    await frame();
    assert.deepEqual(await picture(), whole, `${name}: a double tap restores the chart`);

    await gesture([[[0.3, 0.3], [0.6, 0.7]]], { hold: 700 });
    const banded = await picture();
    assert.notDeepEqual(banded, whole, `${name}: a long press and a drag down-right zoom`);
    await gesture([[[0.6, 0.7], [0.3, 0.3]]], { hold: 700 });
    assert.deepEqual(await picture(), whole, `${name}: the other way restores`);
    await page.context().close();
  }
});

test("a sweep of one field runs beside the page, shows its runs and saves nelin-batch's summary", async () => {
  const page = await open(browser);
  await setRun(page, ["--uc", "0.001", "--diode", "--steps", "1000"]);
  const sweep = async (field, from, to, step) => {
    await page.selectOption("#sweep-field", field);
    await page.fill("#sweep-from", from);
    await page.fill("#sweep-to", to);
    await page.fill("#sweep-step", step);
    await page.click("#sweep-run");
  };
  await sweep("uo", "0", "0.25", "0.01");
  await page.waitForFunction(() => document.getElementById("sweep-status").textContent === "hotovo: 26 z 26 behov");
  assert.equal(await page.locator("#sweep-rows [role=row]").count(), 26);
  assert.deepEqual(await page.getByRole("columnheader").allTextContents(),
                   ["č.", "Uo [V]", "perióda [s]", "amplitúda Uc [V]", "rast za periódu", "trend", "poznámka"]);
  assert.equal(await page.getByRole("img", { name: "Amplitúda Uc[mV] vs. Uo[mV]" }).count(), 1);
  assert.equal(await page.getByRole("img", { name: "Rast za periódu vs. Uo[mV]" }).count(), 1);
  assert.equal(await page.textContent("#Chart6-description"), (await page.textContent("#Chart6-description")).trim());
  assert.match(await page.textContent("#Chart6-description"), /^26 bodov, x od 0 do 250,/);
  await page.evaluate(() => { window.keepOffered = true; window.offered = []; });
  await page.click("#sweep-save");
  await page.waitForFunction(() => window.offered.length === 1);
  const [[name, bytes]] = await page.evaluate(() => window.offered);
  assert.equal(name, "summary.csv");
  const out = mkdtempSync(join(tmpdir(), "nelin-sweep-"));
  try {
    const made = batch(["--sweep", "uo=0:0.25:0.01", "--uc", "0.001", "--diode", "--steps", "1000", "--measure",
                        "--outputs", "none", "--out", join(out, "runs")]);
    assert.equal(made.status, 0, made.stderr.toString());
    assert.deepEqual(Buffer.from(bytes, "base64"), readFileSync(join(out, "runs", "summary.csv")));
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
  // The window's part is untouched by it.
  assert.equal(await page.textContent("#Memo1"), "");

  // A stop ends it at once; the page goes on.
  await sweep("uo", "0", "0.999", "0.001");
  await page.waitForFunction(() => document.getElementById("sweep-progress").value > 0);
  // The stop is shown by the press itself, not at a later frame: read as the
  // click bubbles past the document, in the same task as the page's handler.
  await page.evaluate(() => document.addEventListener("click", (event) => {
    if (event.target.id === "sweep-stop") {
      window.atStop = [document.getElementById("sweep-progress").value,
                       document.getElementById("sweep-status").textContent];
    }
  }));
  await page.click("#sweep-stop");
  const [stopped, status] = await page.evaluate(() => window.atStop);
  assert.ok(stopped < 1000, `${stopped}`);
  assert.equal(status, `zastavené: ${stopped} z 1000 behov`);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => document.getElementById("sweep-progress").value), stopped);
  assert.equal(await page.textContent("#sweep-status"), `zastavené: ${stopped} z 1000 behov`);
  assert.equal(await page.locator("#sweep-rows [role=row]").count(), stopped);
  await page.click("#Button1");
  const logLines = batch(["--uc", "0.001", "--diode", "--steps", "1000", "--log", "-"]).stdout.toString("latin1").split("\r\n");
  assert.equal((await page.textContent("#Memo1")).split("\n").length, logLines.length);

  // A sweep that cannot be made is told in the error box; more than 1000
  // runs too.
  for (const [from, to, step] of [["0", "1", "0"], ["0", "1", "-0.1"], ["0", "1", "0.0001"], ["a", "1", "0.1"]]) {
    await sweep("uo", from, to, step);
    const message = await page.waitForSelector("#message[open]").then(() => closeMessage(page));
    assert.ok(message && message.stop, `${from}:${to}:${step}`);
  }
  assert.deepEqual(page.errors, []);
});

test("labels with thousands have the reader's separator, and no label is drawn before it is known", async () => {
  // Firefox's driver takes no locale: there the browser's own is the one.
  for (const locale of inFirefox ? [undefined] : ["en-US", "de-DE"]) {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, offline: true, locale });
    await context.addInitScript(() => {
      window.drawnTexts = [];
      const fillText = CanvasRenderingContext2D.prototype.fillText;
      CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
        window.drawnTexts.push(String(text));
        return fillText.call(this, text, ...rest);
      };
    });
    const page = await openIn(context, pathToFileURL(pagePath).href);
    // Ic reaches tens of thousands of amperes; its chart's labels have groups.
    await setRun(page, ["--c", "10000", "--l", "0.000001", "--uc", "10", "--steps", "50"]);
    await page.click("#Button1");
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
    const separator = await page.evaluate(() => new Intl.NumberFormat().formatToParts(10000).find((p) => p.type === "group").value);
    const drawn = await page.evaluate(() => window.drawnTexts);
    assert.ok(drawn.includes(`-10${separator}000`), `${locale}: ${JSON.stringify(drawn.filter((text) => /\d\D\d{3}$/.test(text)))}`);
    assert.deepEqual(drawn.filter((text) => /[\u0000-\u001f]/.test(text)), [], locale);
    await context.close();
  }
});
