// The browser build in headless Chromium: the page loads, the title comes up, sound waits for
// the first key, a key, a touch, a click and a gamepad lead through the menus into area 1, the
// picture is the game's, a setting survives a reload, and the page's frame rate over ten
// seconds of play is reported.
//
// node page_test.cjs PUPPETEER_DIR SITE_DIR OUT_DIR
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const [puppeteerDir, siteDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const puppeteer = require(path.join(puppeteerDir, "node_modules", "puppeteer-core"));
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// The site's three files, and nothing outside the folder.
function serve() {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(new URL(req.url, "http://x").pathname)) || "skywarden.html";
    const file = path.join(siteDir, name);
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-store" });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/skywarden.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "skywarden-chromium-"));
  const args = [
    "--headless=new", "--mute-audio", "--no-first-run", "--no-default-browser-check",
    // WebGL on the CPU: a headless machine has no GPU.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--window-size=480,840",
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: browserPath, userDataDir: profile, args,
                                           defaultViewport: { width: 480, height: 840, hasTouch: true } });
  try {
    const page = await browser.newPage();
    // A gamepad as the browser reports one with the standard layout; the page's SDL finds it at
    // start and reads it every frame.
    await page.evaluateOnNewDocument(() => {
      window.swPad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 1,
                       axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      Object.defineProperty(Navigator.prototype, "getGamepads", { configurable: true, value: () => [window.swPad] });
    });
    const padButton = (index, down) => page.evaluate((i, d) => {
      swPad.buttons[i] = { pressed: d, touched: d, value: d ? 1 : 0 };
      swPad.timestamp++;
    }, index, down);
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
      console.log(`  page: ${m.text()}`);
    });

    // Both read nothing until the game's code has loaded.
    const room = () => page.evaluate(() => { try { return UTF8ToString(Module._skywarden_room()); } catch (e) { return ""; } });
    const steps = () => page.evaluate(() => { try { return Module._skywarden_steps(); } catch (e) { return 0; } });
    async function waitFor(what, test, seconds = 30) {
      const until = Date.now() + seconds * 1000;
      while (Date.now() < until) {
        if (await test()) return true;
        await sleep(50);
      }
      check(false, `${what} within ${seconds} s`);
      throw new Error(`gave up waiting for ${what}`);
    }
    const waitRoom = (name) => waitFor(`room ${name}`, async () => (await room()) === name);
    async function waitSteps(n) {
      const from = await steps();
      await waitFor(`${n} game steps`, async () => (await steps()) >= from + n);
    }
    // Held for a few steps, so the game sees the press whatever the frame rate.
    async function tap(key) {
      await page.keyboard.down(key);
      await waitSteps(3);
      await page.keyboard.up(key);
      await waitSteps(2);
    }

    // Load: the page reads the (empty) browser storage, builds its art, and starts at the banner.
    const started = Date.now();
    await page.goto(url, { waitUntil: "load" });
    await waitRoom("rm_boost");
    await waitSteps(1);
    const toBanner = Date.now() - started;
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    check((await sound()) === "none", "no sound before the player's first key");
    // A key skips the banner; the title flies the parked ship away and shows its menu.
    await tap("Space");
    await waitRoom("rm_title");
    const toTitle = Date.now() - started;
    console.log(`load: ${toBanner} ms to the game's first frame, ${toTitle} ms to the title (with a key on the banner)`);
    const canvasSize = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvasSize[0] * 5 === canvasSize[1] * 3 || Math.abs(canvasSize[0] / canvasSize[1] - 0.6) < 0.01,
          `canvas keeps the 3:5 view (${canvasSize[0]} x ${canvasSize[1]})`);

    check((await sound()) === "running", `sound runs after the first key (${await sound()})`);

    // ARCADE by a touch on its button (view 120, 184), then HARD by a click on its (view 120,
    // 200), then AREA 1 by the gamepad's A.
    await waitSteps(100);
    const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width / 240]; });
    await page.touchscreen.touchStart(box[0] + 120 * box[2], box[1] + 184 * box[2]);
    await waitSteps(4);
    await page.touchscreen.touchEnd();
    await waitRoom("rm_mode");
    await waitSteps(30);
    await page.mouse.move(box[0] + 120 * box[2], box[1] + 200 * box[2]);
    await page.mouse.down();
    await waitSteps(4);
    await page.mouse.up();
    await waitRoom("rm_select");
    await waitSteps(30);
    await padButton(0, true);
    await waitSteps(4);
    await padButton(0, false);
    await waitRoom("rm_stage01");
    // The gate opens and the ship flies in.
    await waitSteps(160);

    const shot = path.join(outDir, "area1.png");
    const canvas = await page.$("#canvas");
    await canvas.screenshot({ path: shot });
    check(await isTheGame(page, fs.readFileSync(shot)), "the screenshot of area 1 shows the game's HUD");

    // Ten seconds of play: fire held, the ship weaving left and right.
    // Browser frames, and how many game steps each one brought (the even pace is one a frame).
    await page.evaluate(() => {
      window.swFrames = 0;
      window.swStepsPerFrame = {};
      let last = Module._skywarden_steps();
      const count = () => {
        window.swFrames++;
        const now = Module._skywarden_steps();
        swStepsPerFrame[now - last] = (swStepsPerFrame[now - last] || 0) + 1;
        last = now;
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    });
    const steps0 = await steps();
    const t0 = Date.now();
    await page.keyboard.down("Space");
    for (let i = 0; i < 10; ++i) {
      const key = i % 2 ? "ArrowLeft" : "ArrowRight";
      await page.keyboard.down(key);
      await sleep(1000);
      await page.keyboard.up(key);
    }
    await page.screenshot({ path: path.join(outDir, "page.png") });
    await page.keyboard.up("Space");
    const seconds = (Date.now() - t0) / 1000;
    const rafs = await page.evaluate(() => window.swFrames);
    const played = (await steps()) - steps0;
    const pace = await page.evaluate(() => swStepsPerFrame);
    console.log(`frame rate: ${(rafs / seconds).toFixed(1)} browser frames/s, ${(played / seconds).toFixed(1)} game steps/s over ${seconds.toFixed(1)} s`);
    console.log(`steps per browser frame: ${Object.entries(pace).map(([k, v]) => `${k}: ${v}`).join(", ")}`);
    check(played / seconds > 50 && played / seconds < 62, "the game steps at its 60 Hz in the browser");

    // The difficulty was saved when chosen; it has reached the browser's storage once the copy
    // has run. A reload then finds it.
    await waitFor("save.ini copied to the browser's storage",
                  () => page.evaluate(() => Module.swSaveWrites > 0 && !Module.swSaveBusy));
    await page.reload({ waitUntil: "load" });
    await waitRoom("rm_boost");
    const saved = await page.evaluate(() => {
      try { return FS.readFile("/save/save.ini", { encoding: "utf8" }); } catch (e) { return ""; }
    });
    check(/^mode\s*=\s*"?3"?\s*$/m.test(saved), `after a reload save.ini still holds HARD (mode=3): ${JSON.stringify(saved)}`);

    check(errors.length === 0, `no errors on the page${errors.length ? ": " + errors.join(" | ") : ""}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("all checks passed");
}

// The picture in area 1 is the game, not a black or half-drawn canvas: the HUD's colours stand
// where the HUD puts them (view pixels of the 240 x 400 view, scaled to the canvas), and the
// backdrop between them is not one flat colour.
async function isTheGame(page, png) {
  const result = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const sx = img.width / 240, sy = img.height / 400;
    const near = (p, i, rgb) => Math.abs(p[i] - rgb[0]) < 40 && Math.abs(p[i + 1] - rgb[1]) < 40 && Math.abs(p[i + 2] - rgb[2]) < 40;
    const count = (x0, y0, x1, y1, rgb) => {
      const w = Math.round((x1 - x0) * sx), h = Math.round((y1 - y0) * sy);
      const p = g.getImageData(Math.round(x0 * sx), Math.round(y0 * sy), w, h).data;
      let n = 0;
      for (let i = 0; i < p.length; i += 4) if (near(p, i, rgb)) n++;
      return n / (sx * sy);  // in view pixels
    };
    const mid = g.getImageData(0, Math.round(150 * sy), img.width, Math.round(100 * sy)).data;
    const colours = new Set();
    for (let i = 0; i < mid.length; i += 4 * 7) colours.add((mid[i] >> 3) * 1024 + (mid[i + 1] >> 3) * 32 + (mid[i + 2] >> 3));
    return {
      size: [img.width, img.height],
      area: count(0, 0, 100, 10, [255, 0, 0]),       // "AREA 1 HARD" in HARD's red, top left
      time: count(0, 10, 100, 20, [255, 255, 0]),    // the clock in yellow below it
      score: count(160, 10, 240, 20, [0, 255, 255]), // the score's digits in cyan, top right
      gauge: count(130, 380, 240, 395, [0, 255, 255]), // the lock-on gauge, bottom right
      backdrop: colours.size,
    };
  }, png.toString("base64"));
  console.log(`  pixels: ${JSON.stringify(result)}`);
  return result.area > 40 && result.time > 40 && result.score > 40 && result.gauge > 40 && result.backdrop > 8;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
