// The window game in a phone's browser, played by real touches: start-up,
// Level 1 won by its stored solution, saves kept across reloads, one tab on
// the saves at a time.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedBrowser, openPage, phone, report, waitForReport, tapButton, touch, framesPass, solution } from "./harness.mjs";

const web = servedBrowser();

// From the loading scene to the level it opens, as a new player: the
// identity step is passed as a guest.
async function throughLoading(page) {
  const level = (r) => /^Level \d+$/.test(r.activeScene);
  try {
    return await waitForReport(page, level, "a level to open", 30000);
  } catch {
    await tapButton(page, "Guest Button");
    return waitForReport(page, level, "a level to open", 30000);
  }
}

// Where a finger aims at a world point. A touch lands on a whole CSS pixel,
// and the shot goes from the muzzle toward the finger, so the finger goes
// down on the pixel along that line, within the view, whose direction from
// the muzzle is nearest the stored one, as a player would aim along the line.
async function aimPoint(page, world) {
  const { muzzle, target, view } = await page.evaluate(([x, y]) => {
    const r = Module.report();
    return { muzzle: Module.locateWorld(r.player.x, r.player.y), target: Module.locateWorld(x, y),
      view: { w: innerWidth, h: innerHeight } };
  }, [world.x, world.y]);
  const dx = target.x - muzzle.x, dy = target.y - muzzle.y;
  const want = Math.atan2(dy, dx);
  let best = null;
  for (let k = 1; k <= 6; k += 0.001) {
    const p = { x: Math.round(muzzle.x + k * dx), y: Math.round(muzzle.y + k * dy) };
    // Clear of the view's edges and of the HUD along its top.
    if (p.x < 8 || p.y < 120 || p.x > view.w - 8 || p.y > view.h - 8) continue;
    const off = Math.abs(Math.atan2(p.y - muzzle.y, p.x - muzzle.x) - want);
    if (!best || off < best.off) best = { ...p, off };
  }
  assert.ok(best, "no pixel of the view lies along the shot");
  return best;
}

// Plays a stored solution by touches: each action at its time after the
// level opened, a tap on its button's centre, a shot from a finger along the
// stored direction.
async function playByTouch(page, input) {
  const start = Date.now();
  for (const action of input.actions) {
    const wait = action.at * 1000 - (Date.now() - start);
    if (wait > 0) await page.waitForTimeout(wait);
    if (action.tap) {
      await tapButton(page, action.tap);
      // As a player does: the next touch waits for the press to take (the
      // button goes with its panel).
      await page.waitForFunction((name) => !Module.locateButton(name), action.tap, { timeout: 5000 }).catch(() => {});
      await framesPass(page, 10);
    } else if (action.shoot) {
      await touch(page, await aimPoint(page, action.shoot), Math.max(50, (action.hold ?? 0.2) * 1000));
    } else {
      throw new Error("a stored solution holds only taps and shots: " + JSON.stringify(action));
    }
  }
}

test("a new player's page opens Level 1, wins it by touch with three stars, and a reload keeps the coins and the level", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const first = await openPage(context, web.server.address, "?report=1");
    const opened = await throughLoading(first.page);
    assert.equal(opened.activeScene, "Level 1");
    assert.equal(opened.coinBalance, 0);

    await playByTouch(first.page, solution(1));
    const won = await waitForReport(first.page, (r) => r.result !== "playing", "the round to end", 30000);
    assert.equal(won.result, "won");
    assert.equal(won.stars, 3);
    assert.ok(won.coinBalance > 0, "a win earns coins");
    assert.ok(won.events.some((e) => e.name === "OnLevelCompleted"));
    // The win's saves reach IndexedDB before the page reports them kept.
    await first.page.evaluate(() => Module.whenSaved());
    const saves = await first.page.evaluate(() => ({ ...Module.saves, waiters: undefined }));
    assert.ok(saves.kept >= 1 && saves.failed === 0, JSON.stringify(saves));
    assert.deepEqual(first.errors(), []);

    await first.page.reload();
    await first.page.waitForFunction(() => Module.started && Module.started());
    const again = await throughLoading(first.page);
    assert.equal(again.coinBalance, won.coinBalance);
    assert.equal(again.activeScene, "Level 2", "the highest level reached opens");
    await first.page.close();
  } finally {
    await context.close();
  }
});

test("the menu's PLAY is pressed by a touch, and a second finger neither fires nor moves the aim", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const { page, errors } = await openPage(context, web.server.address, "?report=1&scene=Level%201");
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1");
    await tapButton(page, "Start Button");
    await page.waitForFunction(() => !Module.locateButton("Start Button"));
    await framesPass(page, 10);
    const before = await report(page);
    // Two fingers: the first aims, the second comes and goes; one shot only.
    const cdp = await context.newCDPSession(page);
    const shot = solution(1).actions.find((a) => a.shoot).shoot;
    const found = await aimPoint(page, shot);
    const aim = { x: found.x, y: found.y };
    const other = { x: 40, y: 700, id: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...aim, id: 0 }] });
    await page.waitForTimeout(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...aim, id: 0 }, other] });
    await page.waitForTimeout(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ ...aim, id: 0 }] });
    await page.waitForTimeout(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
    const after = await waitForReport(page, (r) => r.result !== "playing", "the shot to end the round", 20000);
    const shots = (r) => r.events.filter((e) => e.name === "OnBulletShot").length;
    assert.equal(shots(before), 0);
    assert.equal(shots(after), 1);
    assert.equal(after.result, "won", "the first finger's aim was kept");
    assert.deepEqual(errors(), []);
  } finally {
    await context.close();
  }
});

test("a second tab of the game says the saves are in use and does not start", async () => {
  const context = await web.browser.newContext(phone);
  try {
    await openPage(context, web.server.address, "?scene=Level%201");
    const second = await context.newPage();
    await second.goto(web.server.address + "?scene=Level%201");
    await second.waitForFunction(() => /in use by another tab/.test(document.getElementById("notice").textContent));
    assert.equal(await second.evaluate(() => Module.started()), false);
  } finally {
    await context.close();
  }
});

test("a reload in the middle of a save finds a whole save", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const { page } = await openPage(context, web.server.address, "?report=1&scene=Level%201");
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1");
    await playByTouch(page, solution(1));
    const won = await waitForReport(page, (r) => r.result === "won", "the win", 30000);
    await page.evaluate(() => Module.whenSaved());
    // Hiding the page writes every store; the page goes before the copy to
    // IndexedDB can end.
    await page.evaluate(() => {
      Module._bankshot_set_background(1);
      location.reload();
    });
    await page.waitForFunction(() => window.Module && Module.started && Module.started());
    const after = await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1 again");
    assert.equal(after.coinBalance, won.coinBalance);
    assert.ok(!after.log.some((l) => l.level === "error" || /corrupt|damaged/i.test(l.text)),
      JSON.stringify(after.log));
  } finally {
    await context.close();
  }
});

test("a hidden page goes to the background and writes the saves; a lost WebGL surface is said and comes back", async () => {
  const context = await web.browser.newContext(phone);
  try {
    const { page, errors } = await openPage(context, web.server.address, "?report=1&scene=Level%201");
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1");
    const keptBefore = await page.evaluate(() => Module.saves.kept);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.evaluate(() => Module.whenSaved());
    const away = await report(page);
    assert.ok(away.log.some((l) => l.text === "gone to the background"), JSON.stringify(away.log.slice(-3)));
    assert.ok((await page.evaluate(() => Module.saves.kept)) > keptBefore, "the stores were written and kept");
    const framesAway = await page.evaluate(() => Module.frameCount());
    await page.waitForTimeout(300);
    assert.equal((await report(page)).frames, away.frames, "no game frame runs in the background");
    assert.ok((await page.evaluate(() => Module.frameCount())) > framesAway, "the page's callback still runs");
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: false, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitForReport(page, (r) => r.log.some((l) => l.text === "back from the background"), "the way back");

    // The surface goes: the page says so; it comes back: the page loads again.
    await page.evaluate(() => {
      const gl = Module.canvas.getContext("webgl") || Module.canvas.getContext("webgl2");
      window.lost = gl.getExtension("WEBGL_lose_context");
      window.lost.loseContext();
    });
    await page.waitForFunction(() => /graphics/.test(document.getElementById("notice").textContent) &&
      !document.getElementById("notice").hidden);
    const navigated = page.waitForNavigation();
    await page.evaluate(() => window.lost.restoreContext());
    await navigated;
    await page.waitForFunction(() => window.Module && Module.started && Module.started());
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1 after the surface came back");
    assert.deepEqual(errors().filter((e) => !/WebGL|context/i.test(e.text)), []);
  } finally {
    await context.close();
  }
});

test("the browser's safe-area insets keep the view and its buttons clear, and a touch still finds them", async () => {
  const startAt = async (insets) => {
    const context = await web.browser.newContext(phone);
    // What a notched phone's browser gives env(safe-area-inset-*), here in CSS.
    if (insets)
      await context.addInitScript((padding) => document.addEventListener("DOMContentLoaded", () => {
        const style = document.createElement("style");
        style.textContent = `#insets { padding: ${padding} !important; }`;
        document.head.append(style);
      }), insets);
    const { page } = await openPage(context, web.server.address, "?report=1&scene=Level%201");
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1");
    await page.waitForFunction(() => Module.locateButton("Start Button"));
    return { context, page, at: await page.evaluate(() => Module.locateButton("Start Button")) };
  };
  const plain = await startAt(null);
  await plain.context.close();
  const notched = await startAt("200px 0px 0px 0px");
  try {
    // 644 of 844 CSS pixels left: the 9:16 view shrinks into them, below the top 200.
    assert.ok(notched.at.y > plain.at.y + 50, `${JSON.stringify(notched.at)} against ${JSON.stringify(plain.at)}`);
    await tapButton(notched.page, "Start Button");
    await notched.page.waitForFunction(() => !Module.locateButton("Start Button"));
  } finally {
    await notched.context.close();
  }
});

test("a turned phone's insets move the view with them", async () => {
  const context = await web.browser.newContext(phone);
  try {
    // A notch on the left once the phone lies on its side, as CSS gives it.
    await context.addInitScript(() => document.addEventListener("DOMContentLoaded", () => {
      const style = document.createElement("style");
      style.textContent = "@media (orientation: landscape) { #insets { padding-left: 300px !important; } }";
      document.head.append(style);
    }));
    const { page } = await openPage(context, web.server.address, "?report=1&scene=Level%201");
    await waitForReport(page, (r) => r.activeScene === "Level 1", "Level 1");
    await page.setViewportSize({ width: 844, height: 390 });
    await framesPass(page, 5);
    const at = await page.evaluate(() => Module.locateButton("Start Button"));
    // The 9:16 view stands centred in what is left right of the notch: 300 + (544 / 2).
    assert.ok(Math.abs(at.x - (300 + 544 / 2)) < 3, JSON.stringify(at));
    await tapButton(page, "Start Button");
    await page.waitForFunction(() => !Module.locateButton("Start Button"));
  } finally {
    await context.close();
  }
});
