// The page's script: shows what the core says (the state of qm_state) and hands the
// user's actions to it. Every text, picture number, enabled button and slide-show step
// is decided in C++ (web/page_view.cpp); nothing here knows a rule of the game.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  let core = null;
  let api = null;
  let shown = null;        // the last state shown
  const queue = [];        // message boxes still to show, in order
  let pending = null;      // a state waiting for its boxes to be closed
  let timer = null;
  let timerKey = "";

  // A value that may be too long for its place: cut with an ellipsis by the styles, the
  // whole text on hover.
  function setValue(el, text) {
    if (el.textContent !== text) {
      el.textContent = text;
      el.title = text;
    }
  }

  function call(name, ...args) {
    if (!api || queue.length > 0) return;
    apply(JSON.parse(api[name](...args)));
  }

  function apply(state) {
    for (const m of state.messages) queue.push(m);
    pending = state;
    if (queue.length > 0) showNextMessage();
    else render(state);
  }

  function showNextMessage() {
    const box = $("dialogs");
    box.replaceChildren();
    if (queue.length === 0) {
      box.hidden = true;
      const state = pending;
      pending = null;
      if (state) render(state);
      return;
    }
    box.hidden = false;
    const message = document.createElement("div");
    message.className = "message";
    message.setAttribute("role", "alertdialog");
    message.setAttribute("aria-label", "Quillmoor Replay");
    message.appendChild(document.createTextNode(queue[0]));
    const ok = document.createElement("button");
    ok.type = "button";
    ok.setAttribute("aria-label", "OK");
    ok.addEventListener("click", () => {
      queue.shift();
      showNextMessage();
    });
    message.appendChild(ok);
    box.appendChild(message);
    ok.focus();
  }

  function buildMap(state) {
    const map = $("map");
    map.replaceChildren();
    map.style.setProperty("--columns", String(state.columns));
    const corner = document.createElement("span");
    corner.className = "label";
    map.appendChild(corner);
    for (const letter of state.columnLabels) {
      const label = document.createElement("span");
      label.className = "label";
      label.textContent = letter;
      map.appendChild(label);
    }
    state.fields.forEach((name, i) => {
      if (i % state.columns === 0) {
        const label = document.createElement("span");
        label.className = "label";
        label.textContent = state.rowLabels[i / state.columns];
        map.appendChild(label);
      }
      const tile = document.createElement("img");
      tile.className = "tile";
      tile.alt = "";
      tile.dataset.field = name;
      tile.dataset.index = String(i + 1);
      tile.title = name;
      map.appendChild(tile);
    });
  }

  function render(state) {
    const gridChanged = !shown || shown.fields.join("\n") !== state.fields.join("\n") || shown.columns !== state.columns;
    if (gridChanged) buildMap(state);
    const tiles = $("map").querySelectorAll("img.tile");
    tiles.forEach((tile, i) => {
      const n = String(state.tiles[i]);
      if (tile.dataset.tile !== n) {
        tile.dataset.tile = n;
        tile.src = QM_TILES[state.tiles[i] - 1] || "";
      }
    });
    $("counter").textContent = state.counter;
    setValue($("description"), state.description);
    setValue($("time"), state.time);
    drawClock(state.clock);

    const b = state.buttons;
    for (const id of ["first", "back", "show-first", "show-back", "show-fast-back"]) $(id).disabled = !b.back;
    for (const id of ["forward", "last", "show-last", "show-forward", "show-fast-forward"]) $(id).disabled = !b.forward;
    $("show-stop").disabled = !b.stop;
    $("step-row").hidden = !state.stepRow;
    $("show-row").hidden = state.stepRow;
    $("ov-steps").checked = state.stepRow;
    $("ov-show").checked = !state.stepRow;
    $(["mode-louka", "mode-les", "mode-all"][state.mode]).checked = true;

    const select = $("player");
    if (!shown || shown.players.join("\n") !== state.players.join("\n")) {
      const options = [new Option("Zvolte hrace", "-1")];
      state.players.forEach((entry, i) => {
        const option = new Option(entry, String(i));
        option.title = entry;
        options.push(option);
      });
      select.replaceChildren(...options);
    }
    select.value = String(state.selected);
    select.title = state.selected >= 0 ? state.players[state.selected] : "";
    select.disabled = !state.open;
    ["moves", "nectar", "post", "territory"].forEach((id, i) => setValue($(id), state.panel[i]));

    const field = $("field");
    field.disabled = !state.fieldEnabled;
    if (field.value !== state.fieldText) field.value = state.fieldText;
    ["field-terrain", "field-owner", "field-army-type", "field-army-count"].forEach((id, i) => setValue($(id), state.field[i]));

    syncTimer(state.timer);
    shown = state;
    // For tests and scripts: how many states the page has shown so far.
    document.body.dataset.shown = String(Number(document.body.dataset.shown || "0") + 1);
  }

  function drawClock(clock) {
    const canvas = $("clock");
    const g = canvas.getContext("2d");
    g.clearRect(0, 0, canvas.width, canvas.height);
    if (!clock) return;
    if (canvas.width !== clock.size) canvas.width = canvas.height = clock.size;
    // The dial's dots pixel by pixel, as the window sets them; the hands as lines from
    // the centre, each on top of the one before.
    g.fillStyle = clock.colour;
    for (const [x, y] of clock.dots)
      for (const [dx, dy] of clock.dotPixels) g.fillRect(x + dx, y + dy, 1, 1);
    g.lineCap = "round";
    for (const hand of clock.hands) {
      g.strokeStyle = hand.colour;
      g.lineWidth = hand.width;
      g.beginPath();
      g.moveTo(clock.centre[0] + 0.5, clock.centre[1] + 0.5);
      g.lineTo(hand.end[0] + 0.5, hand.end[1] + 0.5);
      g.stroke();
    }
  }

  // The slide-show's timer: the core says whether it runs, at which interval, and when it
  // was started anew (the next tick is then a whole interval away).
  function syncTimer(t) {
    const key = t.on ? t.interval + ":" + t.starts : "";
    if (key === timerKey) return;
    timerKey = key;
    if (timer !== null) clearInterval(timer);
    timer = null;
    if (t.on) timer = setInterval(() => {
      // A tick that comes while a box is open is not handled, as in the window.
      if (queue.length === 0) call("tick");
    }, t.interval);
  }

  function openBytes(buffer) {
    const bytes = new Uint8Array(buffer);
    const ptr = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, ptr);
    try {
      apply(JSON.parse(core.UTF8ToString(core._qm_open(ptr, bytes.length))));
    } finally {
      core._free(ptr);
    }
  }

  function openFile(file) {
    if (!core || queue.length > 0) return;
    file.arrayBuffer().then(openBytes, (e) => {
      queue.push(String(e && e.message ? e.message : e));
      showNextMessage();
    });
  }

  function wire() {
    const click = (id, name, ...args) => $(id).addEventListener("click", () => call(name, ...args));
    click("first", "begin");
    click("back", "back");
    click("forward", "forward");
    click("last", "end");
    click("show-first", "begin");
    click("show-last", "end");
    click("show-fast-back", "useTimer", 0, 1000);
    click("show-back", "useTimer", 0, 5000);
    click("show-forward", "useTimer", 1, 5000);
    click("show-fast-forward", "useTimer", 1, 1000);
    click("show-stop", "stop");
    $("ov-steps").addEventListener("change", () => call("rowMode", 1));
    $("ov-show").addEventListener("change", () => call("rowMode", 0));
    $("mode-louka").addEventListener("change", () => call("viewMode", 0));
    $("mode-les").addEventListener("change", () => call("viewMode", 1));
    $("mode-all").addEventListener("change", () => call("viewMode", 2));
    $("player").addEventListener("change", (e) => call("choosePlayer", Number(e.target.value)));
    $("field").addEventListener("input", (e) => call("typeField", e.target.value));
    $("map").addEventListener("click", (e) => {
      const tile = e.target.closest("img.tile");
      if (tile) call("clickTile", Number(tile.dataset.index));
    });
    $("replay-file").addEventListener("change", (e) => {
      const file = e.target.files[0];
      e.target.value = "";
      if (file) openFile(file);
    });
    document.addEventListener("dragover", (e) => {
      e.preventDefault();
      $("viewer").classList.add("dragging");
    });
    document.addEventListener("dragleave", () => $("viewer").classList.remove("dragging"));
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      $("viewer").classList.remove("dragging");
      const file = e.dataTransfer && e.dataTransfer.files[0];
      if (file) openFile(file);
    });
    document.addEventListener("keydown", (e) => {
      if (queue.length > 0 || e.altKey || e.ctrlKey || e.metaKey) return;
      const tag = e.target && e.target.tagName;
      if (tag === "INPUT" && e.target.type !== "radio" || tag === "SELECT" || tag === "TEXTAREA") return;
      const keys = {
        ArrowLeft: ["back"], ArrowRight: ["forward"], Home: ["begin"], End: ["end"],
      };
      if (keys[e.key]) {
        e.preventDefault();
        call(...keys[e.key]);
      } else if (e.key === " ") {
        e.preventDefault();
        // Space starts a show forward at one event a second, or stops the one running.
        if (shown && shown.timer.on) call("stop");
        else {
          if (shown && shown.stepRow) call("rowMode", 0);
          call("useTimer", 1, 1000);
        }
      }
    });
  }

  function start(module) {
    core = module;
    const text = (fn) => (...args) => module.UTF8ToString(fn(...args));
    api = {
      begin: text(module._qm_begin), back: text(module._qm_back), forward: text(module._qm_forward),
      end: text(module._qm_end), useTimer: text(module._qm_use_timer), tick: text(module._qm_tick),
      stop: text(module._qm_stop), rowMode: text(module._qm_row_mode), viewMode: text(module._qm_view_mode),
      clickTile: text(module._qm_click_tile), choosePlayer: text(module._qm_choose_player),
      typeField: (value) => module.UTF8ToString(module.ccall("qm_type_field", "number", ["string"], [value])),
      goTo: text(module._qm_go_to),
    };
    wire();
    render(JSON.parse(module.UTF8ToString(module._qm_state())));
    // A page that carries its replay (the report's): opened at once, at its event. The
    // bytes are base64, gzip-compressed when data-encoding says so.
    const carried = document.getElementById("replay-data");
    if (carried) {
      const binary = atob(carried.textContent.replace(/\s+/g, ""));
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      const unpacked = carried.dataset.encoding === "gzip"
        ? new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer()
        : Promise.resolve(bytes.buffer);
      unpacked.then((buffer) => {
        openBytes(buffer);
        // Its start shows no boxes of its own: the events before it were the report's.
        const at = Number(carried.dataset.event || "1");
        if (at > 1) {
          const state = JSON.parse(api.goTo(at));
          pending = state;
          if (queue.length === 0) render(state);
        }
        document.body.dataset.carried = "opened";
      });
    }
    document.body.dataset.ready = "true";
  }

  QuillmoorCore().then(start);
})();
