// The touch controls: each finger holds the key of the control under it (data-key), taking it
// along as it slides, and lets go when it lifts or the page looks away; a tap starts a run,
// plays again, or presses the page's buttons. Nothing under a finger scrolls or zooms.
'use strict';
(function () {
  const page = window.qzPage;
  const body = document.body;
  const prompt = document.getElementById('prompt');
  const TOUCHPROMPT = 'Tap to play';

  // The fingers on the screen, by touch identifier: the key each holds (or null) and the element
  // it first touched, for a tap.
  const fingers = new Map();

  function source(id) {
    return 'touch' + id;
  }

  function showControls() {
    if (body.dataset.touch === '1') return;
    body.dataset.touch = '1';
    prompt.textContent = TOUCHPROMPT;
    window.qzLayout.place();
  }

  function under(t) {
    return document.elementFromPoint(t.clientX, t.clientY);
  }

  // The touch control at `el`, or null.
  function keyOf(el) {
    return (el && el.closest('[data-key]')) || null;
  }

  function running() {
    return body.dataset.state === 'running';
  }

  // The finger now holds the key of `control` (or none), letting go of the one it held.
  function hold(id, finger, control) {
    const code = running() && control ? control.dataset.key : null;
    if (finger.key === code) return;
    if (finger.key) {
      page.press(source(id), finger.key, false);
      finger.control.classList.remove('held');
    }
    finger.key = code;
    finger.control = code ? control : null;
    if (code) {
      page.press(source(id), code, true);
      control.classList.add('held');
    }
  }

  function letGo(id) {
    const finger = fingers.get(id);
    if (!finger) return;
    hold(id, finger, null);
    fingers.delete(id);
  }

  // A finger lifted where it first touched: the page's buttons take it as a click; anywhere else
  // it starts a run, or plays again after one. (The browser's own click is cancelled with the
  // touch, so this is the only one.)
  function tap(finger, el) {
    const button = el && el.closest('button');
    const first = finger.first && finger.first.closest('button');
    const state = body.dataset.state;
    if (button && button === first && !button.dataset.key) {
      button.click();
    } else if (state === 'ready' || state === 'loading' || state === 'over') {
      if (!first || first.dataset.key) page.start();
    }
  }

  document.addEventListener('touchstart', (e) => {
    e.preventDefault();
    showControls();
    for (const t of e.changedTouches) {
      const el = under(t);
      const finger = { key: null, control: null, first: el };
      fingers.set(t.identifier, finger);
      hold(t.identifier, finger, keyOf(el));
    }
  }, { passive: false });

  document.addEventListener('touchmove', (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const finger = fingers.get(t.identifier);
      if (finger) hold(t.identifier, finger, keyOf(under(t)));
    }
  }, { passive: false });

  document.addEventListener('touchend', (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const finger = fingers.get(t.identifier);
      letGo(t.identifier);
      if (finger) tap(finger, under(t));
    }
  }, { passive: false });

  document.addEventListener('touchcancel', (e) => {
    for (const t of e.changedTouches) letGo(t.identifier);
  });

  function letGoAll() {
    for (const id of [...fingers.keys()]) letGo(id);
  }
  window.addEventListener('blur', letGoAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) letGoAll(); });

  // No long-press menu, no pinch (Safari's gesture events) on a touch screen.
  document.addEventListener('contextmenu', (e) => { if (body.dataset.touch === '1') e.preventDefault(); });
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // Full screen on a phone turns it sideways, where the browser lets the page.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement || body.dataset.touch !== '1') return;
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
  });

  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) showControls();
})();
