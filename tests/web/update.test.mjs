// The update check in the browser: posted through the browser's fetch with
// the desktop's form, limits and checks, every failure falling back to the
// level and a newer build showing the update panel.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedBrowser, openPage, phone, waitForReport } from "./harness.mjs";

const web = servedBrowser();

const cors = { "Access-Control-Allow-Origin": "*" };
const cases = [
  { name: "an HTTP error", answer: (r) => r.fulfill({ status: 500, headers: cors, body: "down" }),
    log: /^update check: protocol error \(HTTP status 500\)/ },
  { name: "a reply larger than maxReplyBytes", answer: (r) => r.fulfill({ status: 200, headers: cors,
    body: JSON.stringify({ server_version: 1, pad: "x".repeat(70000) }) }),
    log: /^update check: data processing error \(the reply is larger than 65536 bytes\)/ },
  { name: "no server", answer: (r) => r.abort("connectionrefused"), log: /^update check: connection error/ },
  { name: "a reply that is not JSON", answer: (r) => r.fulfill({ status: 200, headers: cors, body: "<html>" }),
    log: /^update check: the reply is not a version record/ },
];

for (const c of cases) {
  test(`the update check falls back to the level on ${c.name}`, async () => {
    const context = await web.browser.newContext(phone);
    try {
      const { page } = await openPage(context, web.server.address, "?report=1", c.answer);
      const r = await waitForReport(page, (x) => x.log.some((l) => c.log.test(l.text)), `the line ${c.log}`);
      assert.equal(r.log.find((l) => c.log.test(l.text)).level, "warning");
      await waitForReport(page, (x) => x.activeScene === "Level 1", "the level, a few seconds later", 15000);
    } finally {
      await context.close();
    }
  });
}

test("a newer build on the server shows the update panel; the post is the desktop's form", async () => {
  const context = await web.browser.newContext(phone);
  try {
    let posted = null;
    const { page } = await openPage(context, web.server.address, "?report=1", (route) => {
      posted = { method: route.request().method(), body: route.request().postData(),
        type: route.request().headers()["content-type"] };
      route.fulfill({ status: 200, headers: cors, contentType: "application/json",
        body: JSON.stringify({ server_version: 2, download_link: "https://example.org/bankshot.apk",
          mandatory_status: "0", message: "A new build" }) });
    });
    await page.waitForFunction(() => Module.locateButton("Update Button"), null, { timeout: 15000 });
    assert.equal(posted.method, "POST");
    assert.equal(posted.body, "pkname=com.example.bankshot");
    assert.equal(posted.type, "application/x-www-form-urlencoded");
  } finally {
    await context.close();
  }
});
