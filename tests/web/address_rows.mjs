// The addresses both browsers open: each field alone, all together, the
// diode on and off, texts a field refuses, an unknown and a repeated name,
// percent-encoding, an empty fragment; with the fields, the box and the
// note each must give.
export const defaults = { steps: "500", step: "0.0001", uo: "0.12", r: "1000", l: "0.01", c: "0.0001", uc: "0.1" };
export const names = Object.keys(defaults); // Edit1 ... Edit7
const alone = { steps: "1000", step: "0.00005", uo: "0.15", r: "500", l: "0.5", c: "0.00002", uc: "-0.05" };

// nelin-batch's options for a row's fields and box.
export function options(set, diode) {
  return [...Object.entries(set).flatMap(([name, text]) => [`--${name}`, text]), ...(diode ? ["--diode"] : [])];
}

const long = "1".repeat(10001);
export const addressRows = [
  { name: "no fragment", fragment: "", set: {}, diode: false },
  { name: "an empty fragment", fragment: "#", set: {}, diode: false },
  ...names.map((name) => ({ name: `${name} alone`, fragment: `#${name}=${alone[name]}`, set: { [name]: alone[name] },
                            diode: false })),
  { name: "all together with the diode", fragment: "#steps=1000&step=0.00005&uo=0.15&r=500&l=0.5&c=0.00002&uc=-0.05&diode=1",
    set: alone, diode: true },
  { name: "the diode on", fragment: "#diode=1", set: {}, diode: true },
  { name: "the diode off", fragment: "#diode=0", set: {}, diode: false },
  { name: "a letter in steps", fragment: "#steps=5x0&uo=0.2", set: { uo: "0.2" }, diode: false, note: "„steps=5x0“" },
  { name: "an over-long text", fragment: `#steps=${long}`, set: {}, diode: false, note: "steps=" },
  { name: "an unknown name", fragment: "#teacher=Novak&steps=7", set: { steps: "7" }, diode: false, note: "„teacher=Novak“" },
  { name: "a repeated name", fragment: "#uo=0.1&uo=0.2", set: { uo: "0.2" }, diode: false },
  { name: "percent-encoded texts", fragment: "#u%63=%2D0.05&st%65ps=1%30&diode=%C3%A1no", set: { uc: "-0.05", steps: "10" },
    diode: true },
];
