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
    endFade();  // a resized page is drawn anew, without the old frame
    canvas.generation++;
  }

  // The element at the size the game chose: the page's width, and its height or more (then the
  // page scrolls), at one device pixel per canvas pixel, below the warning strip.
  var placed = null;
  function size(w, h, page) {
    if (element.width !== w || element.height !== h) {
      element.width = w;
      element.height = h;
      currentFont = '';  // resizing resets the context's state
      endFade();
      canvas.generation++;
    }
    element.style.width = w / page.dpr + 'px';
    element.style.height = h / page.dpr + 'px';
    element.style.left = '0px';
    element.style.top = page.top + 'px';
  }
  canvas.place = function (w, h) {
    var page = canvas.page;
    if (placed && placed.w === w && placed.h === h && placed.page === page) return;
    placed = { w: w, h: h, page: page };
    size(w, h, page);
    // A page taller than the window is panned by a finger (page_input.cpp lets the drag through).
    element.style.touchAction = h > page.height ? 'pan-y pinch-zoom' : 'pinch-zoom';
    fitCover();
  };

  function colour(f, i) {
    return 'rgba(' + f[i] + ',' + f[i + 1] + ',' + f[i + 2] + ',' + f[i + 3] + ')';
  }

  // A rounded rectangle (whole pixels, r at most half of w and of h) as three rectangles and the
  // four quarter discs of its corners, which do not overlap: only the corners are paths, whose
  // edges a clip through them would change (see grown), and they are small.
  function roundedRect(x, y, w, h, r) {
    ctx.fillRect(x + r, y, w - 2 * r, h);
    ctx.fillRect(x, y + r, r, h - 2 * r);
    ctx.fillRect(x + w - r, y + r, r, h - 2 * r);
    ctx.beginPath();
    quarter(x + w - r, y + r, r, -Math.PI / 2);
    quarter(x + w - r, y + h - r, r, 0);
    quarter(x + r, y + h - r, r, Math.PI / 2);
    quarter(x + r, y + r, r, Math.PI);
    ctx.fill();
  }

  function quarter(cx, cy, r, from) {
    ctx.moveTo(cx, cy);
    ctx.arc(cx, cy, r, from, from + Math.PI / 2);
    ctx.closePath();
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

  // Where each command of an encoded list starts and ends (numbers from `index`), its text when it
  // is a line of text, and the canvas pixels it can touch (a text line is clipped to its box).
  function parse(f, index, count, textsAt) {
    var list = { background: 'rgb(' + f[index] + ',' + f[index + 1] + ',' + f[index + 2] + ')', starts: [], texts: [],
      bounds: [], kinds: [], numbers: null, complete: true };
    var at = index + 3;
    for (var n = 0; n < count; n++) {
      var kind = f[at];
      var body = at + 5;
      var next;
      var x0, y0, x1, y1, text = null;
      if (kind === 0 || kind === 2) next = body + 4;
      else if (kind === 1) next = body + 5;
      else if (kind === 3) next = body + 1 + 2 * f[body];
      else if (kind === 4) next = body + 9;
      else {
        list.complete = false;  // an unknown command: the rest of the list cannot be read
        break;
      }
      if (kind === 3) {
        x0 = y0 = Infinity;
        x1 = y1 = -Infinity;
        for (var k = body + 1; k < next; k += 2) {
          x0 = Math.min(x0, f[k]);
          x1 = Math.max(x1, f[k]);
          y0 = Math.min(y0, f[k + 1]);
          y1 = Math.max(y1, f[k + 1]);
        }
      } else {
        x0 = f[body];
        y0 = f[body + 1];
        x1 = x0 + f[body + 2];
        y1 = y0 + f[body + 3];
      }
      if (kind === 4) text = UTF8ToString(textsAt + f[body + 8]);
      list.starts.push(at - index);
      list.kinds.push(kind);
      list.texts.push(text);
      // Antialiased edges reach into the pixels around the shape.
      list.bounds.push(Math.floor(x0) - 2, Math.floor(y0) - 2, Math.ceil(x1) + 2, Math.ceil(y1) + 2);
      at = next;
    }
    list.starts.push(at - index);
    list.numbers = f.slice(index, at);
    return list;
  }

  // Whether command a of list p is command b of list q (a text by its letters, not where they are kept).
  function same(p, a, q, b) {
    var from = p.starts[a], to = p.starts[a + 1], other = q.starts[b];
    if (to - from !== q.starts[b + 1] - other) return false;
    var textAt = p.texts[a] !== null ? from + 13 : -1;
    for (var i = from; i < to; i++, other++)
      if (i !== textAt && p.numbers[i] !== q.numbers[other]) return false;
    return p.texts[a] === q.texts[b];
  }

  // The pixels where `list` differs from `shown` (the list on the canvas), as rectangles
  // [x0, y0, x1, y1, ...] that do not touch: the places of the commands that changed, came or went,
  // before and after, merged. Null when it is about as quick to paint everything.
  function changedAreas(shown, list) {
    if (!shown || !shown.complete || !list.complete || shown.background !== list.background) return null;
    var m = shown.starts.length - 1, n = list.starts.length - 1;
    var head = 0;
    while (head < m && head < n && same(shown, head, list, head)) head++;
    var tail = 0;
    while (tail < m - head && tail < n - head && same(shown, m - 1 - tail, list, n - 1 - tail)) tail++;
    var areas = [];
    var add = function (bounds, k) {
      areas.push(bounds[4 * k], bounds[4 * k + 1], bounds[4 * k + 2], bounds[4 * k + 3]);
    };
    if (m - tail - head === n - tail - head) {
      for (var k = head; k < n - tail; k++) {
        if (same(shown, k, list, k)) continue;
        add(shown.bounds, k);
        add(list.bounds, k);
      }
    } else {
      for (var a = head; a < m - tail; a++) add(shown.bounds, a);
      for (var b = head; b < n - tail; b++) add(list.bounds, b);
    }
    if (areas.length > 4 * 64) return null;
    onCanvas(areas);
    // The area painted is that of the merged places: the commands of a card that grows overlap
    // one another and their own places before, and count once.
    for (var count = -1; count !== areas.length;) {
      count = areas.length;
      areas = merged(grown(list, areas));
    }
    var area = 0;
    for (var j = 0; j < areas.length; j += 4) area += (areas[j + 2] - areas[j]) * (areas[j + 3] - areas[j + 1]);
    if (area > 0.6 * element.width * element.height) return null;
    return areas;
  }

  // The browser anti-aliases the edges of a shape drawn as a path (an ellipse, a polygon, a rounded
  // rectangle's corner) otherwise when a clip cuts through it: each place takes in the whole of
  // every such shape it would cut, so that its pixels are those of a whole repaint.
  function grown(list, areas) {
    var shapes = pathShapes(list);
    for (var again = true; again;) {
      again = false;
      for (var i = 0; i < areas.length; i += 4) {
        for (var s = 0; s < shapes.length; s += 4) {
          var x0 = shapes[s], y0 = shapes[s + 1], x1 = shapes[s + 2], y1 = shapes[s + 3];
          if (!(x0 < areas[i + 2] && x1 > areas[i] && y0 < areas[i + 3] && y1 > areas[i + 1])) continue;
          if (x0 >= areas[i] && x1 <= areas[i + 2] && y0 >= areas[i + 1] && y1 <= areas[i + 3]) continue;
          areas[i] = Math.min(areas[i], x0);
          areas[i + 1] = Math.min(areas[i + 1], y0);
          areas[i + 2] = Math.max(areas[i + 2], x1);
          areas[i + 3] = Math.max(areas[i + 3], y1);
          again = true;
        }
      }
    }
    return areas;
  }

  // The pixels of the list's path shapes, on the canvas, [x0, y0, x1, y1, ...]; made once per list.
  function pathShapes(list) {
    if (list.shapes) return list.shapes;
    var n = list.starts.length - 1, b = list.bounds, f = list.numbers;
    var shapes = [];
    for (var k = 0; k < n; k++) {
      var kind = list.kinds[k];
      if (kind === 2 || kind === 3) {
        shapes.push(b[4 * k], b[4 * k + 1], b[4 * k + 2], b[4 * k + 3]);
      } else if (kind === 1) {
        var at = list.starts[k] + 5;
        var x = f[at], y = f[at + 1], w = f[at + 2], h = f[at + 3], r = f[at + 4];
        shapes.push(x - 2, y - 2, x + r + 2, y + r + 2, x + w - r - 2, y - 2, x + w + 2, y + r + 2,
                    x - 2, y + h - r - 2, x + r + 2, y + h + 2, x + w - r - 2, y + h - r - 2, x + w + 2, y + h + 2);
      }
    }
    list.shapes = onCanvas(shapes);
    return shapes;
  }

  // Rectangles [x0, y0, x1, y1, ...] cut to the canvas, in place.
  function onCanvas(rects) {
    for (var i = 0; i < rects.length; i += 4) {
      rects[i] = Math.max(0, rects[i]);
      rects[i + 1] = Math.max(0, rects[i + 1]);
      rects[i + 2] = Math.min(element.width, rects[i + 2]);
      rects[i + 3] = Math.min(element.height, rects[i + 3]);
    }
    return rects;
  }

  function touches(bounds, k, areas) {
    for (var i = 0; i < areas.length; i += 4)
      if (bounds[4 * k] < areas[i + 2] && bounds[4 * k + 2] > areas[i] && bounds[4 * k + 1] < areas[i + 3] &&
          bounds[4 * k + 3] > areas[i + 1])
        return true;
    return false;
  }

  // Where each command is wholly opaque (a rectangle, a rounded rectangle's two crossing bands), as
  // [x0, y0, x1, y1, ...] or null; made once per list.
  function coresOf(list) {
    if (list.cores) return list.cores;
    var f = list.numbers, n = list.starts.length - 1;
    list.cores = [];
    for (var k = 0; k < n; k++) {
      var at = list.starts[k], kind = list.kinds[k];
      var x = f[at + 5], y = f[at + 6], w = f[at + 7], h = f[at + 8];
      if (f[at + 4] < 1 || (kind !== 0 && kind !== 1)) list.cores.push(null);
      else if (kind === 0) list.cores.push([x, y, x + w, y + h]);
      else list.cores.push([x + f[at + 9], y, x + w - f[at + 9], y + h, x, y + f[at + 9], x + w, y + h - f[at + 9]]);
    }
    list.opaque = [];
    for (var j = 0; j < n; j++) if (list.cores[j]) list.opaque.push(j);
    return list.cores;
  }

  // Whether command k need not be painted in the area [x0, y0, x1, y1]: what it would paint there
  // a later opaque command covers, or it is the background the area is filled with first.
  function unseen(list, k, x0, y0, x1, y1) {
    var b = list.bounds;
    x0 = Math.max(x0, b[4 * k]);
    y0 = Math.max(y0, b[4 * k + 1]);
    x1 = Math.min(x1, b[4 * k + 2]);
    y1 = Math.min(y1, b[4 * k + 3]);
    var cores = coresOf(list);
    if (k === 0 && cores[0] && list.numbers[list.starts[0]] === 0 && list.background ===
        'rgb(' + list.numbers[1 + list.starts[0]] + ',' + list.numbers[2 + list.starts[0]] + ',' + list.numbers[3 + list.starts[0]] + ')' &&
        cores[0][0] <= x0 && cores[0][1] <= y0 && cores[0][2] >= x1 && cores[0][3] >= y1)
      return true;
    for (var o = list.opaque.length - 1; o >= 0 && list.opaque[o] > k; o--) {
      var c = cores[list.opaque[o]];
      for (var i = 0; i < c.length; i += 4)
        if (c[i] <= x0 && c[i + 1] <= y0 && c[i + 2] >= x1 && c[i + 3] >= y1) return true;
    }
    return false;
  }

  // Paints command k of the list (numbers from HEAPF32[index]).
  function paintCommand(f, index, list, k) {
    var at = index + list.starts[k];
    var kind = f[at];
    ctx.fillStyle = colour(f, at + 1);
    var i = at + 5;
    switch (kind) {
      case 0:
        ctx.fillRect(f[i], f[i + 1], f[i + 2], f[i + 3]);
        break;
      case 1:
        roundedRect(f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
        break;
      case 2:
        ctx.beginPath();
        ctx.ellipse(f[i] + f[i + 2] / 2, f[i + 1] + f[i + 3] / 2, f[i + 2] / 2, f[i + 3] / 2, 0, 0, 2 * Math.PI);
        ctx.fill();
        break;
      case 3:
        triangles(f, i + 1, f[i]);
        break;
      case 4:
        ctx.save();
        ctx.beginPath();
        ctx.rect(f[i], f[i + 1], f[i + 2], f[i + 3]);
        ctx.clip();
        setFont(f[i + 6], f[i + 7]);
        ctx.fillText(list.texts[k], f[i + 4], f[i + 5]);
        ctx.restore();
        currentFont = ctx.font;
        break;
    }
  }

  // The list on the canvas, and the canvas's generation it was painted in.
  var shown = null;
  var shownGeneration = -1;
  var inParts = false;  // the canvas was last painted in parts

  // The context as every paint starts from, filling with the background.
  function startPaint(background) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = background;
  }

  function paintWhole(f, index, list) {
    startPaint(list.background);
    ctx.fillRect(0, 0, element.width, element.height);
    for (var k = 0; k < list.starts.length - 1; k++)
      if (!unseen(list, k, 0, 0, element.width, element.height)) paintCommand(f, index, list, k);
    inParts = false;
    canvas.fullPaints++;
  }

  // Called on a frame like the one on the canvas. After frames painted in parts it is painted whole
  // once (not while a fade runs), so that a still screen is always what a whole repaint paints:
  // parts painted while something moved may differ from it by a level of anti-aliasing here and there.
  canvas.settle = function () {
    if (!inParts || fadeAnimation || !shown || shownGeneration !== canvas.generation) return;
    paintWhole(shown.numbers, 0, shown);
  };

  // Paints one encoded draw list (see draw_encoding.h): numbers from HEAPF32[index], texts at
  // the given address. Everything is already in canvas pixels. Where only a few things changed
  // since the list on the canvas (an animation), only their places are painted again, each
  // with everything that reaches into it, in order, as a whole frame would paint them there.
  canvas.paint = function (index, count, textsAt) {
    var f = HEAPF32;
    var list = parse(f, index, count, textsAt);
    var areas = shownGeneration === canvas.generation ? changedAreas(shown, list) : null;
    shown = list;
    shownGeneration = canvas.generation;
    var background = list.background;
    if (background !== canvas.background) {
      // The bars around the canvas take the game's background, so the screen looks whole.
      canvas.background = background;
      document.body.style.backgroundColor = background;
    }
    if (!areas) {
      paintWhole(f, index, list);
      return;
    }
    if (areas.length === 0) return;
    startPaint(background);
    var n = list.starts.length - 1;
    inParts = true;
    // Each place on its own, under a clip of one whole-pixel rectangle (a clip of many is an
    // anti-aliased mask the browser builds and blends every command through): its background,
    // then every command that reaches into it.
    var one = [0, 0, 0, 0];
    for (var i = 0; i < areas.length; i += 4) {
      one[0] = areas[i];
      one[1] = areas[i + 1];
      one[2] = areas[i + 2];
      one[3] = areas[i + 3];
      ctx.save();
      ctx.beginPath();
      ctx.rect(one[0], one[1], one[2] - one[0], one[3] - one[1]);
      ctx.clip();
      ctx.fillRect(one[0], one[1], one[2] - one[0], one[3] - one[1]);
      for (var c = 0; c < n; c++)
        if (touches(list.bounds, c, one) && !unseen(list, c, one[0], one[1], one[2], one[3])) paintCommand(f, index, list, c);
      ctx.restore();
    }
    currentFont = ctx.font;
    canvas.partPaints++;
  };

  // Places that overlap or touch become the rectangle around them, until none do.
  function merged(areas) {
    var boxes = [];
    for (var i = 0; i < areas.length; i += 4)
      if (areas[i + 2] > areas[i] && areas[i + 3] > areas[i + 1]) boxes.push(areas.slice(i, i + 4));
    for (var again = true; again;) {
      again = false;
      for (var a = 0; a < boxes.length && !again; a++) {
        for (var b = a + 1; b < boxes.length; b++) {
          var p = boxes[a], q = boxes[b];
          if (p[0] > q[2] || q[0] > p[2] || p[1] > q[3] || q[1] > p[3]) continue;
          boxes[a] = [Math.min(p[0], q[0]), Math.min(p[1], q[1]), Math.max(p[2], q[2]), Math.max(p[3], q[3])];
          boxes.splice(b, 1);
          again = true;
          break;
        }
      }
    }
    return [].concat.apply([], boxes);
  }
  canvas.fullPaints = 0;
  canvas.partPaints = 0;

  // A change of screen: a cross-fade the compositor draws, from the frame on the page to the next
  // ones, over 120 ms (the game does not ask when the player wants reduced motion). A second
  // canvas, the cover, lies over the game's element (touches go through it); the game paints into
  // one of the two at a time. A fade paints the new screen into the other one, under or over
  // the old frame, and the cover's opacity moves from the one to the other: nothing is copied,
  // and a frame of the fade costs what a frame without it does. A change during a fade lets it run on.
  var FADE_MS = 120;
  var cover = document.createElement('canvas');
  cover.setAttribute('aria-hidden', 'true');
  cover.style.position = 'absolute';
  cover.style.display = 'block';
  cover.style.pointerEvents = 'none';
  cover.style.opacity = '0';
  cover.style.width = cover.style.height = '0px';  // until it takes the element's size
  element.parentNode.insertBefore(cover, element.nextSibling);
  var coverContext = null;
  var fadeAnimation = null;

  // The cover takes the element's size and place. Its pixels are made at once (they cost far
  // more the first time than later), when the page is idle.
  function fitCover() {
    if (cover.width !== element.width || cover.height !== element.height) {
      cover.width = element.width;
      cover.height = element.height;
      currentFont = '';  // resizing resets a context's state
    }
    var from = element.style, to = cover.style;
    to.left = from.left;
    to.top = from.top;
    to.width = from.width;
    to.height = from.height;
    var warm = function () {
      if (!coverContext) coverContext = cover.getContext('2d', { alpha: false });
      if (ctx !== coverContext) coverContext.fillRect(0, 0, 1, 1);
    };
    if (window.requestIdleCallback) window.requestIdleCallback(warm, { timeout: 1000 });
    else setTimeout(warm, 200);
  }

  function endFade() {
    if (!fadeAnimation) return;
    fadeAnimation.onfinish = null;
    fadeAnimation.cancel();
    fadeAnimation = null;
  }

  canvas.fade = function () {
    if (element.width < 1 || element.height < 1 || fadeAnimation) return;
    if (!coverContext) coverContext = cover.getContext('2d', { alpha: false });
    var toCover = ctx !== coverContext;
    ctx = toCover ? coverContext : element.getContext('2d', { alpha: false });
    currentFont = '';
    canvas.generation++;  // the next frame is painted whole, into the other canvas
    cover.style.opacity = toCover ? '1' : '0';
    fadeAnimation = cover.animate(toCover ? [{ opacity: 0 }, { opacity: 1 }] : [{ opacity: 1 }, { opacity: 0 }],
      { duration: FADE_MS, easing: 'linear' });
    fadeAnimation.onfinish = function () {
      fadeAnimation = null;
    };
  };
  canvas.fading = function () {
    return fadeAnimation !== null;
  };
  // The canvas the game paints into (the element or its cover).
  canvas.painted = function () {
    return ctx.canvas;
  };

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
  cover.addEventListener('contextrestored', redrawAll);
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

  // The canvas's pixels are made when it is first painted, which costs a slow phone tens of ms:
  // here they are made while game.wasm downloads, at the page's size, which the game takes on a
  // page that does not scroll (place keeps them when it asks the same; another size makes new
  // ones). The cover's are made, as before, once the game has placed the canvas.
  size(canvas.page.width, canvas.page.height, canvas.page);
  ctx.fillStyle = '#0B1530';  // the page's own background
  ctx.fillRect(0, 0, element.width, element.height);
})();
