// The page around the game: fetches it once with a progress bar, starts a run on the player's
// first gesture (browsers allow sound only after one), passes keys in (the keyboard's, and those
// of the touch controls and the gamepad), and offers another run when one ends, in a fresh
// instance of the same fetched code and data.
'use strict';
(function () {
  const WASM = 'quibberzap.wasm';
  const DATA = 'quibberzap.data';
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

  // Fetches every file whole, moving the bar by the bytes that arrived.
  async function fetchAll(urls) {
    const responses = await Promise.all(urls.map((url) => fetch(url)));
    for (const r of responses) if (!r.ok) throw new Error(r.url + ': ' + r.status + ' ' + r.statusText);
    const total = responses.reduce((n, r) => n + Number(r.headers.get('Content-Length') || 0), 0);
    let got = 0;
    return Promise.all(responses.map(async (r) => {
      const reader = r.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        got += value.length;
        if (total) bar.style.width = Math.min(100, (100 * got) / total) + '%';
      }
      return new Blob(parts).arrayBuffer();
    }));
  }

  async function load() {
    const still = new Image();
    still.onload = () => { if (!game) canvas.getContext('2d').drawImage(still, 0, 0); };
    still.src = STILL;
    try {
      const [code, bytes] = await fetchAll([WASM, DATA]);
      compiled = await WebAssembly.compile(code);
      data = bytes;
    } catch (e) {
      fail(String(e.message || e));
      return;
    }
    setState('ready');
    if (wanted) start();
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
