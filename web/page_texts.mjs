// Prints the texts the page is built from, as the core gives them, as
// JSON: the page's static texts are written into it when it is built, so
// that it shows them before its core is ready.
//
//   node page_texts.mjs nelin-core.js
import { createRequire } from "node:module";
import { resolve } from "node:path";

const NelinCore = createRequire(import.meta.url)(resolve(process.argv[2]));
const module = await NelinCore();
process.stdout.write(JSON.stringify(new module.PageCore().texts()));
