// The web build's figures in Debian's headless Chromium: the frame's costs (world update, drawing,
// present to the canvas) measured inside the page, medians of five blocks, and the CPU the idling
// game takes, on the title and standing in the village: the page's own main thread (Chromium's
// TaskDuration) and every process of the browser together (from /proc), as shares of one core.
//
// Usage: node bench.mjs --page DIR --game QUILLMOOR [--chromium PATH] [--seconds N]
import fs from 'node:fs';
import { startPage, openBrowser, pageState, waitFor, keys } from './page_support.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((out, a, i, all) => {
    if (a.startsWith('--')) out.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : true]);
    return out;
}, []));
const seconds = Number(args.seconds || 10);
const TICKS_PER_SECOND = 100; // /proc's clock ticks (USER_HZ)

// CPU seconds of a process and all its descendants.
function treeCpu(pid) {
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const parent = Number(fields[1]);
            if (!children.has(parent)) children.set(parent, []);
            children.get(parent).push({ pid: Number(entry), cpu: (Number(fields[11]) + Number(fields[12])) / TICKS_PER_SECOND });
        } catch { /* gone meanwhile */ }
    }
    let total = 0;
    const walk = (p) => { for (const c of children.get(p) || []) { total += c.cpu; walk(c.pid); } };
    const self = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = self.slice(self.lastIndexOf(')') + 2).split(' ');
    total += (Number(f[11]) + Number(f[12])) / TICKS_PER_SECOND;
    walk(pid);
    return total;
}

async function idle(page, browserPid) {
    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    const task = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const ticks = () => page.evaluate(() => [window.quillmoor.ticks(), performance.now()]);
    const t0 = await task(), c0 = treeCpu(browserPid), [k0, p0] = await ticks();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const t1 = await task(), c1 = treeCpu(browserPid), [k1, p1] = await ticks();
    const wall = (p1 - p0) / 1000;
    // The ticks the game had against those the page's clock says 66 ms ticks make: 1 is no drift.
    return { pageMainThreadPct: +(100 * (t1 - t0) / wall).toFixed(2), allChromiumPct: +(100 * (c1 - c0) / wall).toFixed(2),
             ticks: k1 - k0, ticksOverExpected: +((k1 - k0) / (wall * 1000 / 66)).toFixed(4) };
}

const server = await startPage(args.page);
const browser = await openBrowser(args.chromium);
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 720, height: 1080 });
    await page.goto(`${server.url}/index.html`);
    await waitFor(page, () => window.quillmoor && Module.calledRun && window.quillmoor.state().onTitle);
    const title = await idle(page, browser.process().pid);
    await keys(page, ['right', 'right', 'right', 'start']);
    await waitFor(page, () => window.quillmoor.state().menuEntries.length > 1);
    await keys(page, ['down', 'start']);
    await waitFor(page, () => window.quillmoor.state().levelLoaded && window.quillmoor.state().textBox !== null);
    await keys(page, ['start']);
    await waitFor(page, () => window.quillmoor.state().textBox === null);
    const village = await idle(page, browser.process().pid);
    const state = await pageState(page);
    // The costs on a held clock, so that every run of the world update is a tick of its own.
    await page.goto(`${server.url}/index.html?clock=held`);
    await waitFor(page, () => window.quillmoor && Module.calledRun);
    const step = (n) => page.evaluate((n) => window.quillmoor.step(n), n);
    await step(1);
    await keys(page, ['right', 'right', 'right']);
    await step(1);
    await keys(page, ['start']);
    await step(1);
    await keys(page, ['down', 'start']);
    await step(3);
    await keys(page, ['start']);
    await step(20);
    const costs = await page.evaluate(() => window.quillmoor.measure(1000));
    console.log(JSON.stringify({ frameMicros: costs, idleTitle: title, idleVillage: village, seconds,
                                 framesPresented: state.framesPresented, chromium: await browser.version() }, null, 2));
} finally {
    await browser.close();
    server.close();
}
