// The game's canvas: the page's width below the warning strip (and as tall as the game asks),
// one device pixel per canvas pixel, and how an encoded draw list (see draw_encoding.h) is
// painted on it.
(function () {
  'use strict';

  // Bundled at build time under hashed names (index.html lists them); loaded as the page starts
  // (start.js). Font 1 of a draw list is the bold one.
  var files = Module.estrellasFiles || {};
  var FONTS = [
    { family: 'DejaVuSans', file: files['DejaVuSans.woff2'] || 'DejaVuSans.woff2' },
    { family: 'DejaVuSans-Bold', file: files['DejaVuSans-Bold.woff2'] || 'DejaVuSans-Bold.woff2' },
  ];

  function byId(id) {
    return document.getElementById(id);
  }

  var element = byId('canvas');
  var ctx = element.getContext('2d', { alpha: false });
  var canvas = { element: element, generation: 0, background: '', fonts: FONTS };

  // What the page offers the canvas, measured again whenever it may have changed: device pixels
  // across its width (without a scroll bar) and below the warning strip (messages.js), the
  // device pixel ratio and the root font size, from which the game sizes the element
  // (page_fit.h, through canvas.place): page zoom and a larger default font draw it larger.
  function measurePage() {
    var dpr = window.devicePixelRatio || 1;
    var warning = byId('warning');
    var reserved = warning && !warning.hidden ? warning.getBoundingClientRect().height : 0;
    var root = document.documentElement;
    canvas.page = {
      width: Math.max(1, Math.floor(root.clientWidth * dpr + 0.01)),
      height: Math.max(1, Math.floor((window.innerHeight - reserved) * dpr + 0.01)),
      dpr: dpr,
      font: parseFloat(getComputedStyle(root).fontSize) || 16,
      top: reserved,
    };
    fading = null;  // a resized page is drawn anew, without the old frame
    canvas.generation++;
  }

  // The element at the size the game chose: the page's width, and its height or more (then the
  // page scrolls), at one device pixel per canvas pixel, below the warning strip.
  var placed = null;
  canvas.place = function (w, h) {
    var page = canvas.page;
    if (placed && placed.w === w && placed.h === h && placed.page === page) return;
    placed = { w: w, h: h, page: page };
    if (element.width !== w || element.height !== h) {
      element.width = w;
      element.height = h;
      currentFont = '';  // resizing resets the context's state
      fading = null;
      canvas.generation++;
    }
    element.style.width = w / page.dpr + 'px';
    element.style.height = h / page.dpr + 'px';
    element.style.left = '0px';
    element.style.top = page.top + 'px';
    // A page taller than the window is panned by a finger (page_input.cpp lets the drag through).
    element.style.touchAction = h > page.height ? 'pan-y pinch-zoom' : 'pinch-zoom';
  };

  function colour(f, i) {
    return 'rgba(' + f[i] + ',' + f[i + 1] + ',' + f[i + 2] + ',' + f[i + 3] + ')';
  }

  function roundedRect(x, y, w, h, r) {
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.lineTo(x + w - r, y);
    ctx.arc(x + w - r, y + r, r, -Math.PI / 2, 0);
    ctx.lineTo(x + w, y + h - r);
    ctx.arc(x + w - r, y + h - r, r, 0, Math.PI / 2);
    ctx.lineTo(x + r, y + h);
    ctx.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
    ctx.lineTo(x, y + r);
    ctx.arc(x + r, y + r, r, Math.PI, (3 * Math.PI) / 2);
    ctx.closePath();
    ctx.fill();
  }

  // Triangles of one command as one path. Each is wound the same way so that, under the
  // non-zero rule, overlapping triangles add up instead of cancelling, and no seams show.
  function triangles(f, i, n) {
    ctx.beginPath();
    for (var k = 0; k < n; k += 3, i += 6) {
      var ax = f[i], ay = f[i + 1], bx = f[i + 2], by = f[i + 3], cx = f[i + 4], cy = f[i + 5];
      var cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
      if (cross === 0) continue;
      ctx.moveTo(ax, ay);
      if (cross > 0) {
        ctx.lineTo(bx, by);
        ctx.lineTo(cx, cy);
      } else {
        ctx.lineTo(cx, cy);
        ctx.lineTo(bx, by);
      }
      ctx.closePath();
    }
    ctx.fill();
  }

  var currentFont = '';
  function setFont(font, px) {
    var name = px + 'px "' + FONTS[font === 1 ? 1 : 0].family + '", sans-serif';
    if (name !== currentFont) {
      ctx.font = name;
      currentFont = name;
    }
  }

  // Width in pixels of a line of text (the layout itself is done by the game, as on the desktop).
  canvas.measure = function (font, px, text) {
    setFont(font, px);
    return ctx.measureText(text).width;
  };

  // Paints one encoded draw list (see draw_encoding.h): numbers from HEAPF32[index], texts at
  // the given address. Everything is already in canvas pixels.
  canvas.paint = function (index, count, textsAt) {
    var f = HEAPF32;
    var background = 'rgb(' + f[index] + ',' + f[index + 1] + ',' + f[index + 2] + ')';
    if (background !== canvas.background) {
      // The bars around the canvas take the game's background, so the screen looks whole.
      canvas.background = background;
      document.body.style.backgroundColor = background;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = background;
    ctx.fillRect(0, 0, element.width, element.height);
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    index += 3;
    for (var n = 0; n < count; n++) {
      var kind = f[index];
      ctx.fillStyle = colour(f, index + 1);
      index += 5;
      switch (kind) {
        case 0:
          ctx.fillRect(f[index], f[index + 1], f[index + 2], f[index + 3]);
          index += 4;
          break;
        case 1:
          roundedRect(f[index], f[index + 1], f[index + 2], f[index + 3], f[index + 4]);
          index += 5;
          break;
        case 2:
          ctx.beginPath();
          ctx.ellipse(f[index] + f[index + 2] / 2, f[index + 1] + f[index + 3] / 2, f[index + 2] / 2, f[index + 3] / 2, 0, 0, 2 * Math.PI);
          ctx.fill();
          index += 4;
          break;
        case 3:
          triangles(f, index + 1, f[index]);
          index += 1 + 2 * f[index];
          break;
        case 4:
          ctx.save();
          ctx.beginPath();
          ctx.rect(f[index], f[index + 1], f[index + 2], f[index + 3]);
          ctx.clip();
          setFont(f[index + 6], f[index + 7]);
          ctx.fillText(UTF8ToString(textsAt + f[index + 8]), f[index + 4], f[index + 5]);
          ctx.restore();
          currentFont = ctx.font;
          index += 9;
          break;
        default:
          paintedDuringFade();
          return;  // an unknown command: the rest of the list cannot be read
      }
    }
    paintedDuringFade();
  };

  // A change of screen: the frame on the page is kept and drawn over the next ones, fading out
  // over 120 ms (the game does not ask when the player wants reduced motion). One chain of
  // animation frames draws it, however many changes come during it.
  var FADE_MS = 120;
  var fading = null;  // { from: the old frame, to: the newest frame, painted: whether there is one, start: ms }
  var stepping = false;

  function blankLike(source) {
    var copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    return copy;
  }

  // Draws the fade as it is at `now`: the newest frame with the old one over it; ends it after
  // FADE_MS.
  function drawFade(now) {
    var t = (now - fading.start) / FADE_MS;
    if (fading.painted) {
      ctx.globalAlpha = 1;
      ctx.drawImage(fading.to, 0, 0);
      if (t < 1) {
        ctx.globalAlpha = 1 - Math.max(0, t);
        ctx.drawImage(fading.from, 0, 0);
        ctx.globalAlpha = 1;
      }
    }
    if (t >= 1) fading = null;
  }

  function fadeStep(now) {
    stepping = false;
    if (!fading) return;
    drawFade(now);
    if (fading) {
      stepping = true;
      requestAnimationFrame(fadeStep);
    }
  }

  canvas.fade = function () {
    if (element.width < 1 || element.height < 1) return;
    var from = blankLike(element);
    from.getContext('2d').drawImage(element, 0, 0);
    fading = { from: from, to: blankLike(element), painted: false, start: performance.now() };
    if (!stepping) {
      stepping = true;
      requestAnimationFrame(fadeStep);
    }
  };
  canvas.fading = function () {
    return fading !== null;
  };

  // After a frame is painted during a fade: it is the newest frame, under the old one.
  function paintedDuringFade() {
    if (!fading) return;
    fading.to.getContext('2d').drawImage(element, 0, 0);
    fading.painted = true;
    drawFade(performance.now());
  }

  // Scrolls the page, when it must, so that a rectangle of the canvas (in its units, on a canvas
  // of that size) is in sight: the focused control as the keys move it.
  canvas.reveal = function (x, y, w, h, canvasW, canvasH) {
    var b = element.getBoundingClientRect();
    var scale = Math.min(b.width / canvasW, b.height / canvasH);
    var top = b.top + (b.height - canvasH * scale) / 2 + y * scale;
    var bottom = top + h * scale;
    var margin = 8;
    if (top < margin) window.scrollBy(0, top - margin);
    else if (bottom > window.innerHeight - margin) window.scrollBy(0, Math.min(top - margin, bottom - window.innerHeight + margin));
  };

  canvas.fit = measurePage;
  Module.estrellasCanvas = canvas;

  // A context the browser took away and gave back is blank and has lost its state: draw the
  // next frame in full, also when the page comes back into view.
  function redrawAll() {
    currentFont = '';
    canvas.generation++;
  }
  element.addEventListener('contextrestored', redrawAll);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') redrawAll();
  });

  window.addEventListener('resize', measurePage);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', measurePage);
  // A scroll bar coming or going changes the page's width without resizing the window.
  // A press held while the page scrolls was a drag of the page: it ends unclicked.
  window.addEventListener('scroll', function () {
    if (Module.estrellasCall) Module.estrellasCall('estrellas_web_scrolled');
  }, { passive: true });
  if (window.ResizeObserver) new ResizeObserver(measurePage).observe(document.documentElement);
  measurePage();
})();
