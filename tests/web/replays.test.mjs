// Every stored solution, proven on the desktop, wins with three stars in the
// browser build too, played through the replay input the page accepts; and
// its report is the desktop's, byte for byte.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { servedBrowser, phone, root, desktopRun } from "./harness.mjs";

const web = servedBrowser();

const levels = readdirSync(path.join(root, "content/solutions"))
  .map((name) => /^level(\d+)\.json$/.exec(name))
  .filter(Boolean)
  .map((m) => Number(m[1]))
  .sort((a, b) => a - b);
// The desktop's test plays each for this long: the solver's own timing.
const seconds = 20;

// One replay in a fresh page, as a fresh process is on the desktop.
export async function webReplay(options) {
  const context = await web.browser.newContext(phone);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(web.server.address + "?replay=1");
    await page.waitForFunction(() => window.Module && Module.runReplay && Module.FS && Module.calledRun);
    const status = await page.evaluate((o) => Module.runReplay(o), options);
    const text = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/tmp/replay/report.json")));
    return { status, text, errors };
  } finally {
    await context.close();
  }
}

test("there are stored solutions to play", () => {
  assert.ok(levels.length >= 30, `only ${levels.length}`);
});

for (const level of levels) {
  test(`Level ${level}'s stored solution wins with three stars in the browser, with the desktop's report`, async () => {
    const input = readFileSync(path.join(root, "content/solutions", `level${level}.json`), "utf8");
    const played = await webReplay({ scene: `Level ${level}`, input, seconds });
    assert.equal(played.status, 0, played.errors.join("\n"));
    const report = JSON.parse(played.text);
    assert.equal(report.result, "won");
    assert.equal(report.stars, 3);
    assert.deepEqual(played.errors, []);

    const run = desktopRun(["--scene", `Level ${level}`, "--input", path.join(root, "content/solutions", `level${level}.json`),
      "--seconds", String(seconds), "--report", "report.json"]);
    try {
      assert.equal(run.status, 0, run.stderr);
      const desktop = readFileSync(path.join(run.dir, "report.json"), "utf8");
      assert.equal(played.text, desktop);
    } finally {
      rmSync(run.dir, { recursive: true, force: true });
    }
  });
}
