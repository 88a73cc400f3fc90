// The page's core, compiled to WebAssembly, against nelin-batch: the same
// presses with the same fields give the log "Ulož" saves byte for byte, and
// the same messages.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";

const require = createRequire(import.meta.url);
const NelinCore = require(process.env.NELIN_CORE_JS);
const batch = process.env.NELIN_BATCH;
const { runs } = JSON.parse(readFileSync(new URL("../parity/runs.json", import.meta.url), "utf-8"));

// The presses of a run in the page: the fields' texts, the box, one
// "Vykresli" or K presses of "Krokuj" until one fails, as nelin-batch runs.
function pageRun(module, core, options) {
  const texts = core.texts();
  const fields = texts.fields.map((field) => field.text);
  let diode = false, stepping = 0;
  for (let i = 0; i < options.length; ++i) {
    const name = options[i].replace(/^--/, "");
    if (name === "diode") diode = true;
    else if (name === "stepping") stepping = Number(options[++i]);
    else fields[texts.fields.findIndex((field) => field.option === name)] = options[++i];
  }
  core.fieldChanged();
  core.diodeClicked(diode);
  let log = "", result;
  for (let press = 0; press < Math.max(stepping, 1); ++press) {
    result = core.press(stepping ? module.Button.Step : module.Button.FullRun, fields, diode);
    log = result.cleared ? result.added : log + result.added;
    if (result.box !== module.MessageBox.None) break;
  }
  return { log, result };
}

test("the page's log and messages are nelin-batch's", async () => {
  const module = await NelinCore();
  const core = new module.PageCore();
  for (const options of runs) {
    const expected = spawnSync(batch, [...options, "--log", "-"]);
    const { log, result } = pageRun(module, core, options);
    const name = options.join(" ") || "(defaults)";
    if (expected.stdout.length > 0) {
      assert.deepEqual(Buffer.from(core.logFile(log)), expected.stdout, name);
    }
    const message = expected.stderr.toString().trim().replace(/^nelin-batch: (voľba --\w+: )?/, "");
    assert.equal(result.message, message, name);
  }
});
