// Times the page in Debian's Chromium, headless, and prints the figures:
//   - from opening nelin.html from disk to the page being usable, and the
//     first "Vykresli" (1000 steps, diode) a moment after, to the next frame;
//   - "Vykresli" with 1000 steps and the diode: the work of the click (the
//     press, the charts drawn, the log laid out), and the time to the next
//     frame, which waits for the screen as well;
//   - "Krokuj" at sample 1000 of 1000, the same;
//   - a sweep of 1000 runs of 1000 steps with the diode, from the click to
//     its last run shown, and the longest frame of the page meanwhile;
//   - the size of the file;
// each with the CPU as it is and slowed down 4 and 6 times by Chromium's
// throttling, as on a low-end phone.
//
//   NELIN_PAGE=build/web/nelin.html node tests/web/bench.mjs [RUNS] [RATES, e.g. 1,4,6]
import { statSync } from "node:fs";
import { launch, open, pagePath } from "./page.mjs";

const runs = Number(process.argv[2] || 21);
const rates = (process.argv[3] || "1,4,6").split(",").map(Number);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const line = (what, values) =>
  console.log(`${what.padEnd(58)} median ${median(values).toFixed(2).padStart(8)} ms   min ${Math.min(...values).toFixed(2).padStart(8)} ms   (${values.length} runs)`);

const browser = await launch();
const throttle = (rate) => async (page) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
};
// A click: the page's work for it (the press, the drawing of the charts
// and the layout of the log), and the time to the frame that shows it,
// which waits for the screen's next frame as well.
const click = (page, id) => page.evaluate((id) => new Promise((resolve) => {
  const start = performance.now();
  document.getElementById(id).click();
  document.body.getBoundingClientRect();
  const work = performance.now() - start;
  requestAnimationFrame(() => setTimeout(() => resolve([work, performance.now() - start])));
}), id);
for (const rate of rates) {
  console.log(`CPU ${rate} x`);
  const usable = [], painted = [], first = [];
  for (let i = 0; i < Math.max(5, Math.floor(runs / 2)); ++i) {
    const page = await open(browser, undefined, undefined, {}, throttle(rate));
    const [ready, paint] = await page.evaluate(() => [performance.getEntriesByName("nelin-ready")[0].startTime,
      (performance.getEntriesByName("first-contentful-paint")[0] || { startTime: NaN }).startTime]);
    usable.push(ready);
    painted.push(paint);
    // A user's first click comes a moment after the page is usable.
    await page.fill("#Edit1", "1000");
    await page.check("#CheckBox1");
    await page.waitForTimeout(1000);
    first.push((await click(page, "Button1"))[1]);
    await page.context().close();
  }
  line("  page's layout first shown after opening from disk", painted);
  line("  page usable after opening from disk", usable);
  line("  first Vykresli after opening, to the next frame", first);

  const page = await open(browser, undefined, undefined, {}, throttle(rate));
  const frames = [];
  const timeClick = async (id) => {
    const [work, frame] = await click(page, id);
    frames.push(frame);
    return work;
  };
  await page.fill("#Edit1", "1000");
  await page.check("#CheckBox1");
  const full = [];
  for (let i = 0; i < runs; ++i) full.push(await timeClick("Button1"));
  line("  Vykresli, 1000 steps, diode: work of a click", full);
  line("    the same, to the next frame", frames.splice(0));

  const step = [];
  for (let i = 0; i < Math.max(3, Math.floor(runs / 7)); ++i) {
    await page.fill("#Edit1", "1000"); // a change of a field starts the walk over
    await page.evaluate(() => { for (let k = 0; k < 999; ++k) document.getElementById("Button3").click(); });
    step.push(await timeClick("Button3"));
  }
  line("  Krokuj at sample 1000 of 1000: work of a click", step);
  line("    the same, to the next frame", frames.splice(0));

  // The sweep runs in a worker: the page's frames go on while it runs.
  const sweeps = [], longest = [];
  await page.fill("#sweep-from", "0");
  await page.fill("#sweep-to", "0.999");
  await page.fill("#sweep-step", "0.001");
  for (let i = 0; i < 3; ++i) {
    const [took, frame] = await page.evaluate(() => new Promise((resolve) => {
      const status = document.getElementById("sweep-status");
      const start = performance.now();
      let last = start, worst = 0;
      const frame = () => {
        const now = performance.now();
        worst = Math.max(worst, now - last);
        last = now;
        if (status.textContent.startsWith("hotovo")) return resolve([now - start, worst]);
        requestAnimationFrame(frame);
      };
      document.getElementById("sweep-run").click();
      requestAnimationFrame(frame);
    }));
    sweeps.push(took);
    longest.push(frame);
  }
  line("  sweep of 1000 runs, 1000 steps, diode: click to last run shown", sweeps);
  line("    the longest frame while it runs", longest);
  await page.context().close();
}
console.log(`${"nelin.html".padEnd(58)} ${(statSync(pagePath).size / 1024 / 1024).toFixed(2)} MB`);
await browser.close();
