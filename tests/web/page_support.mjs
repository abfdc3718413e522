// What the web tests share: a static server for the page, Debian's Chromium through puppeteer-core,
// the canvas's pixels, the game's state, the keys by the names headless scripts give them, and a
// small PNG reader for the headless run's screenshots.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.pack': 'application/octet-stream' };

// Serves the page's folder on a free port of 127.0.0.1.
export function startPage(folder) {
    const dir = path.resolve(folder);
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        const file = path.join(dir, path.normalize(name));
        if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        server.url = `http://127.0.0.1:${server.address().port}`;
        resolve(server);
    }));
}

export function openBrowser(chromium = '/usr/bin/chromium') {
    return puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: ['--no-sandbox', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
    });
}

// Waits until fn, run in the page, is true (a page that never gets there fails after a while).
export async function waitFor(page, fn, timeout = 30000) {
    await page.waitForFunction(fn, { timeout, polling: 50 });
}

export const pageState = (page) => page.evaluate(() => window.quillmoor.state());

// What the canvas holds, 240 x 320 RGBA.
export async function canvasPixels(page) {
    const b64 = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return { width: 240, height: 320, data: Buffer.from(b64, 'base64') };
}

const KEYS = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', start: 'Enter', esc: 'Escape',
               a: 'KeyZ', b: 'KeyX', c: 'KeyC', m: 'KeyM', tab: 'Tab' };
// Each key pressed and let go, as the headless `key` command does.
export async function keys(page, names) {
    for (const n of names) await page.keyboard.press(KEYS[n] || n);
}

// An 8-bit RGB or RGBA PNG, not interlaced, as the game writes them, as RGBA.
export function decodePng(file) {
    const bytes = fs.readFileSync(file);
    let at = 8, width = 0, height = 0, type = 0;
    const idat = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            type = body[9];
            if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0)
                throw new Error(`${file}: not an 8-bit RGB or RGBA PNG without interlacing`);
        } else if (kind === 'IDAT') idat.push(body);
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const bpp = type === 6 ? 4 : 3, stride = width * bpp;
    const rows = Buffer.alloc(stride * height), data = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const a = x >= bpp ? rows[y * stride + x - bpp] : 0, b = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            if (predictor === undefined) throw new Error(`${file}: row ${y} has filter ${filter}`);
            rows[y * stride + x] = (line[x] + predictor) & 255;
        }
    }
    for (let i = 0; i < width * height; ++i) {
        rows.copy(data, i * 4, i * bpp, i * bpp + 3);
        data[i * 4 + 3] = type === 6 ? rows[i * bpp + 3] : 255;
    }
    return { width, height, data };
}

// `--name value` pairs and bare `--flag`s.
export function parseArgs(argv) {
    return Object.fromEntries(argv.reduce((out, a, i, all) => {
        if (a.startsWith('--')) out.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : true]);
        return out;
    }, []));
}

// One line a check; finish() prints the sums and ends the run, failed when any check failed.
export function reporter() {
    let passed = 0, failed = 0;
    return {
        check(name, ok, detail) {
            if (ok) {
                ++passed;
                console.log(`[  OK  ] ${name}`);
            } else {
                ++failed;
                console.log(`[FAILED] ${name}${detail ? ': ' + detail : ''}`);
            }
        },
        finish() {
            console.log(`${passed} passed, ${failed} failed`);
            process.exit(failed ? 1 : 0);
        },
    };
}

// Checks that two RGBA pictures show the same pixels, naming the first that differs.
export function samePixels(check, name, got, want) {
    if (got.width !== want.width || got.height !== want.height)
        return check(name, false, `the page shows ${got.width}x${got.height}, headless ${want.width}x${want.height}`);
    let differ = 0, first = -1;
    for (let i = 0; i < got.data.length; i += 4)
        if (got.data[i] !== want.data[i] || got.data[i + 1] !== want.data[i + 1] || got.data[i + 2] !== want.data[i + 2]) {
            if (first < 0) first = i / 4;
            ++differ;
        }
    check(name, differ === 0, differ && `${differ} pixels differ, the first at (${first % got.width}, ${Math.floor(first / got.width)})`);
}
