// The page around the game: its command line from the address, the saves in
// IndexedDB, one tab at a time on them, sound after the first touch, the
// drawing surface's loss, and what the tests and benchmarks read.
//
//   index.html                      the game, from the loading scene
//   ?scene=Level%203&seed=7         start there, with that seed
//   ?report=1                       keep the run's report for Module.report()
//   ?screenshotAt=3                 the game's picture at 3 s, for Module.windowShot()
//   ?input=shot.json&scene=...      play a replay input headless (as
//   &seconds=10&screenshotAt=3      bankshot --headless --input ...), then
//                                   Module.report() and Module.screenshot()
// Module.runReplay({...}) does what ?input= does, with the input given.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  const dataDir = "/home/web_user/.local/share/bankshot";  // the game's data folder under HOME
  const replayMode = params.has("input") || params.has("replay");

  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  function safeAreaPixels() {
    const style = getComputedStyle(document.getElementById("insets"));
    const ratio = window.devicePixelRatio || 1;
    return ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"]
      .map((side) => Math.round((parseFloat(style[side]) || 0) * ratio))
      .join(",");
  }

  function commonArgs(options) {
    const args = [];
    if (options.scene) args.push("--scene", String(options.scene));
    if (options.seed !== undefined && options.seed !== null) args.push("--seed", String(options.seed));
    if (options.ads) args.push("--ads", String(options.ads));
    return args;
  }

  // ---- Saves: the data folder lives in IndexedDB. Each store write is
  // followed by a copy of the folder's changes, in one transaction; a reload
  // before it ends finds the last whole save.
  const saves = { requested: 0, kept: 0, failed: 0, flushing: false, again: false, waiters: [] };
  function flushSaves() {
    saves.requested++;
    if (saves.flushing) {
      saves.again = true;
      return;
    }
    saves.flushing = true;
    Module.FS.syncfs(false, (error) => {
      saves.flushing = false;
      if (error) {
        saves.failed++;
        console.error("The saves could not be kept in this browser: " + error);
      } else {
        saves.kept++;
      }
      if (saves.again) {
        saves.again = false;
        saves.requested--;  // counted when first asked
        flushSaves();
        return;
      }
      const waiters = saves.waiters.splice(0);
      waiters.forEach((resolve) => resolve());
    });
  }
  function whenSaved() {
    if (!saves.flushing && !saves.again) return Promise.resolve();
    return new Promise((resolve) => saves.waiters.push(resolve));
  }

  // ---- Frame costs, for the benchmark: the time inside each frame callback.
  const frameCosts = new Float64Array(1200);
  let frameCount = 0;
  let frameStart = 0;

  // ---- The replay run: headless, on saves of its own, in memory.
  let replayResult = null;
  function runReplay(options) {
    if (replayResult) throw new Error("one replay per page: load the page again for another");
    Module.FS.mkdirTree("/tmp/replay");
    Module.FS.writeFile("/tmp/replay/input.json",
      typeof options.input === "string" ? options.input : JSON.stringify(options.input));
    const args = ["--headless", ...commonArgs(options), "--input", "/tmp/replay/input.json",
      "--report", "/tmp/replay/report.json"];
    if (options.seconds !== undefined) args.push("--seconds", String(options.seconds));
    if (options.window) args.push("--window", String(options.window));
    if (options.screenshotAt !== undefined)
      args.push("--screenshot", "/tmp/replay/shot.png", "--screenshot-at", String(options.screenshotAt));
    const status = Module.callMain(args);
    replayResult = { status: status === undefined ? 0 : status };
    return replayResult.status;
  }
  function readReplayFile(name) {
    try {
      return Module.FS.readFile("/tmp/replay/" + name);
    } catch (e) {
      return null;
    }
  }

  let started = false;
  function startGame() {
    started = true;
    say("");
    const args = commonArgs({ scene: params.get("scene"), seed: params.get("seed"), ads: params.get("ads") });
    args.push("--window", `${Math.max(1, innerWidth)}x${Math.max(1, innerHeight)}`, "--safe-area", safeAreaPixels());
    if (params.has("report")) args.push("--report", "page");
    // The game's own picture of the screen at that game time, for tests.
    if (params.has("screenshotAt"))
      args.push("--screenshot", "/tmp/window-shot.png", "--screenshot-at", params.get("screenshotAt"));
    const status = Module.callMain(args);
    if (status) say("The game could not start (status " + status + "): see the browser's console.");
  }

  async function startReplayFromAddress() {
    if (!params.has("input")) return;  // ?replay: the caller uses Module.runReplay
    try {
      const reply = await fetch(params.get("input"));
      if (!reply.ok) throw new Error("HTTP " + reply.status);
      const input = await reply.text();
      runReplay({
        input, scene: params.get("scene"), seed: params.get("seed"), ads: params.get("ads"),
        seconds: params.has("seconds") ? params.get("seconds") : undefined,
        screenshotAt: params.has("screenshotAt") ? params.get("screenshotAt") : undefined,
        window: params.get("window") || undefined,
      });
      say("");
    } catch (e) {
      console.error("cannot read the replay input " + params.get("input") + ": " + e.message);
      say("Cannot read the replay input.");
    }
  }

  // ---- One tab at a time on the saves, as one window at a time on a folder.
  function claimSaves(then) {
    if (!navigator.locks) {
      console.warn("This browser cannot tell other tabs of the game apart; the saves are not locked.");
      then();
      return;
    }
    navigator.locks.request("bankshot-saves", { ifAvailable: true }, (lock) => {
      if (!lock) {
        say("The saves are in use by another tab of the game. Close it, then reload this page.");
        return null;
      }
      then();
      return new Promise(() => {});  // held while the page lives
    });
  }

  // Sound starts at the first touch: SDL's audio asks emscripten to resume
  // it then, as browsers allow no sound before.

  // ---- A lost drawing surface: the game goes to the background (sound held,
  // saves written); when the browser gives the surface back, the page loads
  // again on those saves, as the textures went with the old one.
  let lostTimer = 0;
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();  // asks the browser for the surface back
    if (Module._bankshot_set_background) Module._bankshot_set_background(1);
    say("The browser took the game's graphics away. Getting them back...");
    lostTimer = setTimeout(() => say("The browser took the game's graphics away and has not given them back. " +
      "Reload the page to go on: your progress is kept."), 5000);
  });
  canvas.addEventListener("webglcontextrestored", () => {
    clearTimeout(lostTimer);
    say("Getting the graphics back...");
    whenSaved().then(() => location.reload());
  });

  // A turned phone moves its insets; the game's view follows at the resize
  // that comes with the turn.
  window.addEventListener("resize", () => {
    if (!started || !Module._bankshot_set_safe_area) return;
    Module._bankshot_set_safe_area(...safeAreaPixels().split(",").map(Number));
  });

  // A hidden page is an app in the background: sound held, saves written.
  document.addEventListener("visibilitychange", () => {
    if (started && Module._bankshot_set_background) Module._bankshot_set_background(document.hidden ? 1 : 0);
  });

  function locate(call, ...args) {
    const out = Module._malloc(8);
    try {
      if (!call(...args, out)) return null;
      const rect = canvas.getBoundingClientRect();
      const at = new Float32Array(Module.HEAPF32.buffer, out, 2);
      return { x: rect.left + at[0], y: rect.top + at[1] };
    } finally {
      Module._free(out);
    }
  }

  window.addEventListener("error", (event) => say("The game stopped: " + event.message));

  window.Module = {
    canvas,
    noInitialRun: true,
    print: (line) => console.log(line),
    // The game's log goes to standard error; only its errors are errors.
    printErr: (line) => (line.startsWith("[error]") ? console.error(line) : console.log(line)),
    preRun: [function () {
      if (replayMode) return;
      Module.addRunDependency("saves");
      claimSaves(() => {
        Module.FS.mkdirTree(dataDir);
        Module.FS.mount(Module.IDBFS, {}, dataDir);
        Module.FS.syncfs(true, (error) => {
          if (error) console.error("The saves in this browser cannot be read: " + error);
          Module.removeRunDependency("saves");
        });
      });
    }],
    onRuntimeInitialized: function () {
      if (replayMode) {
        say("");
        startReplayFromAddress();
      } else {
        startGame();
      }
    },
    onAbort: (what) => say("The game stopped: " + what),
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => { frameCosts[frameCount++ % frameCosts.length] = performance.now() - frameStart; },

    bankshotFlushSaves: flushSaves,
    // What tests and tools read.
    saves,
    whenSaved,
    runReplay,
    started: () => started || replayResult !== null,
    replayStatus: () => (replayResult ? replayResult.status : null),
    // The report of the replay, or of the window game so far (with ?report=1).
    report: () => {
      if (replayMode) {
        const bytes = readReplayFile("report.json");
        return bytes ? JSON.parse(new TextDecoder().decode(bytes)) : null;
      }
      const pointer = Module._bankshot_report ? Module._bankshot_report() : 0;
      if (!pointer) return null;
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return JSON.parse(text);
    },
    screenshot: () => readReplayFile("shot.png"),
    windowShot: () => {
      try {
        return Module.FS.readFile("/tmp/window-shot.png");
      } catch (e) {
        return null;
      }
    },
    // Where to touch, in CSS pixels of the page: a button by its object's name, a world point.
    locateButton: (name) => {
      const bytes = new TextEncoder().encode(name + "\0");
      const text = Module._malloc(bytes.length);
      Module.HEAPU8.set(bytes, text);
      try {
        return locate(Module._bankshot_locate_button, text);
      } finally {
        Module._free(text);
      }
    },
    locateWorld: (x, y) => locate(Module._bankshot_locate_world, x, y),
    frameCount: () => frameCount,
    frameCosts: () => Array.from(frameCosts.subarray(0, Math.min(frameCount, frameCosts.length))),
  };
})();
