// What a session on the page must survive without losing the player's progress: an imported file
// is judged by the game's own rules before it replaces a save, and the save it replaced can be put
// back; a second tab on the same saves waits, takes over on request, and never silently writes
// over a save another tab wrote later; "Quit Game" ends the game with a way to play again.
//
// Usage: node session_test.mjs --page DIR --game QUILLMOOR [--chromium PATH]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startPage, openBrowser, decodePng, canvasPixels, pageState, waitFor, keys, parseArgs, reporter,
         samePixels } from './page_support.mjs';

const args = parseArgs(process.argv.slice(2));
if (!args.page || !args.game) {
    console.error('usage: node session_test.mjs --page DIR --game QUILLMOOR [--chromium PATH]');
    process.exit(2);
}
const { check, finish } = reporter();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmoor-session-'));
const SAVE = 'quillmoor.dat0'; // the Warrior's
const HERO = ['right', 'right', 'right'];

// Two of the desktop's own saves of the Warrior, from different spots, and the title's frame.
function headlessSaves() {
    const run = (name, walk) => {
        const dir = path.join(work, name);
        fs.mkdirSync(dir);
        const script = ['tick', `screenshot ${dir}/title.png`, ...HERO.map((k) => `key ${k}`), 'tick', 'key start',
            'tick', 'key down', 'key start', 'tick 3', 'key start', 'tick', ...walk, 'key m', 'tick', 'key down',
            'key down', 'key down', 'key start', 'tick'];
        fs.writeFileSync(path.join(dir, 'script.txt'), script.join('\n') + '\n');
        execFileSync(args.game, ['--headless', '--script', path.join(dir, 'script.txt'), '--save-dir',
                                 path.join(dir, 'saves')], { stdio: ['ignore', 'inherit', 'inherit'] });
        return { dir, bytes: fs.readFileSync(path.join(dir, 'saves', SAVE)) };
    };
    const first = run('first', []);
    const second = run('second', ['stylusdown 200 136', 'tick 5', 'stylusup 200 136', 'tick']);
    if (Buffer.compare(first.bytes, second.bytes) === 0) throw new Error('the two desktop saves are the same');
    // The first save's header (version, levels, level, columns) with its body scrambled.
    const damaged = Buffer.from(first.bytes);
    for (let i = 8; i < damaged.length; ++i) damaged[i] ^= (i * 37 + 11) & 255;
    const file = (name, bytes) => {
        const dir = path.join(work, 'offered', name);
        fs.mkdirSync(dir, { recursive: true });
        fs.writeFileSync(path.join(dir, SAVE), bytes);
        return path.join(dir, SAVE);
    };
    return { title: path.join(first.dir, 'title.png'), good: first.bytes, other: second.bytes,
             goodFile: file('good', first.bytes), otherFile: file('other', second.bytes),
             damagedFile: file('damaged', damaged) };
}

const server = await startPage(args.page);
const browser = await openBrowser(args.chromium);
const cdp = await browser.target().createCDPSession();

async function open(context, { query = '', started = true, withoutLocks = false } = {}) {
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 1100 });
    page.problems = [];
    page.on('pageerror', (e) => page.problems.push(e.message));
    if (process.env.QM_WEB_DEBUG) page.on('console', (m) => console.log('page:', m.text()));
    // A browser without the Web Locks API (or a page not served securely) has only the save's own check.
    if (withoutLocks) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
    await page.goto(`${server.url}/index.html${query}`);
    await waitFor(page, () => document.readyState === 'complete');
    if (started) await atTitle(page);
    return page;
}
const atTitle = (page) => waitFor(page, () => window.quillmoor && window.Module && Module.calledRun &&
    window.quillmoor.state() && window.quillmoor.state().onTitle && window.quillmoor.state().framesPresented > 1);
const line = (page) => page.$eval('#say', (e) => e.textContent);
const notice = (page) => page.$eval('#notice', (e) => e.hidden ? null : e.textContent.trim()).catch(() => null);
const shown = (page, id) => page.$eval(id, (e) => !e.hidden && e.offsetParent !== null).catch(() => false);

// The status line after an import of file.
async function importing(page, file) {
    await page.$eval('#say', (e) => { e.textContent = ''; });
    await (await page.$('#import-file')).uploadFile(file);
    await waitFor(page, () => document.getElementById('say').textContent !== '');
    return line(page);
}

// What "Export save" downloads.
let downloads = 0;
async function exported(page, context) {
    const dir = path.join(work, 'downloads', String(++downloads));
    fs.mkdirSync(dir, { recursive: true });
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, browserContextId: context.id });
    await page.click('#export');
    for (let i = 0; i < 100 && !fs.readdirSync(dir).some((n) => !n.endsWith('.crdownload')); ++i)
        await new Promise((r) => setTimeout(r, 100));
    const names = fs.readdirSync(dir);
    return names.length === 1 ? fs.readFileSync(path.join(dir, names[0])) : Buffer.alloc(0);
}

// The save the browser keeps (its bytes, whatever generation the entry carries).
const stored = (page) => page.evaluate((name) => {
    const v = localStorage.getItem('quillmoor/saves/' + name);
    return v === null ? null : btoa(atob(v.slice(v.indexOf(':') + 1)));
}, SAVE).then((b64) => b64 === null ? null : Buffer.from(b64, 'base64'));
const same = (a, b) => a !== null && b !== null && Buffer.compare(a, b) === 0;

// On the page's real clock: the Warrior from the title into the village, a new game or the save.
// A tab plays only while it is in front: the browser gives a hidden one no animation frames.
async function intoVillage(page, { fresh }) {
    await page.bringToFront();
    await keys(page, HERO);
    await keys(page, ['start']);
    await waitFor(page, () => window.quillmoor.state().menuEntries.includes('Continue'));
    if (fresh) {
        await keys(page, ['down', 'start']);
        await waitFor(page, () => { const s = window.quillmoor.state(); return s.levelActive || s.menuEntries.length === 2; });
        if (!(await pageState(page)).levelActive) await keys(page, ['start']); // "Delete Old?"
    } else {
        await keys(page, ['start']);
        await waitFor(page, () => window.quillmoor.state().menuEntries.includes('village'));
        await keys(page, ['start']);
    }
    await waitFor(page, () => window.quillmoor.state().levelLoaded && window.quillmoor.state().textBox !== null);
    await keys(page, ['start']);
    await waitFor(page, () => window.quillmoor.state().textBox === null && window.quillmoor.state().player !== null);
}
// "Save" in the game menu; the page stores it at the end of that turn. The world's menus take one
// key a tick, so each key waits for the tick after it.
async function save(page) {
    await page.bringToFront();
    for (const k of ['m', 'down', 'down', 'down', 'start']) {
        const ticks = await page.evaluate(() => window.quillmoor.ticks());
        await keys(page, [k]);
        await page.waitForFunction((t) => window.quillmoor.ticks() > t + 1, { polling: 50, timeout: 30000 }, ticks);
    }
    await waitFor(page, () => window.quillmoor.state().message === 'Saved');
    await keys(page, ['esc']); // the game menu stays open after "Save"
    await waitFor(page, () => window.quillmoor.state().menu === null);
}
async function walk(page) {
    await page.bringToFront();
    await page.keyboard.down('ArrowUp');
    await new Promise((r) => setTimeout(r, 700));
    await page.keyboard.up('ArrowUp');
}

// Each part in its own browser profile; one that throws is a failure and the others still run.
async function part(name, body) {
    const context = await browser.createBrowserContext();
    const pages = [];
    try {
        await body(context, pages);
    } catch (e) {
        check(name, false, e.stack || String(e));
    } finally {
        for (const p of pages) check(`${name}: the page raised no error`, p.problems.length === 0, p.problems.join('; '));
        await context.close();
    }
}

try {
    const saves = headlessSaves();

    await part('imports', async (context, pages) => {
        const page = await open(context);
        pages.push(page);
        let said = await importing(page, saves.goodFile);
        check('a good save is imported', said.startsWith(`Imported ${SAVE}`), said);
        check('with nothing replaced there is nothing to restore', !(await shown(page, '#restore')));
        said = await importing(page, saves.damagedFile);
        check('a save with a good header and a scrambled body is refused in one line, by the game\'s own check',
              said.startsWith(`${SAVE} is not imported. `) && /damaged/.test(said) && !said.includes('\n'), said);
        await page.reload();
        await atTitle(page);
        check('after a reload "Export save" gives the good save, not the damaged one',
              same(await exported(page, context), saves.good));

        said = await importing(page, saves.otherFile);
        check('another good save replaces it', said.startsWith(`Imported ${SAVE}`), said);
        await page.reload();
        await atTitle(page);
        check('the save it replaced can be restored, also after a reload', await shown(page, '#restore'));
        await page.click('#restore');
        said = await line(page);
        check('"Restore previous save" says what it restored', said.startsWith(`Restored the previous ${SAVE}`), said);
        check('and the previous save is the save again', same(await exported(page, context), saves.good) &&
              same(await stored(page), saves.good));
        check('with nothing left to restore the control goes', !(await shown(page, '#restore')));

        await importing(page, saves.otherFile);
        check('an import keeps the save it replaces', await shown(page, '#restore'));
        await intoVillage(page, { fresh: false });
        await save(page);
        await page.reload();
        await atTitle(page);
        check('until the game saves: then there is nothing to restore', !(await shown(page, '#restore')) &&
              !same(await stored(page), saves.good) && !same(await stored(page), saves.other));
    });

    await part('two tabs', async (context, pages) => {
        const first = await open(context);
        pages.push(first);
        await intoVillage(first, { fresh: true });
        await save(first);
        const older = await stored(first);
        // A second tab, opened before the first one's last save.
        const second = await open(context, { started: false });
        pages.push(second);
        await waitFor(second, () => !document.getElementById('notice').hidden).catch(() => {});
        check('a second tab says that the game is open in another tab',
              (await notice(second) || '').startsWith('The game is open in another tab.'), await notice(second));
        check('and does not play meanwhile', await second.evaluate(() => !window.Module || !Module.calledRun));
        await walk(first);
        await save(first);
        const newest = await stored(first);
        check('the first tab goes on saving', newest !== null && !same(newest, older));

        await second.bringToFront();
        await second.click('#notice-button'); // "Play here"
        await waitFor(first, () => !document.getElementById('notice').hidden);
        check('taking over stops the first tab, which says so',
              (await notice(first) || '').startsWith('Another tab has taken over the game.'), await notice(first));
        await atTitle(second);
        const ticks = await first.evaluate(() => window.quillmoor.ticks());
        await first.bringToFront();
        await keys(first, ['m', 'down', 'start']);
        await new Promise((r) => setTimeout(r, 500));
        check('the stopped tab plays no more', await first.evaluate((t) => window.quillmoor.state() === null &&
              window.quillmoor.ticks() === t, ticks));
        await second.bringToFront();
        const taken = await second.evaluate((n) => Array.from(Module.FS.readFile('/saves/' + n)), SAVE);
        check('the tab that took over plays the newest save, not the one stored when it opened',
              same(Buffer.from(taken), newest));
        await keys(second, HERO);
        await keys(second, ['start']);
        await waitFor(second, () => window.quillmoor.state().menuEntries.length > 1);
        check('and "Continue" offers it', (await pageState(second)).menuEntries.includes('Continue'));

        await first.bringToFront();
        await first.click('#notice-button'); // taken back
        await waitFor(second, () => !document.getElementById('notice').hidden);
        await atTitle(first);
        check('the first tab takes the game back, at the title, and the second one stops',
              (await notice(second) || '').startsWith('Another tab has taken over the game.') &&
              (await second.evaluate(() => window.quillmoor.state() === null)));

    });

    // A tab in a browser without the locks plays beside one that has them: its save is stored, and
    // the first tab's next save, which would write over it, is refused and said.
    await part('no silent overwrite', async (context, pages) => {
        const first = await open(context);
        pages.push(first);
        await intoVillage(first, { fresh: true });
        await save(first);
        const ours = await stored(first);
        const lockless = await open(context, { withoutLocks: true });
        pages.push(lockless);
        await intoVillage(lockless, { fresh: false });
        await walk(lockless);
        await save(lockless);
        const theirs = await stored(lockless);
        check('the tab without locks stores its save', theirs !== null && !same(theirs, ours));
        await first.$eval('#say', (e) => { e.textContent = ''; });
        await walk(first);
        await save(first);
        const said = await line(first);
        check('a save that would write over one another tab wrote later is not stored, and says so',
              same(await stored(first), theirs) && said.startsWith(`${SAVE} is not stored: another tab saved it`), said);
    });

    await part('quit', async (context, pages) => {
        const page = await open(context, { query: '?clock=held', started: false });
        pages.push(page);
        await waitFor(page, () => window.quillmoor && Module.calledRun);
        const step = (n) => page.evaluate((n) => window.quillmoor.step(n), n);
        await step(1);
        await keys(page, HERO);
        await step(1);
        await keys(page, ['start']);
        await step(1);
        await keys(page, ['down', 'down', 'start']); // "Quit Game"
        await step(1);
        check('"Quit Game" shows that the game has ended', (await notice(page) || '').startsWith('The game has ended.') &&
              (await page.$eval('#notice-button', (b) => b.textContent)) === 'Play again', await notice(page));
        await keys(page, ['down']);
        await page.click('#screen');
        await step(1);
        check('and nothing plays', await page.evaluate(() => window.quillmoor.state() === null));
        await page.evaluate(() => { window.notReloaded = true; });
        await page.click('#notice-button');
        await step(1);
        check('"Play again" starts afresh at the title, without a reload',
              (await pageState(page))?.onTitle === true && (await notice(page)) === null &&
              (await page.evaluate(() => window.notReloaded === true)));
        samePixels(check, 'its title equals the headless run\'s', await canvasPixels(page), decodePng(saves.title));
        await keys(page, HERO);
        await step(1);
        await keys(page, ['start']);
        await step(1);
        await keys(page, ['down', 'start']);
        await step(3);
        check('and a new game starts', (await pageState(page)).levelLoaded === true);
    });
} catch (e) {
    check('the session tests run', false, e.stack || String(e));
} finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
}
finish();
