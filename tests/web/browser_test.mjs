// The browser build played in a real browser (Debian's chromium, headless, a
// phone-sized touch screen): the menu, a run played by touch, a lost run whose
// best distance, row in the run history and best run outlive a reload, a tab
// closed mid-run, and the game played offline after one load. Run by tools/test-web, which serves the page.
//
// usage: node browser_test.mjs URL SHOTS_DIR CHROMIUM PLAYWRIGHT_CORE_DIR
// Prints one line per check, the figures, then "N passed, N failed".
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";

const [url, shots, chromiumPath, playwrightDir, serverPid] = process.argv.slice(2);
const { chromium } = createRequire(path.join(playwrightDir, "x.js"))("playwright-core");
fs.mkdirSync(shots, { recursive: true });

const GAME_W = 1280, GAME_H = 720;
// A phone held sideways: 800x400 CSS pixels at twice the density.
const PHONE = { viewport: { width: 800, height: 400 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

const results = [];
const figures = {};
async function check(name, body) {
  const t0 = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e && e.stack ? e.stack : e}`);
  }
}

// The game's state as the headless --state dump shows it.
async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("gravelock_web_state", "string", [], [])));
}
async function runsKept(page) {
  return page.evaluate(() => Module.ccall("gravelock_web_runs_kept", "number", [], []));
}
async function stored(page, key) {
  return page.evaluate((k) => Module.ccall("gravelock_web_get_int", "number", ["string"], [k]), key);
}
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what} did not happen within ${seconds} s; the game showed ${JSON.stringify(last && last.run)}`);
}

// Game pixels (1280x720, y up) to the page's CSS pixels, through the letterbox.
async function toPage(page, gx, gy) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / GAME_W, box.h / GAME_H);
  const ox = (box.w - GAME_W * scale) / 2, oy = (box.h - GAME_H * scale) / 2;
  return { x: ox + gx * scale, y: oy + (GAME_H - gy) * scale };
}

// A finger put down, moved in steps and lifted, as the phone reports it.
async function swipe(page, cdp, from, to, steps = 6) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function open(context, { firstVisit = false } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (/abort|Aborted|RuntimeError/.test(m.text())) errors.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.gravelockFirstFrameMs !== undefined, null, { timeout: 60000 });
  if (firstVisit) figures.firstFrameMs = await page.evaluate(() => window.gravelockFirstFrameMs);
  page.errors = errors;
  return page;
}

// The save's promise: a write is kept once the next sync after it has finished,
// and syncs follow writes within about a second.
async function waitUntilKept(page) {
  const until = Date.now() + 8000;
  while (await page.evaluate(() => Module._gravelock_web_save_pending())) {
    if (Date.now() > until) throw new Error("the save still waited for the browser after 8 s");
    await page.waitForTimeout(100);
  }
}

async function framesPerSecond(page, seconds) {
  const f0 = await page.evaluate(() => Module._gravelock_web_frames());
  await page.waitForTimeout(seconds * 1000);
  const f1 = await page.evaluate(() => Module._gravelock_web_frames());
  return (f1 - f0) / seconds;
}

const PLAY = { x: GAME_W - 190, y: 62 };  // the menu's PLAY button, its centre in game pixels
const STATS = { x: GAME_W - 190, y: 156 };  // the menu's STATS button
const STATS_BACK = { x: 330, y: 674 };  // the STATS panel's BACK

async function tapPlay(page) {
  const at = await toPage(page, PLAY.x, PLAY.y);
  await page.touchscreen.tap(at.x, at.y);
  return waitFor(page, "a run after PLAY", (s) => s.run.scene === "run", 15);
}

function bulletsTo(s, side, px) {
  return s.objects.some((o) => o.behaviours.some((b) => b.type === "Bullet") &&
    (side === "left" ? o.position[0] < px - 0.5 : o.position[0] > px + 0.5));
}

// The first run's lesson, answered by touch as a player would: each prompt
// holds the world until its gesture is made (a tap on the right half, one on
// the left half, a swipe down), and the gesture must do what it teaches.
async function playLesson(page, cdp) {
  const seen = [];
  while (seen.length < 3) {
    const s = await waitFor(page, `prompt ${seen.length + 1} of the first run`, (x) => x.run.prompt !== "none" || !x.run.firstRun, 20);
    if (!s.run.firstRun) break;
    const prompt = s.run.prompt;
    const px = s.run.player.x;
    if (prompt === "dodge") {
      const mid = await toPage(page, GAME_W / 2, GAME_H / 2);
      await swipe(page, cdp, mid, { x: mid.x, y: mid.y + 120 });
      // The dodge may be over before a slow page is read again; the lesson moves on only for a dodge.
      await waitFor(page, "a dodge after a swipe down", (x) => (x.run.player && x.run.player.dodging > 0) || x.run.prompt !== "dodge", 5);
    } else {
      const side = prompt === "shoot right" ? "right" : "left";
      const at = await toPage(page, side === "right" ? GAME_W * 0.8 : GAME_W * 0.2, GAME_H * 0.4);
      await page.touchscreen.tap(at.x, at.y);
      await waitFor(page, `a bullet to the ${side} after a tap on the ${side} half`, (x) => bulletsTo(x, side, px), 5);
    }
    seen.push(prompt);
    await waitFor(page, `the "${prompt}" prompt to go`, (x) => x.run.prompt !== prompt, 5);
  }
  assert.deepEqual([...seen].sort(), ["dodge", "shoot behind", "shoot right"], `the lesson asked for ${seen}`);
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ["--no-sandbox", "--disable-gpu-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=no-user-gesture-required"],
});
const context = await browser.newContext(PHONE);
let page;

await check("the page loads, fills the screen at the phone's density and draws the menu", async () => {
  page = await open(context, { firstVisit: true });
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  assert.deepEqual([canvas.cssW, canvas.cssH], [PHONE.viewport.width, PHONE.viewport.height]);
  assert.deepEqual([canvas.w, canvas.h], [PHONE.viewport.width * 2, PHONE.viewport.height * 2]);
  const s = await state(page);
  assert.equal(s.run.scene, "menu");
  assert.equal(await page.isVisible("#loading"), false);
  figures.menuFps = await framesPerSecond(page, 3);
  await page.screenshot({ path: path.join(shots, "menu.png") });
  assert.deepEqual(page.errors, []);
});

let cdp;
await check("a tap on PLAY starts a run; the first run's lesson is played by touch: a tap on each half shoots that way, a swipe down dodges", async () => {
  cdp = await context.newCDPSession(page);
  await tapPlay(page);
  await playLesson(page, cdp);
  assert.equal(await stored(page, "FIRST_RUN_SEEN"), 1);
  figures.runFps = await framesPerSecond(page, 3);
  await page.screenshot({ path: path.join(shots, "run.png") });
  assert.deepEqual(page.errors, []);
});

let best = 0, runs = 0;
await check("a run left to itself is lost: the death menu shows and the best distance is stored", async () => {
  const dead = await waitFor(page, "the death menu", (s) => /death/.test(s.run.menu), 150);
  best = await stored(page, "BEST_DISTANCE");
  runs = await runsKept(page);
  assert.ok(runs >= 1, `the run history holds ${runs} runs after a death`);
  assert.ok(best > 0, `BEST_DISTANCE is ${best}`);
  assert.ok(best >= Math.floor(dead.run.distance) - 1, `stored ${best}, the run went ${dead.run.distance}`);
  await page.screenshot({ path: path.join(shots, "death.png") });
});

const BEST_RUN_FILE = "/save/progress.db.best-run";

// A phone's player closes the tab on the death screen as often as not: the run
// is still on, and what the save said was kept must come back with its best run.
await check("a reload on the death screen keeps the best distance, the finished runs and the best run, which the menu offers to watch", async () => {
  await waitUntilKept(page);
  await page.reload();
  await page.waitForFunction(() => window.gravelockFirstFrameMs !== undefined, null, { timeout: 60000 });
  assert.equal(await stored(page, "BEST_DISTANCE"), best);
  assert.equal(await runsKept(page), runs, "the STATS panel's runs after the reload");
  const text = await page.evaluate((f) => {
    try { return Module.FS.readFile(f, { encoding: "utf8" }); } catch (e) { return `no file: ${e}`; }
  }, BEST_RUN_FILE);
  assert.equal(text.split("\n")[0], "gravelock-best-run 1", `${BEST_RUN_FILE} after the reload`);
  const summary = text.split("\n").find((l) => l.startsWith("summary ")) || "";
  assert.equal(Number((/ best=(\d+)/.exec(summary) || [])[1]), best, `the kept run's summary: ${summary}`);
  const watch = (await state(page)).objects.find((o) => o.path === "Canvas/MainPanel/WatchBest");
  assert.ok(watch && watch.active, "the menu shows no WATCH BEST RUN");
  await page.screenshot({ path: path.join(shots, "menu-after-best.png") });
  // The STATS panel shows the runs kept before the reload; its BACK brings the menu again.
  const statsShown = (s) => s.objects.some((o) => o.path.endsWith("/StatsPanel") && o.active);
  const stats = await toPage(page, STATS.x, STATS.y);
  await page.touchscreen.tap(stats.x, stats.y);
  await waitFor(page, "the STATS panel", statsShown, 5);
  await page.screenshot({ path: path.join(shots, "stats-after-reload.png") });
  const back = await toPage(page, STATS_BACK.x, STATS_BACK.y);
  await page.touchscreen.tap(back.x, back.y);
  await waitFor(page, "the menu after the STATS panel", (s) => !statsShown(s), 5);
});

await check("a tab closed mid-run keeps what the save said was kept", async () => {
  const fresh = await browser.newContext(PHONE);
  let tab = await open(fresh);
  const tabCdp = await fresh.newCDPSession(tab);
  await tapPlay(tab);
  assert.equal(await stored(tab, "FIRST_RUN_SEEN"), 0);
  await playLesson(tab, tabCdp);  // its end is stored mid-run
  assert.equal(await stored(tab, "FIRST_RUN_SEEN"), 1);
  await waitUntilKept(tab);
  await tab.close({ runBeforeUnload: false });
  tab = await open(fresh);
  assert.equal(await stored(tab, "FIRST_RUN_SEEN"), 1, "the lesson's end was lost with the tab");
  await fresh.close();
});

await check("a phone held upright is asked to turn; sideways the prompt goes and the full-screen button keeps off every screen's controls", async () => {
  const upright = await browser.newContext({ ...PHONE, viewport: { width: 400, height: 800 } });
  const tab = await upright.newPage();
  await tab.goto(url);
  assert.equal(await tab.isVisible("#turn"), true);
  await tab.setViewportSize({ width: 800, height: 400 });
  assert.equal(await tab.isVisible("#turn"), false);
  await upright.close();
  const button = await page.evaluate(() => {
    const r = document.getElementById("fullscreen").getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, shown: getComputedStyle(document.getElementById("fullscreen")).display };
  });
  if (button.shown === "none") return;  // no full screen in this browser
  // The controls of every screen around the top strip, in game pixels (left, bottom, right, top; y up): the
  // menu's sound, music and "watch best run", the shop's, statistics' and keys' BACK, the run's pause, the
  // advert's close button. Every other control is lower down, below y 600.
  const controls = { sound: [20, 628, 92, 700], music: [108, 628, 180, 700], watchBest: [995, 557, 1265, 627],
                     back: [220, 638, 440, 710], pause: [1196, 638, 1268, 710], advertClose: [1164, 604, 1252, 692] };
  const low = await toPage(page, 0, 600);
  assert.ok(button.bottom <= low.y, `the button reaches down to ${button.bottom}, the controls below start at ${low.y}`);
  for (const [name, [l, b, r, t]] of Object.entries(controls)) {
    const lt = await toPage(page, l, t), rb = await toPage(page, r, b);
    const apart = button.right <= lt.x || button.left >= rb.x || button.bottom <= lt.y || button.top >= rb.y;
    assert.ok(apart, `the button (${button.left}..${button.right}, ${button.top}..${button.bottom}) covers ${name}`);
  }
});

await check("after one load the game plays offline", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // the page now under the worker
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });
  if (serverPid) process.kill(Number(serverPid));  // the server is gone, not just slow
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.gravelockFirstFrameMs !== undefined, null, { timeout: 60000 });
  assert.equal((await state(page)).run.scene, "menu");
  await tapPlay(page);
  assert.equal(await stored(page, "BEST_DISTANCE"), best);
});

await browser.close();
for (const [k, v] of Object.entries(figures)) console.log(`figure ${k}: ${typeof v === "number" ? v.toFixed(1) : v}`);
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
