// The page around the game: the canvas at the largest whole-number scale that fits, the keys and
// the pointer passed to the game, sounds through Web Audio, the saves kept in the browser's
// storage (and exported and imported as files), fullscreen and mute, and the service worker that
// keeps the page playable offline. The game itself asks for what it needs through Module.page.
'use strict';

const SCREEN_W = 240, SCREEN_H = 320;
const SAVE_DIR = '/saves';
const STORE = 'quillmoor/saves/';        // one storage entry a save file, its bytes in base64
const MUTED = 'quillmoor/muted';
const TEMPORARY = '.saving-';             // the game's temporary files while it replaces a save
const SAVE_NAME = /^quillmoor\.dat([0-3])$/;
const MAX_SAVE_BYTES = 16 << 20;
const SAVE_VERSION = 101;

const page = (() => {
    const main = document.getElementById('game');
    const canvas = document.getElementById('screen');
    const line = document.getElementById('say');
    const muteButton = document.getElementById('mute');
    const params = new URLSearchParams(location.search);
    let ctx = null;
    let audio = null, gain = null, playing = null;
    const sounds = new Map(); // WAVE number -> AudioBuffer, once decoded
    let muted = localStorage.getItem(MUTED) === '1';
    let soundsStarted = 0;
    let savesStamp = -1;
    const kept = new Map(); // save name -> the mtime and size last kept

    const say = (text) => { line.textContent = text; };

    // ---- the screen -------------------------------------------------------------------------
    // The largest whole number of device pixels per screen pixel that fits, so that every pixel
    // is a square of the same size; a window smaller than the screen shrinks it, keeping its shape.
    function fit() {
        const full = document.fullscreenElement === main;
        let below = 0;
        if (!full) for (const p of main.querySelectorAll('p')) below += p.offsetHeight + 6;
        const dpr = window.devicePixelRatio || 1;
        const w = window.innerWidth * dpr, h = (window.innerHeight - below) * dpr;
        let scale = Math.floor(Math.min(w / SCREEN_W, h / SCREEN_H));
        if (scale < 1) scale = Math.max(Math.min(w / SCREEN_W, h / SCREEN_H), 0.1);
        canvas.style.width = (SCREEN_W * scale / dpr) + 'px';
        canvas.style.height = (SCREEN_H * scale / dpr) + 'px';
    }

    function toggleFullscreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else main.requestFullscreen().catch((e) => say('Fullscreen refused: ' + e.message));
    }

    // ---- sounds -----------------------------------------------------------------------------
    function ensureAudio() {
        if (audio) return true;
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return false;
        audio = new Context();
        gain = audio.createGain();
        gain.gain.value = muted ? 0 : 1;
        gain.connect(audio.destination);
        audio.suspend(); // until a sound plays: a silent context costs nothing
        return true;
    }

    function setMuted(on) {
        muted = on;
        localStorage.setItem(MUTED, on ? '1' : '0');
        muteButton.setAttribute('aria-pressed', on ? 'true' : 'false');
        muteButton.textContent = on ? 'Unmute' : 'Mute';
        if (gain) gain.gain.value = on ? 0 : 1;
        if (on && playing) playing.stop();
    }

    // ---- saves ------------------------------------------------------------------------------
    const toBase64 = (bytes) => {
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s);
    };
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

    function restoreSaves(FS) {
        FS.mkdir(SAVE_DIR);
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (!key.startsWith(STORE)) continue;
            const name = key.slice(STORE.length);
            try {
                if (!SAVE_NAME.test(name)) throw new Error('not a save file of the game');
                FS.writeFile(SAVE_DIR + '/' + name, fromBase64(localStorage.getItem(key)));
            } catch (e) {
                say('The browser\'s copy of ' + name + ' cannot be read: ' + e.message);
            }
        }
    }

    // The game replaces a save by renaming a finished temporary file over it, so the folder's
    // time changes with every save: only then are its files looked at. Each file goes to the
    // storage in one piece (one entry written whole or not at all), as the game wrote it.
    function keepSaves() {
        const FS = Module.FS;
        let stamp;
        try { stamp = FS.stat(SAVE_DIR).mtime.getTime(); } catch (e) { return; }
        if (stamp === savesStamp) return;
        savesStamp = stamp;
        const present = new Set();
        for (const name of FS.readdir(SAVE_DIR)) {
            if (!SAVE_NAME.test(name)) continue;
            const path = SAVE_DIR + '/' + name;
            const st = FS.stat(path);
            if (!FS.isFile(st.mode)) continue;
            present.add(name);
            const mark = st.mtime.getTime() + ':' + st.size;
            if (kept.get(name) === mark) continue;
            try {
                localStorage.setItem(STORE + name, toBase64(FS.readFile(path)));
                kept.set(name, mark);
            } catch (e) {
                say('The browser would not keep ' + name + ': ' + e.message);
            }
        }
        for (const name of [...kept.keys()]) {
            if (present.has(name)) continue;
            localStorage.removeItem(STORE + name);
            kept.delete(name);
        }
    }

    function savesOnDisk() {
        const FS = Module.FS, out = [];
        for (const name of FS.readdir(SAVE_DIR)) {
            if (!SAVE_NAME.test(name)) continue;
            const st = FS.stat(SAVE_DIR + '/' + name);
            if (FS.isFile(st.mode)) out.push({ name, time: st.mtime.getTime() });
        }
        return out.sort((a, b) => b.time - a.time);
    }

    function exportSave() {
        const newest = savesOnDisk()[0];
        if (!newest) return say('There is no save to export yet: save in the game first.');
        const bytes = Module.FS.readFile(SAVE_DIR + '/' + newest.name);
        const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        const a = document.createElement('a');
        a.href = url;
        a.download = newest.name;
        a.click();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
        say('Exported ' + newest.name + ', the latest save.');
    }

    // What is wrong with a file offered as a save, or null. The game checks the rest when it
    // continues from it.
    function saveProblem(name, bytes) {
        const m = /^quillmoor\.dat([0-3])/.exec(name);
        if (!m) return 'not a save file of the game: its name must be quillmoor.dat and the hero\'s digit, 0 to 3';
        if (bytes.length > MAX_SAVE_BYTES) return 'is ' + bytes.length + ' bytes, more than the ' + MAX_SAVE_BYTES + ' a save may have';
        if (bytes.length < 4) return 'is ' + bytes.length + ' bytes, too short for its version and levels unlocked';
        const value = (i) => ((bytes[i] << 8 | bytes[i + 1]) << 16) >> 16;
        if (value(0) !== SAVE_VERSION) return 'is of version ' + value(0) + ', not ' + SAVE_VERSION;
        if (value(2) < 1 || value(2) > 5) return 'offers ' + value(2) + ' levels unlocked, not 1 to 5';
        return null;
    }

    async function importSave(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const problem = saveProblem(file.name, bytes);
        if (problem) return say(file.name + ': ' + problem);
        const name = 'quillmoor.dat' + /^quillmoor\.dat([0-3])/.exec(file.name)[1];
        const FS = Module.FS, path = SAVE_DIR + '/' + name, temporary = path + TEMPORARY + 'import';
        FS.writeFile(temporary, bytes);
        FS.rename(temporary, path); // whole, as the game replaces its saves
        keepSaves();
        say('Imported ' + name + ': "Continue" offers it for its hero.');
    }

    // ---- the loop ---------------------------------------------------------------------------
    // A turn of the game's loop runs on an animation frame, and a frame is asked for only when the
    // game's timer is due or input came: asking for every frame would keep the browser drawing
    // frames for nothing. The timer's deadlines keep their own rhythm, so a tick that lands a frame
    // late makes no drift.
    let ready = false, framePending = false, wake = 0;
    function turnSoon() {
        if (framePending || !ready) return;
        framePending = true;
        requestAnimationFrame(turn);
    }
    function turn() {
        framePending = false;
        clearTimeout(wake);
        const wait = Module._qm_turn();
        if (wait === 0) turnSoon();
        else if (wait > 0) wake = setTimeout(turnSoon, wait);
    }

    // ---- input ------------------------------------------------------------------------------
    let stylusPointer = null;

    function key(e, down) {
        if (e.ctrlKey || e.metaKey) return; // the browser's own shortcuts
        if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
            if (down && !e.repeat) toggleFullscreen();
            e.preventDefault();
            return;
        }
        if (e.altKey || !ready || e.target instanceof HTMLInputElement) return;
        if (e.code === 'Tab' && e.shiftKey) return; // Shift+Tab still moves the focus through the page
        if (Module.ccall('qm_key', 'number', ['string', 'string', 'number', 'number'],
                         [e.code, e.key, down ? 1 : 0, e.repeat ? 1 : 0])) {
            e.preventDefault();
            turnSoon();
        }
    }

    function stylus(phase, e) {
        const r = canvas.getBoundingClientRect();
        Module._qm_stylus(phase, e.clientX - r.left, e.clientY - r.top, r.width, r.height);
        turnSoon();
    }

    function letGo() {
        stylusPointer = null;
        if (!ready) return;
        Module._qm_let_go();
        turnSoon();
    }

    window.addEventListener('keydown', (e) => key(e, true));
    window.addEventListener('keyup', (e) => key(e, false));
    window.addEventListener('blur', letGo);
    document.addEventListener('visibilitychange', () => { if (document.hidden) letGo(); });
    canvas.addEventListener('pointerdown', (e) => {
        if (!ready || e.button !== 0 || stylusPointer !== null) return;
        stylusPointer = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        canvas.focus();
        stylus(0, e);
        e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => { if (e.pointerId === stylusPointer) stylus(1, e); });
    for (const type of ['pointerup', 'pointercancel'])
        canvas.addEventListener(type, (e) => {
            if (e.pointerId !== stylusPointer) return;
            stylus(2, e);
            stylusPointer = null;
        });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // The buttons give the focus back, so that Enter and Space go to the game.
    const button = (id, action) => document.getElementById(id).addEventListener('click', (e) => {
        action();
        e.currentTarget.blur();
    });
    button('fullscreen', toggleFullscreen);
    button('mute', () => setMuted(!muted));
    button('export', exportSave);
    const picker = document.getElementById('import-file');
    button('import', () => picker.click());
    picker.addEventListener('change', () => {
        const file = picker.files[0];
        picker.value = '';
        if (file) importSave(file).catch((e) => say(file.name + ': cannot be read: ' + e.message));
    });
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    setMuted(muted);
    fit();

    if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
        navigator.serviceWorker.register('sw.js').catch(() => {}); // offline play is a bonus

    return {
        say, restoreSaves, keepSaves, saveProblem,
        soundsStarted: () => soundsStarted,
        clockHeld: () => params.get('clock') === 'held',
        start: () => {
            ready = true;
            turnSoon();
        },
        openCanvas() {
            // Kept in memory rather than on the GPU: the game sends rows of pixels, which a GPU
            // canvas would have to upload on every frame.
            ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
            return ctx !== null;
        },
        putRows(image, firstRow, endRow) {
            ctx.putImageData(image, 0, 0, 0, firstRow, SCREEN_W, endRow - firstRow);
        },
        addSound(number, bytes) {
            if (!ensureAudio()) return;
            audio.decodeAudioData(bytes.buffer).then((b) => sounds.set(number, b),
                                                     () => say('Sound ' + number + ' cannot be played here.'));
        },
        // A sound stops the one playing, as on the desktop.
        playSound(number) {
            const b = sounds.get(number);
            if (muted || !b) return false;
            if (playing) playing.stop();
            const source = audio.createBufferSource();
            source.buffer = b;
            source.connect(gain);
            source.onended = () => {
                if (playing !== source) return;
                playing = null;
                audio.suspend();
            };
            audio.resume();
            source.start();
            playing = source;
            ++soundsStarted;
            return true;
        },
    };
})();

var Module = {
    page,
    preRun: [() => {
        page.restoreSaves(Module.FS);
        Module.addRunDependency('quillmoor.pack');
        fetch('quillmoor.pack')
            .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
            .then((b) => {
                Module.FS.writeFile('/quillmoor.pack', new Uint8Array(b));
                Module.removeRunDependency('quillmoor.pack');
            })
            .catch((e) => page.say('quillmoor.pack cannot be loaded: ' + e.message));
    }],
    postRun: [() => page.start()],
    print: (text) => console.log(text),
    // The game's own complaints (a save it cannot use, a save that failed) are the player's news.
    printErr: (text) => {
        console.error(text);
        if (text.startsWith('quillmoor: ')) page.say(text.slice(11));
    },
    onAbort: (what) => page.say('The game stopped: ' + what),
};

// For tests and the curious: the game's state as the headless state command writes it, the held
// clock's steps (?clock=held), and the frame's costs in the browser.
window.quillmoor = {
    state: () => JSON.parse(Module.UTF8ToString(Module._qm_state())),
    step: (ticks) => Module._qm_step(ticks),
    ticks: () => Module._qm_ticks(),
    soundsStarted: () => Module.page.soundsStarted(),
    measure: (n) => JSON.parse(Module.UTF8ToString(Module._qm_measure(n))),
};
