// The browser build's picture of Level 18 at 3 s matches the desktop's
// headless picture of the same moment, drawn by the same software renderer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { servedBrowser, phone, desktopRun } from "./harness.mjs";

const web = servedBrowser();

// Mean difference per channel (0 to 255) and the share of pixels with a
// channel off by more than 24, of two PNGs of one size, decoded by the browser.
async function compare(page, a, b) {
  return page.evaluate(async ([one, two]) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(one), await decode(two)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let sum = 0, off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 24) off++;
    }
    const pixels = x.data.length / 4;
    return { mean: sum / (pixels * 3), share: off / pixels };
  }, [a.toString("base64"), b.toString("base64")]);
}

function desktopShot(size) {
  const run = desktopRun(["--scene", "Level 18", "--seconds", "3", "--window", size, "--screenshot", "shot.png",
    "--screenshot-at", "3"]);
  try {
    assert.equal(run.status, 0, run.stderr);
    return readFileSync(path.join(run.dir, "shot.png"));
  } finally {
    rmSync(run.dir, { recursive: true, force: true });
  }
}

test("Level 18 at 3 s drawn headless in the browser is the desktop's picture", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(web.server.address + "?replay=1");
    await page.waitForFunction(() => window.Module && Module.calledRun);
    const status = await page.evaluate(() =>
      Module.runReplay({ scene: "Level 18", input: { actions: [] }, seconds: 3, screenshotAt: 3, window: "540x960" }));
    assert.equal(status, 0);
    const shot = Buffer.from(await page.evaluate(() => Array.from(Module.screenshot())));
    const result = await compare(page, shot, desktopShot("540x960"));
    // Only the edges of a few animated labels differ (under 1% of the
    // pixels); the level itself is the desktop's.
    assert.ok(result.mean < 1.5 && result.share < 0.02, JSON.stringify(result));
  } finally {
    await context.close();
  }
});

test("Level 18 at 3 s on the phone's screen, drawn by WebGL, matches the desktop's picture of that size", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const page = await context.newPage();
    // The window game itself, its picture taken by the game at 3 s of game time.
    await page.goto(web.server.address + "?scene=Level%2018&screenshotAt=3");
    await page.waitForFunction(() => window.Module && Module.windowShot && Module.windowShot(), null,
      { timeout: 30000 });
    const shot = Buffer.from(await page.evaluate(() => Array.from(Module.windowShot())));
    const size = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    const result = await compare(page, shot, desktopShot(size));
    // The GPU's edges and filtering differ from the software renderer's, and
    // the real-time frames land a little off the fixed ones.
    assert.ok(result.mean < 2.5 && result.share < 0.03, JSON.stringify(result));
  } finally {
    await context.close();
  }
});
