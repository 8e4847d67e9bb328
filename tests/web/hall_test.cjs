// The browser page and the hall of fame, end to end: skywarden-board serves the built page
// (--web) and the page, played on it, sends its run to that hall; the run is verified, and the
// page opened with ?watch=ID plays it back to the score it reached.
//
// node hall_test.cjs PUPPETEER_DIR SITE_DIR OUT_DIR BOARD
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");

const [puppeteerDir, siteDir, outDir] = process.argv.slice(2, 5).map((p) => path.resolve(p));
const board = process.argv[5];
const puppeteer = require(path.join(puppeteerDir, "node_modules", "puppeteer-core"));
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The hall in a folder of its own, on a port the OS picks; resolves with its address.
function startHall(data) {
  const hall = spawn(board, ["--data", data, "--listen", "127.0.0.1:0", "--workers", "1", "--web", siteDir]);
  return new Promise((resolve, reject) => {
    let log = "";
    hall.stderr.on("data", (d) => {
      log += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+)\//.exec(log);
      if (m) resolve({ hall, url: m[1] });
    });
    hall.on("exit", () => reject(new Error(`the hall stopped: ${log}`)));
  });
}

function getJson(url) {
  return new Promise((resolve) => {
    http.get(url, (res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => { try { resolve(JSON.parse(body)); } catch (e) { resolve(null); } });
    }).on("error", () => resolve(null));
  });
}

async function main() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "skywarden-hall-"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "skywarden-chromium-"));
  const { hall, url } = await startHall(data);
  const args = ["--headless=new", "--mute-audio", "--no-first-run", "--no-default-browser-check",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=480,840"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: browserPath, userDataDir: profile, args,
                                           defaultViewport: { width: 480, height: 840 } });
  try {
    const page = await browser.newPage();
    page.on("console", (m) => console.log(`  page: ${m.text()}`));
    const call = (fn) => page.evaluate((f) => { try { return Module[f](); } catch (e) { return -1; } }, fn);
    const room = () => page.evaluate(() => { try { return UTF8ToString(Module._skywarden_room()); } catch (e) { return ""; } });
    async function waitFor(what, test, seconds = 30) {
      const until = Date.now() + seconds * 1000;
      while (Date.now() < until) {
        if (await test()) return true;
        await sleep(100);
      }
      check(false, `${what} within ${seconds} s`);
      throw new Error(`gave up waiting for ${what}`);
    }
    async function tap(key) {
      const from = await call("_skywarden_steps");
      await page.keyboard.down(key);
      await waitFor("3 steps", async () => (await call("_skywarden_steps")) >= from + 3);
      await page.keyboard.up(key);
      await waitFor("2 steps", async () => (await call("_skywarden_steps")) >= from + 5);
    }

    // The hall's own page, with a name: one ship and no credit, so the run ends at its first loss.
    await page.goto(`${url}/play/?name=ace`, { waitUntil: "load" });
    await waitFor("the game on the hall's page", async () => (await call("_skywarden_steps")) > 10, 60);
    await page.evaluate(() => {
      FS.writeFile("/save/save.ini", '[common]\nlives_setting=1\ncontinue_setting=0\nplayer_name="ace"\n');
      return new Promise((r) => FS.syncfs(false, r));
    });
    await page.reload({ waitUntil: "load" });
    await waitFor("the title", async () => (await room()) === "rm_title", 60);
    await sleep(1500);
    // A press made while a screen's menu is still coming in is not taken: on a loaded machine
    // the page may take longer than usual, so each screen is pressed again until it gives way.
    for (const next of ["rm_mode", "rm_select", "rm_stage01"]) {
      for (let tries = 0; tries < 10 && (await room()) !== next; ++tries) {
        await tap("Space");
        const until = Date.now() + 3000;
        while (Date.now() < until && (await room()) !== next) await sleep(100);
      }
      await waitFor(`room ${next}`, async () => (await room()) === next, 1);
    }
    await page.keyboard.down("Space");  // fire held until the ship is lost
    await waitFor("the run's end", async () => (await room()) === "rm_title", 90);
    await page.keyboard.up("Space");
    // The score the page's own table took: how much a ship held still scores before its loss
    // depends on the page's seed, so it is compared with the hall's, not with a number.
    await sleep(500);
    const local = await call("_skywarden_shown_hiscore");
    let run = null;
    await waitFor("the run verified on the hall", async () => {
      run = await getJson(`${url}/api/runs/1`);
      return run && run.status === "verified";
    }, 30);
    check(run.name === "ACE", `the run went under the page's name (${run.name})`);
    check(run.score === local, `the hall's re-run scored what the page's table holds (${run.score}, ${local})`);
    const table = await getJson(`${url}/api/boards/${run.board}`);
    check(table && table.runs.length === 1 && table.runs[0].id === 1, "the run stands on its board");

    // Watched on the hall's page: played to its end, the HUD's high score is the run's.
    await page.goto(`${url}/play/?watch=1`, { waitUntil: "load" });
    await waitFor("the replay on show", async () => (await call("_skywarden_watching")) === 1, 60);
    await waitFor("the replay's end with the run's score on the HUD",
                  async () => (await call("_skywarden_shown_hiscore")) === run.score, 90);
    check(true, `?watch=1 played the run back to ${run.score}`);
    await page.screenshot({ path: path.join(outDir, "hall_watch.png") });
  } finally {
    await browser.close();
    hall.kill("SIGTERM");
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(data, { recursive: true, force: true });
  }
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("the page and the hall: all checks passed");
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
