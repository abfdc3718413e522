// The web build played in Debian's headless Chromium, as a player would: the title appears, keys
// choose a hero and start a new game, the village's first frames equal the headless desktop run's
// screenshots of the same moments pixel for pixel, walking moves the hero, a save survives a
// reload and "Continue" offers it, an imported desktop save is offered too and a file that is no
// save is refused with a line saying why; the screen's scale, the sounds, "Mute", "Export save" and
// playing offline.
//
// Usage: node page_test.mjs --page DIR --game QUILLMOOR [--chromium PATH] [--screenshots DIR]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startPage, openBrowser, decodePng, canvasPixels, pageState, waitFor, keys, parseArgs, reporter,
         samePixels as sharedSamePixels } from './page_support.mjs';

const args = parseArgs(process.argv.slice(2));
if (!args.page || !args.game) {
    console.error('usage: node page_test.mjs --page DIR --game QUILLMOOR [--chromium PATH] [--screenshots DIR]');
    process.exit(2);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmoor-web-'));
const { check, finish } = reporter();

// The same moments, headless: a script of the same keys, with a screenshot where the page is looked at.
const HERO_KEYS = ['right', 'right', 'right']; // the Warrior
const STYLUS = [[200, 136], [40, 200]]; // screen pixels: the mouse's, the finger's
function headlessRun() {
    const dir = path.join(work, 'headless');
    fs.mkdirSync(dir);
    const script = ['tick', `screenshot ${dir}/title.png`, ...HERO_KEYS.map((k) => `key ${k}`), 'tick',
        'key start', 'tick', 'key down', 'key start', 'tick 3', `screenshot ${dir}/intro.png`, 'key start',
        'tick', `screenshot ${dir}/village.png`,
        // The stylus held right of the hero and let go, by the mouse and then by a finger.
        ...STYLUS.flatMap(([x, y], i) => [`stylusdown ${x} ${y}`, 'tick 5', `stylusup ${x} ${y}`, 'tick',
                                          `screenshot ${dir}/stylus${i}.png`]),
        // The map of the whole place, opened and closed with Tab.
        'key tab', 'tick', `screenshot ${dir}/map.png`, 'key tab', 'tick',
        // Saved, for the import below.
        'key m', 'tick', 'key down', 'key down', 'key down', 'key start', 'tick', `state ${dir}/saved.json`];
    fs.writeFileSync(path.join(dir, 'script.txt'), script.join('\n') + '\n');
    execFileSync(args.game, ['--headless', '--script', path.join(dir, 'script.txt'), '--save-dir', path.join(dir, 'saves')],
                 { stdio: ['ignore', 'inherit', 'inherit'] });
    return dir;
}

const samePixels = (...a) => sharedSamePixels(check, ...a);

const server = await startPage(args.page);
const browser = await openBrowser(args.chromium);
const shots = args.screenshots;
if (shots) fs.mkdirSync(shots, { recursive: true });
const shoot = async (page, name) => { if (shots) await page.screenshot({ path: path.join(shots, name) }); };
try {
    const headless = headlessRun();
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 1100, hasTouch: true });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    if (process.env.QM_WEB_DEBUG) page.on('console', (m) => console.log('page:', m.text()));

    // ---- a new game on a held clock, frame for frame against the headless run -----------------
    await page.goto(`${server.url}/index.html?clock=held`);
    await waitFor(page, () => window.quillmoor && document.readyState === 'complete' && Module.calledRun);
    const step = (n) => page.evaluate((n) => window.quillmoor.step(n), n);
    await step(1);
    check('the title appears', (await pageState(page)).onTitle === true);
    samePixels('the title equals the headless run\'s', await canvasPixels(page), decodePng(path.join(headless, 'title.png')));
    await shoot(page, 'web-title.png');
    await keys(page, HERO_KEYS);
    await step(1);
    await keys(page, ['start']);
    await step(1);
    await keys(page, ['down', 'start']);
    await step(3);
    let state = await pageState(page);
    check('keys choose the Warrior and start a new game', state.heroClass >= 0 && state.levelActive && state.levelLoaded,
          JSON.stringify({ heroClass: state.heroClass, levelActive: state.levelActive }));
    samePixels('the village\'s first frame equals the headless run\'s', await canvasPixels(page),
               decodePng(path.join(headless, 'intro.png')));
    await keys(page, ['start']);
    await step(1);
    samePixels('the village after the introduction equals the headless run\'s', await canvasPixels(page),
               decodePng(path.join(headless, 'village.png')));
    await shoot(page, 'web-village.png');
    // The screen pixel's centre on the page, through the canvas's scale.
    const at = async ([x, y]) => page.$eval('#screen', (c, x, y) => {
        const r = c.getBoundingClientRect();
        return [r.left + (x + 0.5) * r.width / 240, r.top + (y + 0.5) * r.height / 320];
    }, x, y);
    const heroAt = async () => (await pageState(page)).player.slice(1, 3).join(',');
    const standing = await heroAt();
    const [mx, my] = await at(STYLUS[0]);
    await page.mouse.move(mx, my);
    await page.mouse.down();
    await step(5);
    await page.mouse.up();
    await step(1);
    samePixels('walking with the mouse as the stylus equals the headless run', await canvasPixels(page),
               decodePng(path.join(headless, 'stylus0.png')));
    const walked = await heroAt();
    check('the mouse walks the hero', walked !== standing, `${standing} -> ${walked}`);
    const [tx, ty] = await at(STYLUS[1]);
    await page.touchscreen.touchStart(tx, ty);
    await step(5);
    await page.touchscreen.touchEnd();
    await step(1);
    samePixels('walking with a finger as the stylus equals the headless run', await canvasPixels(page),
               decodePng(path.join(headless, 'stylus1.png')));
    check('a finger walks the hero', (await heroAt()) !== walked, `${walked} -> ${await heroAt()}`);
    await keys(page, ['tab']);
    await step(1);
    check('Tab opens the map of the whole place', (await pageState(page)).mapShown === true);
    samePixels('the map equals the headless run\'s', await canvasPixels(page), decodePng(path.join(headless, 'map.png')));
    await keys(page, ['tab']);
    await step(1);
    check('Tab closes it again', (await pageState(page)).mapShown === false);

    // ---- a save, kept by the browser across a reload ------------------------------------------
    await keys(page, ['m']);
    await step(1);
    await keys(page, ['down', 'down', 'down', 'start']);
    await step(1);
    state = await pageState(page);
    const saveName = path.basename(state.savePath || '');
    check('"Save" says "Saved"', state.message === 'Saved', JSON.stringify(state.message));
    await step(1);
    const stored = await page.evaluate((n) => localStorage.getItem('quillmoor/saves/' + n) !== null, saveName);
    check('the browser keeps the save', stored, saveName);
    // Export: the download is the save as the game wrote it.
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                    browserContextId: context.id });
    await page.click('#export');
    const exported = path.join(downloads, saveName);
    for (let i = 0; i < 100 && !fs.existsSync(exported); ++i) await new Promise((r) => setTimeout(r, 100));
    const written = await page.evaluate((n) => Array.from(Module.FS.readFile('/saves/' + n)), saveName);
    check('"Export save" downloads the save as written', fs.existsSync(exported) &&
          Buffer.compare(fs.readFileSync(exported), Buffer.from(written)) === 0, fs.readdirSync(downloads).join(' '));

    // The real clock from here on: the loop turns with the page's animation frames.
    await page.goto(`${server.url}/index.html`);
    await waitFor(page, () => window.quillmoor && Module.calledRun);
    await waitFor(page, () => window.quillmoor.state().onTitle && window.quillmoor.state().framesPresented > 1);
    const box = () => page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    let [left, , width, height] = await box();
    check('the screen is shown at the largest whole scale, centred', width === 720 && height === 960 && left === 140,
          `${width}x${height} at ${left}`);
    await page.setViewport({ width: 600, height: 800, hasTouch: true });
    await waitFor(page, () => document.getElementById('screen').getBoundingClientRect().width !== 720).catch(() => {});
    [left, , width, height] = await box();
    check('a smaller window shows it at a smaller whole scale', width === 480 && height === 640 && left === 60,
          `${width}x${height} at ${left}`);
    await page.setViewport({ width: 1000, height: 1100, hasTouch: true });
    await waitFor(page, () => document.getElementById('screen').getBoundingClientRect().width === 720);
    await keys(page, HERO_KEYS);
    await keys(page, ['start']);
    await waitFor(page, () => window.quillmoor.state().menuEntries.length > 1);
    state = await pageState(page);
    check('after a reload "Continue" offers the save', state.menuEntries.includes('Continue'), JSON.stringify(state.menuEntries));
    await shoot(page, 'web-continue.png');
    // The menu cursor's sounds, then none once muted; the cursor comes back to "Continue".
    await keys(page, ['down', 'up']);
    await waitFor(page, () => window.quillmoor.soundsStarted() > 0);
    check('the menu\'s sounds play through Web Audio', true);
    await page.click('#mute');
    const heard = await page.evaluate(() => window.quillmoor.soundsStarted());
    await pageState(page); // the sounds asked for so far taken
    await keys(page, ['down', 'up']);
    await waitFor(page, () => window.quillmoor.state().sounds.length > 0); // the game asked again
    check('"Mute" silences the page', await page.evaluate((n) => window.quillmoor.soundsStarted() === n &&
          document.getElementById('mute').getAttribute('aria-pressed') === 'true', heard));
    await page.click('#mute');
    await keys(page, ['start']); // "Continue": the places the save unlocked
    await waitFor(page, () => window.quillmoor.state().menuEntries.length > 1 && window.quillmoor.state().menu !== null);
    await keys(page, ['start']);
    await waitFor(page, () => window.quillmoor.state().levelLoaded && window.quillmoor.state().textBox !== null);
    await keys(page, ['start']); // the place's introduction read
    await waitFor(page, () => window.quillmoor.state().textBox === null && window.quillmoor.state().player !== null);
    const before = (await pageState(page)).player;
    await page.keyboard.down('ArrowUp');
    await new Promise((r) => setTimeout(r, 1200));
    await page.keyboard.up('ArrowUp');
    const after = (await pageState(page)).player;
    check('walking north moves the hero', after[2] < before[2], `y ${before[2]} -> ${after[2]}`);
    await shoot(page, 'web-walking.png');
    check('the page raised no error', problems.length === 0, problems.join('; '));
    await context.close();

    // ---- a desktop save imported into a fresh browser; a file that is no save refused -------------
    const fresh = await browser.createBrowserContext();
    const other = await fresh.newPage();
    await other.goto(`${server.url}/index.html`);
    await waitFor(other, () => window.quillmoor && Module.calledRun);
    const bad = path.join(work, 'notes.txt');
    fs.writeFileSync(bad, 'not a save');
    await (await other.$('#import-file')).uploadFile(bad);
    await waitFor(other, () => document.getElementById('say').textContent !== '');
    const refusal = await other.$eval('#say', (e) => e.textContent);
    check('a file that is no save is refused with why', refusal.startsWith('notes.txt: not a save file'), refusal);
    // What else a file offered as a save can have wrong, each said in its own words.
    const offered = [
        ['quillmoor.dat5', [0, 101, 0, 1], 'not a save file of the game'],
        ['quillmoor.dat1', [0, 101, 0], 'is 3 bytes, too short for its version and levels unlocked'],
        ['quillmoor.dat1', [0, 100, 0, 1], 'is of version 100, not 101'],
        ['quillmoor.dat1', [0, 101, 0, 0], 'offers 0 levels unlocked, not 1 to 5'],
        ['quillmoor.dat2', [0, 101, 255, 255], 'offers -1 levels unlocked, not 1 to 5'],
        ['quillmoor.dat3', 16 * 1024 * 1024 + 1, 'is 16777217 bytes, more than the 16777216 a save may have'],
        ['quillmoor.dat0 (1)', [0, 101, 0, 5], null], // a download the browser renamed
    ];
    for (const [name, bytes, want] of offered) {
        const got = await other.evaluate((name, bytes) => Module.page.saveProblem(name,
            typeof bytes === 'number' ? new Uint8Array(bytes) : Uint8Array.from(bytes)), name, bytes);
        check(`an offered ${name} ${want ? 'is refused: ' + want : 'is taken'}`, got === want || (want && got && got.startsWith(want)), got);
    }
    const desktopSave = path.join(headless, 'saves', saveName);
    await (await other.$('#import-file')).uploadFile(desktopSave);
    await waitFor(other, () => document.getElementById('say').textContent.startsWith('Imported'));
    await waitFor(other, () => window.quillmoor.state().onTitle && window.quillmoor.state().framesPresented > 1);
    await keys(other, HERO_KEYS);
    await keys(other, ['start']);
    await waitFor(other, () => window.quillmoor.state().menuEntries.length > 1);
    state = await pageState(other);
    check('"Continue" offers the desktop save imported', state.menuEntries.includes('Continue'), JSON.stringify(state.menuEntries));

    // Offline: with the server gone, the page comes back from the service worker's copies.
    await other.evaluate(() => navigator.serviceWorker.ready);
    server.close();
    server.closeAllConnections();
    await other.reload();
    await waitFor(other, () => window.quillmoor && Module.calledRun && window.quillmoor.state().onTitle);
    check('the page plays offline once loaded', true);
    await fresh.close();
} catch (e) {
    check('the page plays', false, e.stack || String(e));
} finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
}
finish();
