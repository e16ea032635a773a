// The gamepad: a pad of the standard mapping steers with its d-pad or left stick, presses Space
// with A or Start and Esc with Back; read once a frame while a pad is plugged in, not at all
// otherwise.
'use strict';
(function () {
  const page = window.qzPage;
  const STICK = 0.5; // how far the stick must lean to steer
  // Standard mapping's buttons and the keys they press.
  const BUTTONS = [
    [12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight'],
    [0, 'Space'], [9, 'Space'], [8, 'Escape'],
  ];

  const plugged = new Set(); // the indices of the pads plugged in
  const held = new Map(); // pad index -> Set of the keys it holds
  let looking = false; // a frame's look is asked for

  function source(index) {
    return 'pad' + index;
  }

  function wanted(pad) {
    const codes = new Set();
    for (const [button, code] of BUTTONS) {
      if (pad.buttons[button] && pad.buttons[button].pressed) codes.add(code);
    }
    const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    if (x < -STICK) codes.add('ArrowLeft');
    if (x > STICK) codes.add('ArrowRight');
    if (y < -STICK) codes.add('ArrowUp');
    if (y > STICK) codes.add('ArrowDown');
    return codes;
  }

  // Presses and lets go so that the pad holds just `codes`.
  function holdOnly(index, codes) {
    const had = held.get(index) || new Set();
    for (const code of had) if (!codes.has(code)) page.press(source(index), code, false);
    for (const code of codes) if (!had.has(code)) page.press(source(index), code, true);
    held.set(index, codes);
  }

  function look() {
    looking = false;
    if (plugged.size === 0) return;
    const pads = navigator.getGamepads();
    for (const index of plugged) {
      const pad = pads[index];
      holdOnly(index, pad && pad.connected ? wanted(pad) : new Set());
    }
    looking = true;
    requestAnimationFrame(look);
  }

  function plug(index) {
    plugged.add(index);
    if (!looking) {
      looking = true;
      requestAnimationFrame(look);
    }
  }

  window.addEventListener('gamepadconnected', (e) => plug(e.gamepad.index));
  window.addEventListener('gamepaddisconnected', (e) => {
    const index = e.gamepad.index;
    plugged.delete(index);
    holdOnly(index, new Set());
    held.delete(index);
  });
  // A pad the browser already knows of when the page opens.
  if (navigator.getGamepads) {
    for (const pad of navigator.getGamepads()) if (pad && pad.connected) plug(pad.index);
  }
})();
