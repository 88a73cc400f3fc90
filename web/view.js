// The page's view: the page is built with the core's texts and its controls
// in it; the view forwards the user's events to the core and draws what the
// core holds. Every rule (conversions, range check, key filters, runs, log
// texts, label patterns, ranges, zoom and scroll, the saved files, sweeps)
// is the core's, compiled from the desktop's C++.
"use strict";

// What makes the core from its WebAssembly compiled already: the page's
// and each sweep worker's, from the one module the page compiled.
function coreOptions(wasm) {
  return {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  };
}

(async function () {
  // The core's WebAssembly, compiled since the page's head was read.
  const wasm = await coreCompiled;
  const module = await NelinCore(coreOptions(wasm));
  const core = new module.PageCore();
  const $ = (id) => document.getElementById(id);
  // The core's texts, written into the page when it was built.
  const texts = JSON.parse($("texts").textContent);
  const fields = [];
  const charts = [1, 2, 3, 4].map((n) => ({ number: n, canvas: $("Chart" + n) }));
  // The thousands separator of the reader's locale, as the desktop takes the
  // system's. Learning it loads the browser's locale data, a tenth of a
  // second on a low-end phone, and few labels have groups to separate
  // (those of a chart scrolled far, or of currents of thousands of
  // amperes): labels are made with a mark in its place until one holds the
  // mark, and then made again with the separator learnt.
  const unknownGroup = "\u0001";
  let groupSeparator = null;
  function withGroups(make, labelsOf) {
    const made = make(groupSeparator ?? unknownGroup);
    if (groupSeparator !== null || !labelsOf(made).some((label) => label.includes(unknownGroup))) return made;
    groupSeparator = (new Intl.NumberFormat().formatToParts(10000).find((p) => p.type === "group") || { value: "," }).value;
    return make(groupSeparator);
  }

  // --- the controls ------------------------------------------------------------
  // What each field holds as taken: text that comes with no beforeinput to
  // refuse it (an editing command, autofill) is checked against it after
  // the fact and undone when refused.
  const held = new Map();
  // The page was built with the core's texts in it: its controls are there,
  // disabled until the core is ready.
  for (const index of texts.fieldOrder) {
    const input = $(texts.fields[index].edit);
    fields[index] = input;
    attachFilter(input, index);
  }
  for (const chart of charts) attachPointer(chart);

  // --- key filters -------------------------------------------------------------
  // The core decides from the key's facts and the field's text and
  // selection whether a key goes in, and whether a paste fits.
  function attachFilter(input, index) {
    // A paste, a drop or text put in whole is taken whole when it fits, as
    // on the desktop; what a phone's keyboard, dictation or a correction
    // inserts goes through the key filter as typed keys would.
    const pastes = (inputType) => inputType === undefined || /^insertFrom(Paste|Drop|Yank)/.test(inputType);
    const takes = (inputType, value, start, end, inserted) =>
      pastes(inputType) ? core.takesInsertion(value, start, end, inserted)
                        : core.takesTyping(index, value, start, end, inserted);
    held.set(input, input.value);
    input.addEventListener("keydown", (event) => {
      if (event.isComposing) return;
      if (!core.takesKey(index, event.key, event.ctrlKey, event.altKey, input.value, input.selectionStart,
                         input.selectionEnd)) {
        event.preventDefault();
      }
    });
    let vetted = false;
    input.addEventListener("beforeinput", (event) => {
      if (!event.inputType.startsWith("insert") || event.inputType === "insertCompositionText") return;
      const inserted = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
      if (takes(event.inputType, input.value, input.selectionStart, input.selectionEnd, inserted)) vetted = true;
      else event.preventDefault();
    });
    // A composition cannot be refused while it goes on: the field goes back
    // to what it held before it when the composed text is not taken.
    let beforeComposition = null;
    input.addEventListener("compositionstart", () => {
      beforeComposition = [input.value, input.selectionStart, input.selectionEnd];
    });
    input.addEventListener("compositionend", (event) => {
      if (!beforeComposition) return;
      const [value, start, end] = beforeComposition;
      beforeComposition = null;
      if (core.takesTyping(index, value, start, end, event.data || "")) return;
      input.value = value;
      input.setSelectionRange(start, end);
      held.set(input, value);
      core.fieldChanged();
      followFields();
    });
    input.addEventListener("input", (event) => {
      const type = event.inputType;
      const unchecked = !vetted && !beforeComposition && !event.isComposing && type !== "insertCompositionText" &&
                        (type === undefined || type.startsWith("insert"));
      vetted = false;
      if (unchecked) {
        const before = held.get(input);
        const change = core.takesChange(index, before, input.value, pastes(type));
        if (!change.taken) {
          input.value = before;
          input.setSelectionRange(change.start, change.end);
          return;
        }
      }
      held.set(input, input.value);
      core.fieldChanged();
      followFields();
    });
  }
  $("CheckBox1").addEventListener("change", (event) => {
    core.diodeClicked(event.target.checked);
    followFields();
  });

  // --- the setup in the address ------------------------------------------------
  // The fragment names the fields and the box as nelin-batch does; the core
  // reads and writes it. Opening, reloading, Back and Forward all show the
  // setup the address holds, and the core runs with the box as shown.
  function applyAddress() {
    const setup = core.readAddress(location.hash.slice(1));
    fields.forEach((input, index) => {
      input.value = setup.texts[index];
      held.set(input, input.value);
    });
    $("CheckBox1").checked = setup.diode;
    core.fieldChanged();
    core.diodeClicked(setup.diode);
    const note = $("address-note");
    note.textContent = setup.note;
    note.hidden = !setup.note;
  }
  // The address follows the fields in place: one history entry a visit.
  function followFields() {
    const fragment = core.addressFragment(fields.map((input) => input.value), $("CheckBox1").checked);
    const address = location.href.split("#")[0] + (fragment ? "#" + fragment : "");
    if (address !== location.href) history.replaceState(history.state, "", address);
  }
  addEventListener("hashchange", applyAddress);
  addEventListener("pageshow", (event) => { if (event.persisted) applyAddress(); });

  // --- the presses ---------------------------------------------------------------
  const log = $("Memo1");
  // The log box holds the text in blocks of at most a hundred lines, each
  // laid out only when it is scrolled into view: adding a line or a whole
  // run lays out what is seen, not the whole log.
  // A step's line goes into the last block while it has room and still
  // ends with a whole line, so that a walk of steps makes ten blocks, not a
  // thousand.
  const blockLines = 100;
  const linesOf = new WeakMap();
  function appendBlocks(text) {
    const lines = text.split("\n");
    lines.pop(); // after the last break
    let i = 0;
    const last = log.lastChild;
    if (last && linesOf.has(last) && linesOf.get(last) < blockLines && last.textContent.endsWith("\n")) {
      const part = lines.slice(0, blockLines - linesOf.get(last));
      last.append(part.join("\n") + "\n");
      size(last, linesOf.get(last) + part.length);
      i = part.length;
    }
    for (; i < lines.length; i += blockLines) {
      const block = document.createElement("div");
      const part = lines.slice(i, i + blockLines);
      block.className = "block";
      block.textContent = part.join("\n") + "\n";
      size(block, part.length);
      log.append(block);
    }
  }
  function size(block, lines) {
    linesOf.set(block, lines);
    block.style.containIntrinsicBlockSize = `auto ${lines * 16}px`;
  }
  function applyLog(result) {
    if (result.cleared) log.textContent = "";
    if (result.added) appendBlocks(result.added);
  }
  // The log's whole text as the user sees it: what the presses wrote and
  // what was typed, a line break typed as a break element or as a text.
  function logText(node = log) {
    let text = "";
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) text += child.data;
      else if (child.nodeName === "BR") text += "\n";
      else {
        if (text && !text.endsWith("\n") && getComputedStyle(child).display !== "inline") text += "\n";
        text += logText(child);
      }
    }
    return text;
  }
  function press(button) {
    const result = core.press(button, fields.map((input) => input.value), $("CheckBox1").checked);
    applyLog(result);
    drawAll();
    showOutcome(result);
    return result;
  }
  // Holding Enter on "Krokuj" steps once a frame while the key is down: the
  // key's repeats are not queued up as presses, so the walk stops with the
  // frame after the key is released, however slow the device.
  let holding = false;
  $("Button3").addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || !event.repeat) return;
    event.preventDefault();
    if (holding) return;
    holding = true;
    const step = () => {
      if (!holding) return;
      if (press(module.Button.Step).box !== module.MessageBox.None) holding = false;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  $("Button3").addEventListener("keyup", (event) => { if (event.key === "Enter") holding = false; });
  $("Button3").addEventListener("blur", () => { holding = false; });
  for (const [id, control] of Object.entries(texts.controls)) {
    if (control.button === undefined) continue;
    const button = module.Button[control.button];
    $(id).addEventListener("click", () => (button === module.Button.Save ? save() : press(button)));
  }

  // --- messages ---------------------------------------------------------------
  function showOutcome(result) {
    if (result.box !== module.MessageBox.None) showMessage(result.message, result.box === module.MessageBox.Error);
  }
  function showMessage(text, stop) {
    const dialog = $("message");
    const back = document.activeElement;
    $("message-caption").textContent = texts.caption;
    $("message-text").textContent = text;
    $("message-icon").className = stop ? "stop" : "";
    dialog.addEventListener("close", () => back && back.focus(), { once: true });
    dialog.showModal();
    $("message-ok").focus();
  }

  // --- charts -------------------------------------------------------------------
  const titleFont = "bold 16px Arial, 'Liberation Sans', sans-serif";
  const labelFont = "12px 'Liberation Sans', Arial, sans-serif";
  // The plotting area of a chart of the size given: below the title, right
  // of the vertical labels, above the horizontal ones.
  // The labels' widths, measured once each: a chart's labels mostly stay
  // from one press to the next.
  const labelWidths = new Map();
  const labelWidth = (context, label) => {
    let width = labelWidths.get(label);
    if (width === undefined) labelWidths.set(label, width = context.measureText(label).width);
    return width;
  };
  function layout(chart, context, size) {
    context.font = labelFont;
    const labels = withGroups((separator) => core.verticalLabels(chart.number, separator), (made) => made);
    const widest = Math.max(0, ...labels.map((label) => labelWidth(context, label)));
    const left = Math.ceil(widest) + 12, top = 30, right = 12, bottom = 26;
    return { left, top, width: size.width - left - right, height: size.height - top - bottom };
  }
  // On screen a chart is drawn at the size it takes, in CSS pixels, onto a
  // canvas of as many device pixels, so that it is sharp and its text keeps
  // its size; a saved picture is drawn at 400 x 350.
  // The size in CSS pixels comes from a ResizeObserver, which learns it
  // after the browser's own layout: reading it from the canvas would make
  // the browser lay out the page again (the log just grown) within each
  // press.
  function screenSize(chart) {
    const scale = devicePixelRatio || 1;
    if (!chart.size) chart.size = { width: chart.canvas.clientWidth, height: chart.canvas.clientHeight };
    return { width: chart.size.width || texts.width, height: chart.size.height || texts.height, scale };
  }
  const resized = new ResizeObserver((entries) => {
    for (const entry of entries) {
      const chart = charts.concat(sweepCharts).find((c) => c.canvas === entry.target);
      const { inlineSize: width, blockSize: height } = entry.contentBoxSize[0];
      if (chart.size && chart.size.width === width && chart.size.height === height) continue;
      chart.size = { width, height };
      draw(chart, chart.canvas, true);
    }
  });
  function draw(chart, canvas, onScreen) {
    const size = onScreen ? screenSize(chart) : { width: texts.width, height: texts.height, scale: 1 };
    const pixelsWide = Math.round(size.width * size.scale), pixelsHigh = Math.round(size.height * size.scale);
    if (canvas.width !== pixelsWide || canvas.height !== pixelsHigh) {
      canvas.width = pixelsWide;
      canvas.height = pixelsHigh;
    }
    const context = canvas.getContext("2d");
    context.setTransform(size.scale, 0, 0, size.scale, 0, 0);
    const area = layout(chart, context, size);
    const view = withGroups((separator) => core.draw(chart.number, area, separator),
                            (made) => made.xTicks.concat(made.yTicks).map((tick) => tick.label));
    context.save();
    context.fillStyle = "#fff";
    context.fillRect(0, 0, size.width, size.height);
    context.fillStyle = "#000";
    context.font = titleFont;
    context.textAlign = "center";
    context.textBaseline = "top";
    context.fillText(core.chartTitle(chart.number), size.width / 2, 6);
    // Grid and ticks
    context.font = labelFont;
    context.lineWidth = 1;
    for (const tick of view.xTicks) {
      const x = Math.round(tick.pixel) + 0.5;
      line(context, x, area.top, x, area.top + area.height, tick.zero ? "#000" : "#c8c8c8", !tick.zero);
      line(context, x, area.top + area.height, x, area.top + area.height + 4, "#000");
      context.fillStyle = "#000";
      context.textAlign = "center";
      context.textBaseline = "top";
      context.fillText(tick.label, x, area.top + area.height + 6);
    }
    for (const tick of view.yTicks) {
      const y = Math.round(tick.pixel) + 0.5;
      line(context, area.left, y, area.left + area.width, y, tick.zero ? "#000" : "#c8c8c8", !tick.zero);
      line(context, area.left - 4, y, area.left, y, "#000");
      context.fillStyle = "#000";
      context.textAlign = "right";
      context.textBaseline = "middle";
      context.fillText(tick.label, area.left - 6, y);
    }
    line(context, area.left + 0.5, area.top, area.left + 0.5, area.top + area.height, "#000");
    line(context, area.left, area.top + area.height + 0.5, area.left + area.width, area.top + area.height + 0.5, "#000");
    // Points: black squares, whole pixels
    context.beginPath();
    context.rect(area.left, area.top, area.width, area.height);
    context.clip();
    context.fillStyle = "#000";
    // One path of squares, filled once: a fill a point costs a low-end
    // device more than the rest of the chart. Points on a pixel already
    // taken add nothing to an opaque fill and are left out.
    const half = Math.floor(texts.marker / 2);
    const points = view.points;
    const squares = new Path2D();
    const taken = new Set();
    for (let i = 0; i < points.length; i += 2) {
      const x = Math.round(points[i]), y = Math.round(points[i + 1]);
      const key = x * 1048576 + y;
      if (taken.has(key)) continue;
      taken.add(key);
      squares.rect(x - half, y - half, texts.marker, texts.marker);
    }
    context.fill(squares);
    context.restore();
    if (onScreen) {
      $(`Chart${chart.number}-description`).textContent = view.description;
      if (view.band) {
        const band = view.band;
        context.save();
        context.strokeStyle = "#555";
        context.setLineDash([4, 3]);
        context.strokeRect(band.left + 0.5, band.top + 0.5, band.width, band.height);
        context.restore();
      }
    }
  }
  function line(context, x0, y0, x1, y1, color, dotted) {
    context.save();
    context.strokeStyle = color;
    if (dotted) context.setLineDash([1, 2]);
    context.beginPath();
    context.moveTo(x0, y0);
    context.lineTo(x1, y1);
    context.stroke();
    context.restore();
  }
  let drawing = false;
  function drawAll() {
    for (const chart of charts) draw(chart, chart.canvas, true);
  }
  function redraw(chart) {
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(() => {
      drawing = false;
      draw(chart, chart.canvas, true);
    });
  }

  // --- zoom and scroll ------------------------------------------------------------
  // Pointer positions in the chart's CSS pixels, as it is drawn on screen.
  function at(chart, event) {
    const box = chart.canvas.getBoundingClientRect();
    return [Math.round(event.clientX - box.left), Math.round(event.clientY - box.top)];
  }
  // The buttons that drag: the left one zooms, the right one scrolls.
  const dragButtons = { 0: module.DragButton.Left, 2: module.DragButton.Right };
  function attachPointer(chart) {
    const canvas = chart.canvas;
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    canvas.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "touch") return touchDown(chart, event);
      const button = dragButtons[event.button];
      if (button === undefined || !core.pointerDown(chart.number, button, ...at(chart, event))) return;
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
    });
    canvas.addEventListener("pointermove", (event) => {
      if (event.pointerType === "touch") return touched(chart, core.touchMove(chart.number, ...finger(chart, event)));
      if (core.pointerMove(chart.number, ...at(chart, event))) redraw(chart);
    });
    canvas.addEventListener("pointerup", (event) => {
      if (event.pointerType === "touch") return touched(chart, core.touchUp(chart.number, ...finger(chart, event)));
      if (core.pointerUp(chart.number, ...at(chart, event))) draw(chart, canvas, true);
    });
    canvas.addEventListener("pointercancel", (event) => {
      if (event.pointerType === "touch") return touched(chart, core.touchCancel(chart.number));
      core.pointerCancel(chart.number);
      draw(chart, canvas, true);
    });
  }

  // --- fingers ------------------------------------------------------------------------
  // The core tells a swipe from a pinch, a long press and a double tap; the
  // view scrolls the page and draws as it says, and tells it when a finger
  // has been down long enough to be a long press.
  function finger(chart, event) {
    const box = chart.canvas.getBoundingClientRect();
    return [event.pointerId, event.clientX, event.clientY, event.clientX - box.left, event.clientY - box.top, event.timeStamp];
  }
  function touchDown(chart, event) {
    chart.canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    touched(chart, core.touchDown(chart.number, ...finger(chart, event)));
    clearTimeout(chart.hold);
    chart.hold = setTimeout(() => touched(chart, core.touchHold(chart.number, performance.now())), texts.holdMilliseconds);
  }
  function touched(chart, outcome) {
    if (outcome.scrollX || outcome.scrollY) scrollBy(outcome.scrollX, outcome.scrollY);
    if (outcome.redraw) redraw(chart);
  }

  // --- "Ulož" -----------------------------------------------------------------------
  function save() {
    const pixels = charts.map((chart) => {
      const picture = document.createElement("canvas");
      picture.width = texts.width;
      picture.height = texts.height;
      draw(chart, picture, false);
      return new Uint8Array(picture.getContext("2d").getImageData(0, 0, texts.width, texts.height).data.buffer);
    });
    const clock = () => {
      const now = new Date();
      return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate(),
               hour: now.getHours(), minute: now.getMinutes(), second: now.getSeconds() };
    };
    // The charts' plotting areas back to their size on screen.
    drawAll();
    const result = core.save(pixels, logText(), clock);
    for (const file of result.files) offer(file.name, file.bytes);
    showOutcome(result);
  }
  // The browser downloads a file of the page's.
  function offer(name, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // --- the sweep of one field -------------------------------------------------------
  // Run by a core of its own in a worker, made from the very script of this
  // page's core, so that the page answers while it runs and a stop ends it
  // at once. The worker sends the runs back in parts; the page shows them
  // once a frame: the table, the progress and charts 5 and 6.
  const sweepTexts = texts.sweep;
  const sweepCharts = [5, 6].map((n) => ({ number: n, canvas: $("Chart" + n) }));
  for (const chart of sweepCharts) attachPointer(chart);
  function sweepWorker() {
    let core, ready;
    onmessage = async ({ data }) => {
      // The first message is the core's compiled WebAssembly.
      if (data instanceof WebAssembly.Module) {
        ready = NelinCore(coreOptions(data)).then((module) => { core = new module.PageCore(); });
        return;
      }
      await ready;
      const { id } = data;
      const start = core.startSweep(data.texts, data.diode, data.option, data.from, data.to, data.step, data.offset,
                                    data.stride);
      if (start.error) return postMessage({ id, error: start.error });
      // A part about every 30 ms: often enough for the progress, seldom
      // enough for the page.
      const empty = () => ({ indices: [], lines: [], rows: [], amplitudes: [], growths: [] });
      let part = empty(), sent = performance.now();
      for (;;) {
        const run = core.sweepNext(1);
        if (run.error) return postMessage({ id, error: run.error });
        for (const key of ["indices", "lines", "rows", "amplitudes", "growths"]) part[key].push(...run[key]);
        if (run.done || performance.now() - sent >= 30) {
          postMessage({ id, part, done: run.done });
          if (run.done) return;
          part = empty();
          sent = performance.now();
        }
      }
    };
  }
  // The workers' script, made when the first one is: a copy of the core's
  // script is no work for a page whose sweep is never used.
  let workerScript = null;
  function newWorker() {
    workerScript ??= URL.createObjectURL(new Blob([$("core").textContent, "\n;", coreOptions.toString(), "\n;(",
                                                   sweepWorker.toString(), ")();\n"], { type: "text/javascript" }));
    const worker = new Worker(workerScript);
    worker.postMessage(wasm);
    return worker;
  }
  // A worker a core the device has, up to four; each runs every n-th run.
  // They are kept between sweeps, and ended only by a stop.
  const workerCount = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));
  let workers = [], sweep = null, sweepId = 0, showing = 0;
  function sweepStatus(text) {
    $("sweep-status").textContent = text.replace("{done}", sweep.shown).replace("{count}", sweep.count);
    $("sweep-progress").max = Math.max(sweep.count, 1);
    $("sweep-progress").value = sweep.shown;
  }
  function endSweep(stopped) {
    if (stopped) {
      for (const worker of workers) worker.terminate();
      workers = [];
    }
    ++sweepId;
    $("sweep-stop").disabled = true;
    if (sweep) sweep.running = false;
  }
  // What the workers sent is shown at the next frame, once however many
  // messages came.
  function showSweep() {
    if (showing) return;
    showing = requestAnimationFrame(() => {
      showing = 0;
      renderSweep();
    });
  }
  // The runs done from the first on without a gap: what the table, the
  // progress and the summary show, as nelin-batch's summary holds the rows
  // done in order.
  function renderSweep() {
    while (sweep.shown < sweep.count && sweep.lines[sweep.shown] !== undefined) ++sweep.shown;
    const status = sweep.running ? sweepTexts.running : sweep.stopped ? sweepTexts.stopped : sweepTexts.finished;
    sweepStatus(status);
    // The charts and the table a few times a second while it runs, so
    // that the page keeps its frames short.
    const now = performance.now();
    if (sweep.running && now - sweep.drawn < 200) return;
    sweep.drawn = now;
    const error = core.showSweep(sweep.option, sweep.from, sweep.to, sweep.step, sweep.amplitudes, sweep.growths);
    if (error) return showMessage(error, true);
    document.querySelector(".sweep-charts").hidden = false;
    for (const chart of sweepCharts) {
      chart.canvas.setAttribute("aria-label", core.chartTitle(chart.number));
      draw(chart, chart.canvas, true);
    }
    appendSweepRows();
    $("sweep-table").hidden = false;
    $("sweep-save").disabled = sweep.shown === 0;
  }
  const sweepBlock = 50;
  function sweepCells(role, texts) {
    const row = document.createElement("div");
    row.setAttribute("role", "row");
    for (const text of texts) {
      const cell = document.createElement("div");
      cell.setAttribute("role", role);
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  }
  function appendSweepRows() {
    const rows = $("sweep-rows");
    for (let i = sweep.table; i < sweep.shown; ++i) {
      if (i % sweepBlock === 0) {
        const block = document.createElement("div");
        block.setAttribute("role", "rowgroup");
        block.className = "block";
        rows.append(block);
      }
      rows.lastChild.append(sweepCells("cell", [String(i + 1), ...sweep.rows[i]]));
    }
    sweep.table = sweep.shown;
  }
  function startSweep() {
    if (sweep && sweep.running) endSweep(true);
    const setup = { option: $("sweep-field").value, from: $("sweep-from").value.trim(), to: $("sweep-to").value.trim(),
                    step: $("sweep-step").value.trim() };
    const texts = fields.map((input) => input.value), diode = $("CheckBox1").checked;
    // A sweep that cannot be made is told before anything changes.
    const start = core.startSweep(texts, diode, setup.option, setup.from, setup.to, setup.step, 0, 1);
    if (start.error) return showMessage(start.error, true);
    const id = ++sweepId, count = start.count;
    sweep = { ...setup, count, header: start.header, lines: new Array(count), rows: new Array(count),
              amplitudes: new Float64Array(count).fill(NaN), growths: new Float64Array(count).fill(NaN), shown: 0,
              table: 0, drawn: -Infinity, ended: 0, running: true, stopped: false };
    sweepStatus(sweepTexts.running);
    const quantity = $("sweep-field").selectedOptions[0].textContent;
    $("sweep-head").replaceChildren(...sweepCells("columnheader",
                                                  [sweepTexts.columns[0], quantity, ...sweepTexts.columns.slice(1)]).childNodes);
    $("sweep-rows").replaceChildren();
    $("sweep-save").disabled = true;
    $("sweep-stop").disabled = false;
    const stride = Math.min(workerCount, count);
    while (workers.length < stride) workers.push(newWorker());
    for (let offset = 0; offset < stride; ++offset) {
      workers[offset].onmessage = ({ data }) => {
        if (data.id !== sweepId) return;
        if (data.error) {
          endSweep(true);
          return showMessage(data.error, true);
        }
        const part = data.part;
        part.indices.forEach((index, k) => {
          sweep.lines[index] = part.lines[k];
          sweep.rows[index] = part.rows[k];
          sweep.amplitudes[index] = part.amplitudes[k];
          sweep.growths[index] = part.growths[k];
        });
        if (data.done && ++sweep.ended === stride) endSweep(false);
        showSweep();
      };
      workers[offset].postMessage({ id, ...setup, texts, diode, offset, stride });
    }
  }
  $("sweep-run").addEventListener("click", startSweep);
  $("sweep-stop").addEventListener("click", () => {
    if (!sweep || !sweep.running) return;
    sweep.stopped = true;
    endSweep(true);
    // What a stop leaves is shown at once, in place of the next frame's
    // showing: the runs already received, and no more.
    cancelAnimationFrame(showing);
    showing = 0;
    renderSweep();
  });
  // The summary of the runs shown: nelin-batch's for the same sweep, fields
  // and --measure.
  $("sweep-save").addEventListener("click", () => {
    if (sweep) offer(sweepTexts.summaryName, sweep.header + sweep.lines.slice(0, sweep.shown).join(""));
  });

  // Opened with no setup in its address, the page holds the fields and the
  // box as it was built with them, the core's own: there is nothing to read.
  if (location.hash.length > 1) applyAddress();
  // A new size, or another screen's pixel ratio, draws the charts anew.
  let resizing = false;
  addEventListener("resize", () => {
    if (resizing) return;
    resizing = true;
    requestAnimationFrame(() => {
      resizing = false;
      drawAll();
    });
  });
  // Served from a web server as an installable app, the page keeps itself
  // for offline use; opened from a file it registers nothing.
  if (document.querySelector('link[rel="manifest"]') && "serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  // The charts are drawn in the first frame after the controls are ready,
  // when the observer first tells the size each one takes.
  for (const chart of charts.concat(sweepCharts)) resized.observe(chart.canvas);
  for (const control of document.querySelectorAll("[data-until-ready]")) control.disabled = false;
  $("Button3").focus();
  performance.mark("nelin-ready");
  // The browser runs WebAssembly as first compiled until it has seen it
  // work, and optimizes it then: the user's first "Vykresli" would take
  // twice as long as the next. One run in a core of its own, once the page
  // is idle, has the run's code optimized before the first press.
  (window.requestIdleCallback || setTimeout)(() => {
    const warm = new module.PageCore();
    warm.diodeClicked(true);
    warm.press(module.Button.FullRun, texts.fields.map((field) => field.text), true);
    warm.delete();
  });
  // The sweep's workers are made, once the page is idle, when the sweep's
  // button comes into view, so that the first sweep starts at once, and a
  // page whose sweep is never seen makes none.
  const approached = new IntersectionObserver((entries) => {
    if (!entries.some((entry) => entry.isIntersecting)) return;
    approached.disconnect();
    (window.requestIdleCallback || setTimeout)(() => {
      while (workers.length < workerCount) workers.push(newWorker());
    });
  }, { threshold: 1 });
  approached.observe($("sweep-run"));
  document.body.dataset.ready = "true";
})();
