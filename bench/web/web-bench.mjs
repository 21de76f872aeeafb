// The web build's figures, read off the page in Debian's headless Chromium:
//   download   the bytes of the first visit, as served and gzip-compressed (goal: 8 MB compressed)
//   start      from the page's start to Level 1 taking a touch (goal: 2 s)
//   frame      the cost of a frame callback while the heaviest level plays its
//              stored solution at 1080 x 1920 (goal: 8 ms), median and 95th
//              percentile, and the frames shown a second: the GPU's work
//              (software WebGL on machines without one) comes after the callback
//
//   node bench/web/web-bench.mjs        (after scripts/web-test.sh or ./play.sh --web has built it)
// BENCH_LEVEL picks another level; BENCH_SECONDS how long frames are read.
import { readFileSync, readdirSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, launch, webDir, openPage, waitForReport, tapButton, solution } from "../../tests/web/harness.mjs";

const level = Number(process.env.BENCH_LEVEL || 32);  // kLevel of bench/game: the most bodies and sprites
const seconds = Number(process.env.BENCH_SECONDS || 8);

function downloadFigures() {
  let raw = 0, compressed = 0;
  for (const name of readdirSync(webDir)) {
    const file = path.join(webDir, name);
    if (!statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    raw += bytes.length;
    compressed += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, compressed };
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};

const server = await serve();
const browser = await launch();
try {
  const size = downloadFigures();
  console.log(`download: ${(size.raw / 1e6).toFixed(2)} MB as served, ${(size.compressed / 1e6).toFixed(2)} MB gzip-compressed (goal 8 MB)`);

  // Start: a phone, a fresh profile, the page through the loading scene (the
  // update server answering at once) to Level 1's PLAY button.
  {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true });
    const { page } = await openPage(context, server.address, "?report=1");
    await page.waitForFunction(() => Module.locateButton("Start Button"), null, { timeout: 30000, polling: 20 });
    const ms = await page.evaluate(() => performance.now());
    console.log(`start: Level 1 takes a touch ${(ms / 1000).toFixed(2)} s after the page's start, through the ` +
      "loading scene (goal 2 s)");
    await context.close();
  }

  // Frames: 1080 x 1920 pixels, the level played by its stored solution.
  {
    const context = await browser.newContext({ viewport: { width: 1080, height: 1920 }, deviceScaleFactor: 1,
      hasTouch: true });
    const { page } = await openPage(context, server.address, `?scene=Level%20${level}&report=1`);
    await waitForReport(page, (r) => r.activeScene === `Level ${level}`, `Level ${level}`);
    await tapButton(page, "Start Button");
    const from = await page.evaluate(() => Module.frameCount());
    const since = Date.now();
    for (const shot of solution(level).actions.filter((a) => a.shoot)) {
      const at = await page.evaluate(([x, y]) => Module.locateWorld(x, y), [shot.shoot.x, shot.shoot.y]);
      const cdp = await context.newCDPSession(page);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...at, id: 0 }] });
      await page.waitForTimeout(100);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await cdp.detach();
      await page.waitForTimeout(1500);
    }
    await page.waitForTimeout(Math.max(0, seconds * 1000 - 1600 * solution(level).actions.length));
    const costs = await page.evaluate(() => Module.frameCosts());
    const count = (await page.evaluate(() => Module.frameCount())) - from;
    const rate = count / ((Date.now() - since) / 1000);
    const steady = costs.slice(-Math.min(costs.length, count));
    console.log(`frame: Level ${level} at 1080x1920, ${steady.length} frames: median ${percentile(steady, 0.5).toFixed(2)} ms, ` +
      `95th percentile ${percentile(steady, 0.95).toFixed(2)} ms (goal 8 ms); ${rate.toFixed(1)} frames a second ` +
      "shown (the browser's own drawing of the page included)");
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
