// The page around the game: the canvas at the largest whole-number scale that fits, the keys and
// the pointer passed to the game, sounds through Web Audio, the saves kept in the browser's
// storage (and exported and imported as files), one tab at a time playing them, the game's end
// with a way to play again, fullscreen and mute, and the service worker that keeps the page
// playable offline. The game itself asks for what it needs through Module.page.
'use strict';

const SCREEN_W = 240, SCREEN_H = 320;
const SAVE_DIR = '/saves';
const STORE = 'quillmoor/saves/';        // one storage entry a save file: its generation, ':', its bytes in base64
const BACKUP = 'quillmoor/backup/';      // the save an import replaced: the time of the import, ':', its bytes
const LOCK = 'quillmoor/play';           // held by the one tab that plays the saves
const GAME_HERE = 'the game in this tab'; // the game starts once this tab holds the lock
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
    const restoreButton = document.getElementById('restore');
    const notice = document.getElementById('notice');
    const noticeText = document.getElementById('notice-text');
    const noticeButton = document.getElementById('notice-button');
    const params = new URLSearchParams(location.search);
    let ctx = null;
    let audio = null, gain = null, playing = null;
    const sounds = new Map(); // WAVE number -> AudioBuffer, once decoded
    let muted = localStorage.getItem(MUTED) === '1';
    let soundsStarted = 0;
    let savesStamp = -1;
    const kept = new Map(); // save name -> the mtime and size last kept
    // Save name -> the generation of its stored entry when this tab last read or wrote it; a name
    // that is not here had no entry then. Another generation in the storage now means another tab
    // saved since, and this tab must not write over that.
    const generations = new Map();
    let owner = false; // this tab holds the lock: its game plays the saves, and only it writes them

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

    const entryOf = (name) => {
        const value = localStorage.getItem(STORE + name);
        if (value === null) return null;
        const m = /^(\d+):/.exec(value); // an entry of an older page is base64 alone: generation 0
        return m ? { generation: Number(m[1]), text: value.slice(m[0].length) } : { generation: 0, text: value };
    };
    const noteKept = (name) => {
        const st = Module.FS.stat(SAVE_DIR + '/' + name);
        kept.set(name, st.mtime.getTime() + ':' + st.size);
    };
    const noteFolder = () => { savesStamp = Module.FS.stat(SAVE_DIR).mtime.getTime(); };

    // The saves folder as the browser keeps it, replacing what the folder held (a tab that takes
    // the game over reads the saves afresh).
    function restoreSaves() {
        const FS = Module.FS;
        if (!FS.analyzePath(SAVE_DIR).exists) FS.mkdir(SAVE_DIR);
        for (const name of FS.readdir(SAVE_DIR))
            if (name !== '.' && name !== '..') FS.unlink(SAVE_DIR + '/' + name);
        kept.clear();
        generations.clear();
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (!key.startsWith(STORE)) continue;
            const name = key.slice(STORE.length);
            try {
                if (!SAVE_NAME.test(name)) throw new Error('not a save file of the game');
                const entry = entryOf(name);
                generations.set(name, entry.generation);
                FS.writeFile(SAVE_DIR + '/' + name, fromBase64(entry.text));
                noteKept(name);
            } catch (e) {
                say('The browser\'s copy of ' + name + ' cannot be read: ' + e.message);
            }
        }
        noteFolder();
    }

    // Stores a save whole, unless another tab stored that save after this one read it: that save
    // is newer than anything this tab knows, and stays. Null when stored, else why not.
    function store(name, bytes) {
        const entry = entryOf(name);
        const now = entry ? entry.generation : -1;
        if (now !== (generations.has(name) ? generations.get(name) : -1))
            return 'another tab saved it after this tab read it';
        try {
            localStorage.setItem(STORE + name, (Math.max(now, 0) + 1) + ':' + toBase64(bytes));
        } catch (e) {
            return 'the browser would not keep it: ' + e.message;
        }
        generations.set(name, Math.max(now, 0) + 1);
        return null;
    }

    // The game replaces a save by renaming a finished temporary file over it, so the folder's
    // time changes with every save: only then are its files looked at. Each file goes to the
    // storage in one piece (one entry written whole or not at all), as the game wrote it. A save
    // the game wrote ends the backup of the save an import replaced.
    function keepSaves() {
        if (!owner) return;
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
            kept.set(name, mark);
            const why = store(name, FS.readFile(path));
            if (why) {
                say(name + ' is not stored: ' + why + '; "Export save" keeps this tab\'s as a file.');
                continue;
            }
            localStorage.removeItem(BACKUP + name);
        }
        for (const name of [...kept.keys()]) {
            if (present.has(name)) continue;
            kept.delete(name);
            const entry = entryOf(name);
            if (entry && entry.generation === generations.get(name)) localStorage.removeItem(STORE + name);
        }
        showRestore();
    }

    // A save put into the folder whole, as the game replaces its saves, and noted as kept: it is
    // in the storage already.
    function putSave(name, bytes) {
        const FS = Module.FS, path = SAVE_DIR + '/' + name, temporary = path + TEMPORARY + 'page';
        FS.writeFile(temporary, bytes);
        FS.rename(temporary, path);
        noteKept(name);
        noteFolder();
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

    // The saves can be touched only by the tab that plays them.
    const elsewhere = () => !owner && (say('The game is open in another tab: choose "Play here" first.'), true);

    function exportSave() {
        if (elsewhere()) return;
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

    // What is wrong with a file offered as a save that shows before the game looks at it, or null.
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

    // The game's own judgement of bytes as a save of a hero class: what "Continue" would make of
    // them on the level they name. Null while no game runs.
    function judge(heroClass, bytes) {
        const at = Module._malloc(Math.max(bytes.length, 1));
        if (!at) throw new Error('no memory to look at it');
        try {
            Module.HEAPU8.set(bytes, at);
            return JSON.parse(Module.UTF8ToString(Module._qm_check_save(heroClass, at, bytes.length)));
        } finally {
            Module._free(at);
        }
    }

    // An import replaces a save only when the game would continue from it, and keeps the save it
    // replaced to restore. Of several imports in a row, the backup is the save from before the
    // first: the imported ones are files the player has, the one the game wrote may be nowhere else.
    async function importSave(file) {
        if (elsewhere()) return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        const problem = saveProblem(file.name, bytes);
        if (problem) return say(file.name + ': ' + problem);
        const heroClass = Number(/^quillmoor\.dat([0-3])/.exec(file.name)[1]);
        const name = 'quillmoor.dat' + heroClass, refused = file.name + ' is not imported: ';
        const verdict = judge(heroClass, bytes);
        if (!verdict) return say(refused + 'the game has ended; choose "Play again" first.');
        if (verdict.use !== 'usable') {
            if (verdict.detail) console.error(file.name + ': ' + verdict.detail);
            return say(file.name + ' is not imported. ' + (verdict.reason || 'It is empty.'));
        }
        const path = SAVE_DIR + '/' + name;
        const backup = localStorage.getItem(BACKUP + name) === null && Module.FS.analyzePath(path).exists;
        if (backup) {
            try {
                localStorage.setItem(BACKUP + name, Date.now() + ':' + toBase64(Module.FS.readFile(path)));
            } catch (e) {
                return say(refused + 'the browser would not keep the save it replaces: ' + e.message);
            }
        }
        const why = store(name, bytes);
        if (why) {
            if (backup) localStorage.removeItem(BACKUP + name);
            return say(refused + why);
        }
        putSave(name, bytes);
        showRestore();
        say('Imported ' + name + ': "Continue" offers it for its hero' +
            (localStorage.getItem(BACKUP + name) !== null ? '; "Restore previous save" puts back the one it replaced.' : '.'));
    }

    // The backups of saves that imports replaced, the latest first.
    function backups() {
        const out = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (!key.startsWith(BACKUP) || !SAVE_NAME.test(key.slice(BACKUP.length))) continue;
            const value = localStorage.getItem(key), colon = value.indexOf(':');
            out.push({ name: key.slice(BACKUP.length), time: Number(value.slice(0, colon)), text: value.slice(colon + 1) });
        }
        return out.sort((a, b) => b.time - a.time);
    }

    function showRestore() {
        const latest = owner ? backups()[0] : undefined;
        restoreButton.hidden = !latest;
        restoreButton.title = latest ? 'Puts back the ' + latest.name + ' that the last import replaced' : '';
    }

    function restorePrevious() {
        if (elsewhere()) return;
        const latest = backups()[0];
        if (!latest) return showRestore();
        let bytes;
        try {
            bytes = fromBase64(latest.text);
        } catch (e) {
            return say('The previous ' + latest.name + ' cannot be read: ' + e.message);
        }
        const why = store(latest.name, bytes);
        if (why) return say('The previous ' + latest.name + ' is not restored: ' + why + '.');
        putSave(latest.name, bytes);
        localStorage.removeItem(BACKUP + latest.name);
        showRestore();
        say('Restored the previous ' + latest.name + ': "Continue" offers it for its hero.');
    }

    // ---- one tab at a time ----------------------------------------------------------------------
    // The tab that plays holds a Web Lock for as long as it plays. Another tab waits for it, says
    // so, and may take the game over: the lock is taken from the first tab, which stops its game
    // without writing anything more and says so. Without Web Locks every tab plays, and the
    // generations of the stored saves keep one from writing over a later save of another.
    const channel = 'BroadcastChannel' in window ? new BroadcastChannel('quillmoor') : null;
    let waiting = null; // the queued request for the lock, while this tab waits for it

    // The game's screen dimmed, a line over it and a button. Enter and Space press the button only
    // when focus says so: a key meant for the game must not take it from another tab.
    function showNotice(text, label, action, focus = false) {
        noticeText.textContent = text;
        noticeButton.textContent = label;
        noticeButton.onclick = () => { hideNotice(); action(); };
        notice.hidden = false;
        canvas.classList.add('stopped');
        if (focus) noticeButton.focus();
    }
    function hideNotice() {
        notice.hidden = true;
        canvas.classList.remove('stopped');
    }

    // Asks for the lock; steal takes it from the tab that holds it. Resolves once this tab has it.
    function claim(steal) {
        if (!navigator.locks) return Promise.resolve();
        if (waiting) waiting.abort();
        const abort = steal ? null : (waiting = new AbortController());
        let held = false;
        return new Promise((granted) => {
            navigator.locks.request(LOCK, steal ? { steal: true } : { signal: abort.signal }, () => {
                held = true;
                if (abort === waiting) waiting = null;
                granted();
                return new Promise(() => {}); // held while the page lives
            }).catch(() => {
                if (held) takenOver(); // stolen; a wait given up when this tab stole it is nothing
            });
        });
    }

    // The first claim, when the page opens: the game starts once it has the lock (at once, when no
    // other tab plays; the moment a tab that was just closed or reloaded lets go of it).
    let gameWaits = false; // the run dependency that keeps the game from starting before the lock is had
    function claimFirst() {
        Module.addRunDependency(GAME_HERE);
        gameWaits = true;
        const later = setTimeout(() => showNotice('The game is open in another tab.', 'Play here', playHere), 500);
        claim(false).then(() => {
            clearTimeout(later);
            hideNotice();
            begin();
        });
    }

    function playHere() {
        claim(true).then(() => {
            if (channel) channel.postMessage('taken');
            begin();
        });
    }

    // This tab has the lock: the saves are read afresh and its game starts, or starts again.
    function begin() {
        owner = true;
        restoreSaves();
        showRestore();
        if (gameWaits) {
            gameWaits = false;
            Module.removeRunDependency(GAME_HERE);
        } else if (Module.calledRun && Module._qm_restart() === 0) {
            start();
        }
    }

    function takenOver() {
        if (!owner) return;
        owner = false;
        ready = false;
        letGo();
        if (Module.calledRun) Module._qm_stop();
        showRestore();
        showNotice('Another tab has taken over the game.', 'Play here', playHere);
    }
    if (channel) channel.onmessage = (e) => { if (e.data === 'taken') takenOver(); };

    // "Quit Game": the game has ended and the page says so; it can start again without a reload.
    function gameEnded() {
        ready = false;
        showNotice('The game has ended.', 'Play again', () => {
            if (owner && Module._qm_restart() === 0) start();
        }, true);
    }

    // ---- the loop ---------------------------------------------------------------------------
    // A turn of the game's loop runs on an animation frame, and a frame is asked for only when the
    // game's timer is due or input came: asking for every frame would keep the browser drawing
    // frames for nothing. The timer's deadlines keep their own rhythm, so a tick that lands a frame
    // late makes no drift.
    let ready = false, framePending = false, wake = 0;
    function start() {
        if (!owner) return; // taken over while the module was still loading
        ready = true;
        turnSoon();
    }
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
    button('restore', restorePrevious);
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
        say, claimFirst, keepSaves, saveProblem, gameEnded, start,
        soundsStarted: () => soundsStarted,
        clockHeld: () => params.get('clock') === 'held',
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
        page.claimFirst(); // the saves are read once this tab has the game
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
