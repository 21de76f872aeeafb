// What the browser tests share: the web build served on 127.0.0.1, Debian's
// Chromium with a phone's profile, the update server answered in the page,
// and real touches sent as the touch screen sends them.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, existsSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.BANKSHOT_WEB_DIR || path.join(root, "build-web/web");
export const desktop = process.env.BANKSHOT_DESKTOP || path.join(root, "build/src/bankshot");
export const chromiumPath = process.env.BANKSHOT_CHROMIUM || "/usr/bin/chromium";

// A phone: 390 x 844 CSS pixels at three device pixels each, touch, mobile.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function solution(level) {
  return JSON.parse(readFileSync(path.join(root, "content/solutions", `level${level}.json`), "utf8"));
}

export async function serve() {
  if (!existsSync(path.join(webDir, "bankshot.wasm"))) throw new Error(`no web build in ${webDir}`);
  const server = spawn("python3", [path.join(root, "scripts/serve-web.py"), webDir, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  // The server goes with this process, however it ends.
  process.on("exit", () => server.kill());
  const address = await new Promise((resolve, reject) => {
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the web server ended with ${code}`)));
    server.stdout.once("data", (line) => resolve(String(line).trim()));
  });
  return { address, close: () => server.kill() };
}

export async function launch() {
  if (!existsSync(chromiumPath)) throw new Error(`no Chromium at ${chromiumPath}: run scripts/install-web-tools.sh`);
  // Software WebGL: these machines have no GPU.
  return chromium.launch({ executablePath: chromiumPath, args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] });
}

// The web build served and a browser started for a test file's tests, ended
// after them: `web.server.address`, `web.browser`.
export function servedBrowser() {
  const web = { server: null, browser: null };
  before(async () => {
    web.server = await serve();
    web.browser = await launch();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
  });
  return web;
}

// A page of the game in `context`, with its console and errors collected.
// The shipped update address is a placeholder, which the game takes for "no
// server" and asks nothing. `update`, a playwright route handler, stands for
// a real server instead: before the game starts, its packed settings are
// pointed at an address of this test's, and the handler answers it.
export const testUpdateServer = "https://updates.bankshot.test/mandatory-update.php";
const packedSettings = path.join(root, "content/config/version_check.json");

export async function openPage(context, address, query = "", update = null) {
  const page = await context.newPage();
  const messages = [];
  page.on("console", (m) => messages.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => messages.push({ type: "pageerror", text: e.message }));
  if (update) {
    await page.addInitScript(({ file, url }) => {
      // The page's script sets Module; the file is rewritten once the packed
      // content is in, just before the game starts.
      let module;
      Object.defineProperty(window, "Module", {
        configurable: true,
        get: () => module,
        set: (m) => {
          const start = m.onRuntimeInitialized;
          m.onRuntimeInitialized = function () {
            const settings = JSON.parse(new TextDecoder().decode(m.FS.readFile(file)));
            settings.serverUrl = url;
            m.FS.writeFile(file, JSON.stringify(settings));
            return start.apply(this, arguments);
          };
          module = m;
        },
      });
    }, { file: packedSettings, url: testUpdateServer });
    await page.route(new URL(testUpdateServer).origin + "/**", update);
  }
  await page.goto(address + query);
  await page.waitForFunction(() => window.Module && window.Module.started && window.Module.started(), null,
    { timeout: 30000 });
  return { page, messages, errors: () => messages.filter((m) => m.type === "error" || m.type === "pageerror") };
}

export const report = (page) => page.evaluate(() => Module.report());

export async function waitForReport(page, test, what, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    const r = await report(page);
    if (r && test(r)) return r;
    if (Date.now() - start > timeout) throw new Error(`waited ${timeout} ms for ${what}; last report: ` +
      JSON.stringify(r && { activeScene: r.activeScene, result: r.result, log: r.log.slice(-5) }));
    await page.waitForTimeout(100);
  }
}

// Waits until the game has run `count` more frames: a software-drawn phone
// screen may take longer than a touch is held.
export async function framesPass(page, count) {
  const from = await page.evaluate(() => Module.frameCount());
  await page.waitForFunction((until) => Module.frameCount() >= until, from + count);
}

// One finger down, then up after `holdMs` and at least two frames, as the
// touch screen sends them.
export async function touch(page, at, holdMs = 60) {
  const cdp = await page.context().newCDPSession(page);
  const point = { x: at.x, y: at.y, id: 0 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await Promise.all([page.waitForTimeout(holdMs), framesPass(page, 2)]);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await framesPass(page, 1);
  await cdp.detach();
}

export async function tapButton(page, name, timeout = 10000) {
  const start = Date.now();
  let at = null;
  while (!(at = await page.evaluate((n) => Module.locateButton(n), name))) {
    if (Date.now() - start > timeout) throw new Error(`no button "${name}" to touch`);
    await page.waitForTimeout(100);
  }
  await touch(page, at);
}

// The desktop's headless run of the same arguments, its report parsed.
export function desktopRun(args) {
  const dir = mkdtempSync(path.join(tmpdir(), "bankshot-web-test-"));
  try {
    const run = spawnSync(desktop, ["--headless", ...args], { cwd: dir, encoding: "utf8", timeout: 120000 });
    return { status: run.status, stderr: run.stderr, dir };
  } catch (e) {
    rmSync(dir, { recursive: true, force: true });
    throw e;
  }
}
