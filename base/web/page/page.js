// The page around the game: fetches it once with a progress bar, starts a run on the player's
// first gesture (browsers allow sound only after one), passes keys in (the keyboard's, and those
// of the touch controls and the gamepad), and offers another run when one ends, in a fresh
// instance of the same fetched code and data. Once loaded, a service worker keeps its files for
// the next visit, which then plays with no network.
'use strict';
(function () {
  // The code and data are sent packed (gzip), so a host that does not compress sends little.
  const LOADER = 'quibberzap.js.gz'; // the script that defines Quibberzap, which starts a run
  const WASM = 'quibberzap.wasm.gz';
  const DATA = 'quibberzap.data.gz';
  const GZIP = [0x1f, 0x8b]; // the first bytes of a gzip stream
  // From release.js: the cache this release's files are kept in, and the packed files' sizes
  // as sent and unpacked, for a bar that tells the truth whatever the host does to them.
  const RELEASE = self.QZRELEASE;
  const PACKED = self.QZPACKED || {};
  const WORKER = 'sw.js';
  const STILL = 'still.png';
  const SCROLLKEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space'];
  const AGAINKEYS = ['Space', 'Enter', 'NumpadEnter']; // after a run, these play again
  // Captions are off at the start of the first run, unless the page's address asks for them;
  // later runs start as the last one left them.
  const CAPTIONSATSTART = new URLSearchParams(location.search).get('cc') === '1';
  const CAPTIONSOFF = 0, CAPTIONSON = 1, CAPTIONSTOGGLE = 2, CAPTIONSASK = 3; // for WebCaptions
  const CAPTIONSLOOKMS = 250; // how often the CC button looks whether C turned them

  const canvas = document.getElementById('screen');
  const cover = document.getElementById('cover');
  const bar = document.getElementById('bar');
  const failure = document.getElementById('failure');
  const cc = document.getElementById('cc');

  let compiled = null; // the game's code, compiled once
  let data = null; // its pictures and sounds, fetched once
  let game = null; // the running instance, once it has started
  let wanted = false; // the player asked to play before loading was done
  let captionsnext = CAPTIONSATSTART; // captions for the next run's start: as CC shows them
  // Who holds each key down: the keyboard, a finger, a gamepad ('keys', 'touch', 'pad0', ...).
  // The game hears a key go down with its first holder and up with its last.
  const holders = new Map(); // KeyboardEvent.code -> Set of sources

  // Emscripten's OpenAL opens a Web Audio context for every run and never closes it, and a
  // browser lets a page keep only a few: the page notes those a run opens and closes them when
  // the run ends.
  const audio = []; // the Web Audio contexts of the running or the last run
  window.qzAudio = audio; // for the tests
  const WebAudio = window.AudioContext || window.webkitAudioContext;
  if (WebAudio) {
    window.AudioContext = class extends WebAudio {
      constructor(options) {
        super(options);
        audio.push(this);
      }
    };
  }

  function closeAudio() {
    for (const ac of audio) if (ac.state !== 'closed') ac.close();
  }

  function setState(state) {
    document.body.dataset.state = state;
  }

  function fail(text) {
    closeAudio();
    failure.textContent = 'QUIBBERZAP cannot start: ' + text;
    setState('failed');
  }

  // What `url` weighs on the bar, its bytes as sent, and how many bytes reading it gives: as
  // many if they come packed, its unpacked size if the host sent it encoded and the browser
  // decoded it. (Content-Length names the encoded size then, never what is read.)
  function weight(url, first, response) {
    const sizes = PACKED[url];
    if (!sizes) {
      const length = Number(response.headers.get('Content-Length') || 0);
      return { sent: length, read: length };
    }
    const packed = first && first[0] === GZIP[0] && first[1] === GZIP[1];
    return { sent: sizes[0], read: packed ? sizes[0] : sizes[1] };
  }

  // Fetches every file whole, moving the bar by each file's share read, weighed as sent: full
  // once the last byte is in, and not before.
  async function fetchAll(urls) {
    const responses = await Promise.all(urls.map((url) => fetch(url)));
    for (const r of responses) if (!r.ok) throw new Error(r.url + ': ' + r.status + ' ' + r.statusText);
    const readers = responses.map((r) => r.body.getReader());
    const firsts = await Promise.all(readers.map((reader) => reader.read()));
    const weights = urls.map((url, i) => weight(url, firsts[i].value, responses[i]));
    const total = weights.reduce((n, w) => n + w.sent, 0);
    const got = urls.map(() => 0);
    const show = () => {
      const done = weights.reduce((n, w, i) => n + (w.read ? w.sent * Math.min(1, got[i] / w.read) : 0), 0);
      if (total) bar.style.width = (100 * done) / total + '%';
    };
    return Promise.all(readers.map(async (reader, i) => {
      const parts = [];
      for (let part = firsts[i]; !part.done; part = await reader.read()) {
        parts.push(part.value);
        got[i] += part.value.length;
        show();
      }
      return new Blob(parts);
    }));
  }

  // The bytes a file holds: unpacked here if it came packed, as they are if the browser already
  // decoded them.
  async function unpack(blob) {
    const first = new Uint8Array(await blob.slice(0, 2).arrayBuffer());
    if (first[0] !== GZIP[0] || first[1] !== GZIP[1]) return blob.arrayBuffer();
    return new Response(blob.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  // On the first visit, the files this page fetched go straight into the release's cache, so
  // that the service worker need not fetch them again; then the worker is registered. Its
  // registration, or null where there is none.
  async function keep(urls, blobs) {
    if (!('serviceWorker' in navigator) || !RELEASE) return null;
    if (!navigator.serviceWorker.controller && self.caches) {
      const cache = await caches.open(RELEASE);
      await Promise.all(urls.map((url, i) => cache.put(new URL(url, location.href).href,
                                                       new Response(blobs[i]))));
    }
    return navigator.serviceWorker.register(WORKER);
  }

  // A new release's worker waits until a page has all it needs, then takes over (sw.js): this
  // page has, and looks for one.
  function update(registration) {
    if (!registration) return;
    const takeOver = (worker) => {
      const tell = () => { if (worker.state === 'installed') worker.postMessage('take over'); };
      tell();
      worker.addEventListener('statechange', tell);
    };
    if (registration.installing || registration.waiting)
      takeOver(registration.installing || registration.waiting);
    registration.addEventListener('updatefound', () => takeOver(registration.installing));
    registration.update().catch(() => {}); // offline, the kept release goes on
  }

  // Runs the game's loader as the script it is, which defines Quibberzap.
  function run(bytes) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      script.onload = () => { URL.revokeObjectURL(script.src); resolve(); };
      script.onerror = () => reject(new Error(LOADER + ': it does not run'));
      document.head.appendChild(script);
    });
  }

  async function load() {
    const still = new Image();
    still.onload = () => { if (!game) canvas.getContext('2d').drawImage(still, 0, 0); };
    still.src = STILL;
    const files = [LOADER, WASM, DATA];
    let registration = null;
    try {
      const blobs = await fetchAll(files);
      // Kept while the code compiles: the cache's work is done before a run can start.
      const kept = keep(files, blobs).catch((e) => {
        console.warn('QUIBBERZAP will not play offline:', e);
        return null;
      });
      const [loader, code, bytes] = await Promise.all(blobs.map(unpack));
      await run(loader);
      compiled = await WebAssembly.compile(code);
      data = bytes;
      registration = await kept;
    } catch (e) {
      fail(String(e.message || e));
      return;
    }
    setState('ready');
    if (wanted) start();
    update(registration);
  }

  function start() {
    const state = document.body.dataset.state;
    if (state === 'loading') { wanted = true; return; }
    if (state !== 'ready' && state !== 'over') return;
    setState('running');
    game = null;
    audio.length = 0;
    holders.clear();
    Quibberzap({
      canvas: canvas,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
        return {};
      },
      getPreloadedPackage() { return data; },
      // Before the game's first tick, so a caption shows from the first clip on.
      onRuntimeInitialized() {
        showCaptions(this._WebCaptions(captionsnext ? CAPTIONSON : CAPTIONSOFF));
      },
      qzFailure: fail,
      onExit(code) {
        closeAudio();
        if (code === 0) setState('over');
        else if (document.body.dataset.state !== 'failed') fail('it stopped with code ' + code);
      },
      onAbort(what) { fail(String(what)); },
    }).then((instance) => {
      game = instance;
      window.qzGame = instance; // for the tests and the browser's console
    });
  }

  function showCaptions(on) {
    captionsnext = !!on;
    cc.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // The game may be asked between its rests, like the keys; the C key turns them in the game
  // itself, so the button looks now and then. Before a run has started, or after it ended, CC
  // turns them for the start of the next.
  function captions(ask) {
    if (game && document.body.dataset.state === 'running') showCaptions(game._WebCaptions(ask));
    else if (ask === CAPTIONSTOGGLE) showCaptions(!captionsnext);
  }

  // The whole page goes full screen, not the canvas alone, so that its buttons stay at hand
  // there; the canvas grows with the window, as ever.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  }

  function key(e, down) {
    if (SCROLLKEYS.includes(e.code)) e.preventDefault();
    if (down && e.code === 'KeyF' && !e.repeat) { toggleFullscreen(); return; }
    if (down && e.repeat) return;
    if (press('keys', e.code, down)) e.preventDefault();
  }

  // A key of `source` went down or up; true when the game took it. Before a run any key starts
  // one, after a run Space and Enter start the next.
  function press(source, code, down) {
    const state = document.body.dataset.state;
    if (state !== 'running') {
      if (!down) return false;
      if (state === 'ready' || state === 'loading' || (state === 'over' && AGAINKEYS.includes(code))) {
        start();
      }
      return false;
    }
    let held = holders.get(code);
    if (!held) holders.set(code, held = new Set());
    if (down === held.has(source)) return false;
    if (down) held.add(source); else held.delete(source);
    if (held.size !== (down ? 1 : 0) || !game) return false;
    return passKey(code, down);
  }

  // Lets go of every key `source` holds: its finger, pad or window went away.
  function releaseAll(source) {
    for (const [code, held] of holders) if (held.has(source)) press(source, code, false);
  }

  // The game sleeps between its frames; ccall would wait for it to wake, so the name is passed
  // by hand.
  function passKey(code, down) {
    const size = game.lengthBytesUTF8(code) + 1;
    const name = game._malloc(size);
    game.stringToUTF8(code, name, size);
    const used = game._WebKey(name, down ? 1 : 0);
    game._free(name);
    return used;
  }

  document.addEventListener('keydown', (e) => key(e, true));
  document.addEventListener('keyup', (e) => key(e, false));
  // A browser tells of no key let go while it looks elsewhere.
  window.addEventListener('blur', () => releaseAll('keys'));
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll('keys'); });
  cover.addEventListener('click', () => {
    const state = document.body.dataset.state;
    if (state === 'ready' || state === 'loading' || state === 'over') start();
  });
  document.getElementById('again').addEventListener('click', (e) => { e.stopPropagation(); start(); });
  cc.addEventListener('click', (e) => { e.currentTarget.blur(); captions(CAPTIONSTOGGLE); });
  setInterval(() => captions(CAPTIONSASK), CAPTIONSLOOKMS);
  showCaptions(captionsnext);
  document.getElementById('fullscreen').addEventListener('click', (e) => { e.currentTarget.blur(); toggleFullscreen(); });
  // For the touch controls and the gamepad.
  window.qzPage = { press: press, releaseAll: releaseAll, start: start, toggleFullscreen: toggleFullscreen };
  load();
})();
