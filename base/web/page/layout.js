// Where the picture, the legend and the controls go in the window: the whole desktop as large as
// fits, or zoomed into the video picture; the touch controls beside it, below it, or over the
// desktop around the video picture, never over the video picture itself.
'use strict';
(function () {
  const SCREENW = 1024, SCREENH = 768; // the canvas, in its own pixels
  const VIDEO = { x: 110, y: 251, w: 480, h: 360 }; // the video picture on the canvas
  const ZOOMBELOW = 400; // CSS px: a video picture narrower than this may be zoomed into
  const KEYMIN = 48, KEYMAX = 72; // CSS px: a touch control's side
  const GAP = 8; // CSS px between the controls and from the window's edges
  const GOKEYS = 1.6; // the Go button's side, in steering keys

  const body = document.body;
  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const legend = document.getElementById('legend');
  const buttons = document.getElementById('controls');
  const zoombutton = document.getElementById('zoom');
  const pad = document.getElementById('touchpad');
  const go = document.getElementById('touchgo');

  let zoomed = false; // the player's choice, for the page's life

  function rect(x, y, w, h) {
    return { x: x, y: y, w: w, h: h };
  }

  function put(el, r) {
    el.style.left = r.x + 'px';
    el.style.top = r.y + 'px';
    if (r.w !== undefined) el.style.width = r.w + 'px';
    if (r.h !== undefined) el.style.height = r.h + 'px';
  }

  function keyside(room) {
    return Math.max(KEYMIN, Math.min(KEYMAX, Math.floor(room)));
  }

  // How the touch controls sit in a W x H window: 'side' in the bars left and right of the
  // picture, 'below' it, or 'over' the desktop part of it; with their key side and the room the
  // picture keeps.
  function touchPlan(W, H) {
    const pw = Math.min(W, (H * SCREENW) / SCREENH), ph = (pw * SCREENH) / SCREENW;
    const bars = (W - pw) / 2, below = H - ph;
    if (bars >= 3 * KEYMIN + 2 * GAP) {
      return { mode: 'side', key: keyside((bars - 2 * GAP) / 3), area: rect(0, 0, W, H) };
    }
    if (below >= 3 * KEYMIN + 3 * GAP + KEYMIN) {
      const key = keyside(Math.min((below - 3 * GAP - KEYMIN) / 3, (W / 2 - 2 * GAP) / 3));
      return { mode: 'below', key: key, area: rect(0, 0, W, H - (3 * key + 3 * GAP + KEYMIN)) };
    }
    return { mode: 'over', key: KEYMIN, area: rect(0, 0, W, H) };
  }

  // The canvas's place on screen: the whole desktop centred in `area`, or zoomed with the video
  // picture as large as `videoarea` allows, centred there, the desktop around it clipped to the
  // area.
  function pictureIn(area, videoarea) {
    if (!videoarea) {
      const s = Math.min(area.w / SCREENW, area.h / SCREENH);
      const w = SCREENW * s, h = SCREENH * s;
      const c = rect(area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h);
      return { frame: c, canvas: rect(0, 0, w, h), scale: s };
    }
    const z = Math.min(videoarea.w / VIDEO.w, videoarea.h / VIDEO.h);
    const vx = videoarea.x + (videoarea.w - VIDEO.w * z) / 2;
    const vy = videoarea.y + (videoarea.h - VIDEO.h * z) / 2;
    const c = rect(vx - VIDEO.x * z - area.x, vy - VIDEO.y * z - area.y, SCREENW * z, SCREENH * z);
    return { frame: area, canvas: c, scale: z };
  }

  // The pad on the left, Go and the page's buttons on the right, each centred in a strip of
  // `room` px at the window's sides.
  function placeAtSides(W, H, key, room) {
    put(pad, rect((room - 3 * key) / 2, (H - 3 * key) / 2, 3 * key, 3 * key));
    const g = Math.max(KEYMIN, Math.min(Math.round(GOKEYS * key), room - 2 * GAP));
    put(go, rect(W - room + (room - g) / 2, H - g - GAP, g, g));
    buttons.dataset.column = '1';
    put(buttons, rect(W - room + GAP, GAP, room - 2 * GAP, undefined));
  }

  // The page's buttons in a row at the top of the strip below the picture, the pad under them
  // on the left and Go on the right.
  function placeBelow(W, H, key, top) {
    buttons.dataset.column = '';
    put(buttons, rect(GAP, top + GAP, W - 2 * GAP, KEYMIN));
    const padtop = top + 2 * GAP + KEYMIN;
    put(pad, rect(2 * GAP, padtop, 3 * key, 3 * key));
    const g = Math.min(Math.round(GOKEYS * key), W / 2 - 2 * GAP);
    put(go, rect(W - g - 2 * GAP, padtop + (3 * key - g) / 2, g, g));
  }

  // Over the desktop on the canvas at `c` (scale s): the pad right of the video picture, level
  // with its middle; Go under it at its left edge; the page's buttons in the taskbar's corner.
  function placeOver(c, s, key) {
    const right = c.x + (VIDEO.x + VIDEO.w) * s, rightw = c.w - (VIDEO.x + VIDEO.w) * s;
    const mid = c.y + (VIDEO.y + VIDEO.h / 2) * s;
    put(pad, rect(right + (rightw - 3 * key) / 2, Math.max(c.y + GAP, mid - 1.5 * key), 3 * key, 3 * key));
    const under = c.y + (VIDEO.y + VIDEO.h) * s, underh = c.y + c.h - under;
    const g = Math.max(KEYMIN, Math.min(Math.round(GOKEYS * key), underh - 2 * GAP));
    put(go, rect(c.x + VIDEO.x * s, under + (underh - g) / 2, g, g));
    buttons.dataset.column = '';
    put(buttons, rect(right + GAP, c.y + c.h - KEYMIN - GAP, rightw - 2 * GAP, KEYMIN));
  }

  function place() {
    const W = window.innerWidth, H = window.innerHeight;
    const touch = body.dataset.touch === '1';
    const full = !!document.fullscreenElement;
    legend.style.display = touch || full ? 'none' : '';
    const plan = touch ? touchPlan(W, H)
      : { mode: 'desk', key: 0, area: rect(0, 0, W, H - (full ? 0 : legend.offsetHeight)) };
    const whole = pictureIn(plan.area, null);
    const zoomable = VIDEO.w * whole.scale < ZOOMBELOW;
    zoombutton.style.display = zoomable ? '' : 'none';
    zoombutton.setAttribute('aria-pressed', zoomed && zoomable ? 'true' : 'false');

    let picture = whole;
    // Zoomed beside the controls: the video picture keeps out of the strips they need.
    const sides = plan.mode === 'side' || plan.mode === 'over';
    const room = sides ? Math.max((W - whole.frame.w) / 2, 3 * plan.key + 2 * GAP) : 0;
    if (zoomed && zoomable) {
      picture = pictureIn(plan.area, touch && sides ? rect(room, 0, W - 2 * room, H) : plan.area);
    }
    put(frame, picture.frame);
    put(canvas, picture.canvas);
    body.dataset.zoom = picture === whole ? '' : '1';
    if (!touch) {
      buttons.dataset.column = '';
      for (const p of ['left', 'top', 'width', 'height']) buttons.style[p] = '';
      put(legend, rect(0, whole.frame.y + whole.frame.h, W, undefined));
      return;
    }
    pad.style.setProperty('--key', plan.key + 'px');
    if (plan.mode === 'below') placeBelow(W, H, plan.key, plan.area.h);
    else if (plan.mode === 'side' || picture !== whole) placeAtSides(W, H, plan.key, room);
    else placeOver(picture.frame, picture.scale, plan.key);
  }

  zoombutton.addEventListener('click', (e) => {
    e.currentTarget.blur();
    zoomed = !zoomed;
    place();
  });
  window.addEventListener('resize', place);
  document.addEventListener('fullscreenchange', place);
  window.qzLayout = { place: place };
  place();
})();
