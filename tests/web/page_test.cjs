// The browser build in headless Chromium: the page loads (from its compressed copies where the
// browser takes them), the title comes up, sound waits for the first key, a key, a touch, a
// click and a gamepad lead through the menus into area 1, the picture is the game's, the page's
// pause and fullscreen buttons work, a hidden tab comes back paused, a setting survives a
// reload, the picture fills its page on a desktop, a phone and a phone on its side, and the
// page's frame rate over ten seconds of play is reported.
//
// node page_test.cjs PUPPETEER_DIR SITE_DIR OUT_DIR
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const [puppeteerDir, siteDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const puppeteer = require(path.join(puppeteerDir, "node_modules", "puppeteer-core"));
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const siteFiles = ["skywarden.html", "skywarden.js", "skywarden.wasm"];
// The copies web.sh writes beside each file, in the order a server prefers them.
const encodings = [{ name: "br", ext: ".br", decode: zlib.brotliDecompressSync },
                   { name: "gzip", ext: ".gz", decode: zlib.gunzipSync }];
const served = {};  // file name: the encoding it was last sent in

// The site's three files, and nothing outside the folder; as a server set up as the README says
// would, the compressed copy the browser accepts.
function serve() {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(new URL(req.url, "http://x").pathname)) || "skywarden.html";
    const accepted = String(req.headers["accept-encoding"] || "").split(/\s*,\s*/).map((e) => e.split(";")[0]);
    const encoding = encodings.find((e) => accepted.includes(e.name) && fs.existsSync(path.join(siteDir, name + e.ext)));
    const file = path.join(siteDir, name + (encoding ? encoding.ext : ""));
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-store",
                        "Vary": "Accept-Encoding" };
      if (encoding) headers["Content-Encoding"] = encoding.name;
      served[name] = encoding ? encoding.name : "identity";
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Each compressed copy holds exactly its file, and is worth sending.
function checkCompressedCopies() {
  for (const name of siteFiles) {
    const plain = fs.readFileSync(path.join(siteDir, name));
    const sizes = [];
    for (const e of encodings) {
      const copy = path.join(siteDir, name + e.ext);
      const ok = fs.existsSync(copy) && e.decode(fs.readFileSync(copy)).equals(plain);
      check(ok, `${name}${e.ext} holds ${name} as it stands`);
      if (ok) sizes.push(`${e.name} ${fs.statSync(copy).size}`);
    }
    console.log(`  ${name}: ${plain.length} bytes; ${sizes.join(", ")}`);
  }
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  checkCompressedCopies();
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
      await page.screenshot({ path: path.join(outDir, "gave-up.png") }).catch(() => {});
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

    // ARCADE by a touch on its button (view 120, 184), then HARD by a click in the middle of
    // its (view 120, 212; its top edge is at 200), then AREA 1 by the gamepad's A.
    await waitSteps(100);
    const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width / 240]; });
    await page.touchscreen.touchStart(box[0] + 120 * box[2], box[1] + 184 * box[2]);
    await waitSteps(4);
    await page.touchscreen.touchEnd();
    await waitRoom("rm_mode");
    await waitSteps(30);
    await page.mouse.move(box[0] + 120 * box[2], box[1] + 212 * box[2]);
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

    console.log(`served: ${Object.entries(served).map(([k, v]) => `${k} ${v}`).join(", ")}`);
    await checkPauseButton(page, waitSteps);
    await checkHiddenTab(page, tap, steps, waitSteps);
    await checkFullscreen(page, waitSteps);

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

    // A desktop, a phone and a phone on its side (a change of touch reloads the page).
    for (const size of [{ width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: false },
                        { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true },
                        { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true }]) {
      await page.setViewport(size);
      await waitFor("the game after the new size", async () => (await room()) !== "");
      await waitSteps(30);
      const name = `${size.width} x ${size.height}${size.hasTouch ? " (touch)" : ""}`;
      checkLayout(await layoutOf(page), name, size.hasTouch);
      await page.screenshot({ path: path.join(outDir, `page-${size.width}x${size.height}.png`) });
    }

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

// Where the page put the picture, its strip of buttons and help, and where the game drew.
function layoutOf(page) {
  return page.evaluate(() => {
    const rect = (el) => { const r = el.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    return {
      page: { w: innerWidth, h: innerHeight }, dpr: devicePixelRatio,
      canvas: rect(Module.canvas), backing: { w: Module.canvas.width, h: Module.canvas.height },
      picture: [0, 1, 2, 3].map((i) => Module._skywarden_view_box(i)),
      buttons: [...document.querySelectorAll("#controls button")].filter((b) => !b.hidden).map((b) => ({ id: b.id, ...rect(b) })),
      help: { ...rect(document.getElementById("help")), text: document.getElementById("help").textContent },
    };
  });
}

const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;
const inside = (a, page) => a.x >= -0.5 && a.y >= -0.5 && a.x + a.w <= page.w + 0.5 && a.y + a.h <= page.h + 0.5;
// Below an upright picture the page keeps a strip this high for its buttons and help.
const stripAtMost = 64;

// The picture is the largest 3:5 box the page has room for, backed at the screen's density and
// drawn edge to edge; the buttons are a fingertip's size and the help line speaks of the device
// in hand, both on the page and clear of the picture.
function checkLayout(l, name, touch) {
  const { page, canvas: c, backing: b } = l;
  const [px, py, pw, ph] = l.picture;
  const share = ((c.w * c.h) / (page.w * page.h) * 100).toFixed(0);
  console.log(`  ${name}: canvas ${c.w.toFixed(1)} x ${c.h.toFixed(1)} at (${c.x.toFixed(1)}, ${c.y.toFixed(1)}), ` +
              `backing ${b.w} x ${b.h} at ${l.dpr}x, picture ${pw} x ${ph} at (${px}, ${py}), ${share} % of the page`);
  const largest = Math.abs(c.w - page.w) < 1 || Math.abs(c.h - page.h) < 1 ||
                  (page.w < page.h && c.h >= page.h - stripAtMost - 1);
  check(Math.abs(c.w * 5 - c.h * 3) < 5 && largest && inside(c, page), `${name}: the canvas is the page's largest 3:5 box`);
  check(Math.abs(b.w - c.w * l.dpr) <= 1 && Math.abs(b.h - c.h * l.dpr) <= 1, `${name}: the canvas is backed at ${l.dpr} pixels a CSS pixel`);
  check(Math.abs(pw - b.w) <= 1 && Math.abs(ph - b.h) <= 1 && px <= 1 && py <= 1, `${name}: the picture fills the canvas`);
  const fingertip = (bt) => bt.w >= 44 && bt.h >= 44 && inside(bt, page) && !overlaps(bt, c);
  check(l.buttons.some((bt) => bt.id === "pause") && l.buttons.every(fingertip),
        `${name}: the buttons are at least 44 CSS px, on the page, beside the picture ` +
        `(${l.buttons.map((bt) => `${bt.id} ${bt.w} x ${bt.h}`).join(", ")})`);
  check(inside(l.help, page) && !overlaps(l.help, c), `${name}: the help line fits beside the picture`);
  check(touch ? /finger/.test(l.help.text) && !/Space/.test(l.help.text) : /Space/.test(l.help.text),
        `${name}: the help line speaks of ${touch ? "fingers" : "keys"}: "${l.help.text}"`);
}

// The page's pause button is the game's P: it opens the pause menu, and pressed again it
// confirms the menu's RESUME.
async function checkPauseButton(page, waitSteps) {
  const paused = () => page.evaluate(() => Module._skywarden_paused());
  await page.click("#pause");
  await waitSteps(10);
  check((await paused()) === 1, "the page's pause button opens the pause menu");
  await page.click("#pause");
  await waitSteps(10);
  check((await paused()) === 0, "the page's pause button again plays on");
}

// A hidden tab (another tab in front, a phone's screen off) stops the game's steps, and play
// comes back paused.
async function checkHiddenTab(page, tap, steps, waitSteps) {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  const before = await steps();
  await sleep(700);
  check((await steps()) - before <= 1, "the game takes no steps while its tab is hidden");
  await setHidden(false);
  await waitSteps(10);
  const paused = (await page.evaluate(() => Module._skywarden_paused())) === 1;
  check(paused, "the game comes back from a hidden tab paused");
  if (paused) {
    await tap("KeyP");  // RESUME
    await waitSteps(10);
  }
}

// The fullscreen button, F11 and Alt+Enter take the whole page to the screen and back, and the
// picture is placed again each time.
async function checkFullscreen(page, waitSteps) {
  const state = () => page.evaluate(() => ({ full: document.fullscreenElement === document.documentElement,
                                              title: document.getElementById("fullscreen").title }));
  const ways = [
    { what: "the fullscreen button", full: true, act: () => page.click("#fullscreen") },
    { what: "F11", full: false, act: () => page.keyboard.press("F11") },
    { what: "Alt+Enter", full: true, act: async () => {
      await page.keyboard.down("Alt");
      await page.keyboard.press("Enter");
      await page.keyboard.up("Alt");
    } },
    { what: "the fullscreen button", full: false, act: () => page.click("#fullscreen") },
  ];
  for (const way of ways) {
    await way.act();
    await page.waitForFunction((f) => (document.fullscreenElement !== null) === f, { timeout: 5000 }, way.full)
      .catch(() => {});
    await waitSteps(10);
    const { full, title } = await state();
    check(full === way.full && title === (way.full ? "Leave fullscreen" : "Fullscreen"),
          `${way.what} ${way.full ? "fills the screen with the page" : "leaves fullscreen"}, and the button says "${title}"`);
    checkLayout(await layoutOf(page), `${way.full ? "fullscreen" : "windowed"} after ${way.what}`, true);
  }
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
