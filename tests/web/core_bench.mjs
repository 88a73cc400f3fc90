// Times the page's WebAssembly core under Node.js, apart from the browser:
// "Vykresli" with 1000 steps and the diode, the press alone, beside
// core_bench's PageFullRun/diode:1, the same press by the native core.
//
//   NELIN_CORE_JS=build/web/nelin-core.js node tests/web/core_bench.mjs
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const NelinCore = require(process.env.NELIN_CORE_JS);
const module = await NelinCore();
const core = new module.PageCore();
const texts = core.texts();
const fields = texts.fields.map((field) => field.text);
fields[texts.fields.findIndex((field) => field.option === "steps")] = "1000";
core.diodeClicked(true);
const press = () => core.press(module.Button.FullRun, fields, true);
for (let i = 0; i < 50; ++i) press(); // past the compiler's tiers
const times = [];
for (let i = 0; i < 40; ++i) {
  const start = performance.now();
  for (let k = 0; k < 10; ++k) press();
  times.push((performance.now() - start) / 10);
}
times.sort((a, b) => a - b);
console.log(`Vykresli, 1000 steps, diode, WebAssembly core: median ${times[20].toFixed(3)} ms, min ${times[0].toFixed(3)} ms`);
