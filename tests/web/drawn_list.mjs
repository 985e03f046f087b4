// What the page last painted, read back from the encoded draw list (frontends/web/draw_encoding.h)
// the game hands to the canvas code: the smallest text set, each text's contrast against what is
// drawn behind and over it, and how much of the height nothing is drawn on.

// Installed in the page: every paint decoded into window.drawnList (canvas pixels); the width of
// each text is measured only when the list is read (lastPaint), not on every frame an animation
// paints.
export function recordPaints() {
  const canvas = Module.estrellasCanvas;
  const paint = canvas.paint;
  canvas.paint = (index, count, textsAt) => {
    const f = HEAPF32;
    const list = { background: [f[index], f[index + 1], f[index + 2]], commands: [],
      width: canvas.element.width, height: canvas.element.height };
    let i = index + 3;
    for (let n = 0; n < count; n++) {
      const kind = f[i];
      const color = [f[i + 1], f[i + 2], f[i + 3], f[i + 4]];
      i += 5;
      if (kind === 0 || kind === 2) {
        list.commands.push({ kind, color, x: f[i], y: f[i + 1], w: f[i + 2], h: f[i + 3] });
        i += 4;
      } else if (kind === 1) {
        list.commands.push({ kind, color, x: f[i], y: f[i + 1], w: f[i + 2], h: f[i + 3], r: f[i + 4] });
        i += 5;
      } else if (kind === 3) {
        const points = [];
        for (let k = 0; k < f[i]; k++) points.push([f[i + 1 + 2 * k], f[i + 2 + 2 * k]]);
        list.commands.push({ kind, color, points });
        i += 1 + 2 * f[i];
      } else if (kind === 4) {
        list.commands.push({ kind, color, text: UTF8ToString(textsAt + f[i + 8]), px: f[i + 7], font: f[i + 6],
          penX: f[i + 4], baseline: f[i + 5], clip: { x: f[i], y: f[i + 1], w: f[i + 2], h: f[i + 3] } });
        i += 9;
      } else {
        break;
      }
    }
    window.drawnList = list;
    return paint(index, count, textsAt);
  };
  canvas.generation++;  // the frame on screen is painted again, and read
}

// Run in the page: the list last painted, each text's width measured, and the device pixel ratio.
export function lastPaint() {
  const list = window.drawnList;
  for (const c of list.commands) if (c.kind === 4 && c.width === undefined) c.width = Module.estrellasCanvas.measure(c.font, c.px, c.text);
  return { list, dpr: devicePixelRatio };
}

function inside(c, x, y) {
  switch (c.kind) {
    case 0:
      return x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
    case 1: {
      if (!(x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h)) return false;
      // Outside a corner's quarter circle is outside the shape.
      const r = Math.min(c.r, c.w / 2, c.h / 2);
      const cx = Math.min(Math.max(x, c.x + r), c.x + c.w - r);
      const cy = Math.min(Math.max(y, c.y + r), c.y + c.h - r);
      return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
    }
    case 2: {
      const rx = c.w / 2, ry = c.h / 2;
      return ((x - c.x - rx) / rx) ** 2 + ((y - c.y - ry) / ry) ** 2 <= 1;
    }
    case 3:
      for (let k = 0; k + 2 < c.points.length; k += 3) {
        const [a, b, d] = [c.points[k], c.points[k + 1], c.points[k + 2]];
        const s1 = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const s2 = (d[0] - b[0]) * (y - b[1]) - (d[1] - b[1]) * (x - b[0]);
        const s3 = (a[0] - d[0]) * (y - d[1]) - (a[1] - d[1]) * (x - d[0]);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
      }
      return false;
    default:
      return false;
  }
}

const over = (below, color) => below.map((v, k) => v * (1 - color[3]) + color[k] * color[3]);

function luminance(rgb) {
  const lin = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(rgb[0]) + 0.7152 * lin(rgb[1]) + 0.0722 * lin(rgb[2]);
}

export function contrast(a, b) {
  const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (l1 + 0.05) / (l2 + 0.05);
}

// The texts a player can read: drawn, inside the canvas, and not under something that hides
// them (an opaque shape or a shade of more than 0.6).
export function readableTexts(list) {
  const out = [];
  list.commands.forEach((c, i) => {
    if (c.kind !== 4 || c.color[3] <= 0 || c.text.trim() === '') return;
    // Points on the line: its middle and near both ends, half an x-height above the baseline.
    const y = c.baseline - c.px * 0.35;
    const xs = [0.1, 0.5, 0.9].map((t) => c.penX + c.width * t)
      .filter((x) => x >= c.clip.x && x < c.clip.x + c.clip.w && x >= 0 && x < list.width);
    if (xs.length === 0 || y < c.clip.y || y >= c.clip.y + c.clip.h || y < 0 || y >= list.height) return;
    let worst = Infinity;
    let hidden = false;
    for (const x of xs) {
      let behind = list.background;
      for (let k = 0; k < i; k++) if (list.commands[k].kind !== 4 && inside(list.commands[k], x, y)) behind = over(behind, list.commands[k].color);
      let ink = over(behind, c.color);
      for (let k = i + 1; k < list.commands.length; k++) {
        const above = list.commands[k];
        if (above.kind === 4 || !inside(above, x, y)) continue;
        if (above.color[3] > 0.6) hidden = true;
        behind = over(behind, above.color);
        ink = over(ink, above.color);
      }
      worst = Math.min(worst, contrast(ink, behind));
    }
    if (!hidden) out.push({ text: c.text, px: c.px, contrast: worst });
  });
  return out;
}

// The share of the canvas's rows on which nothing but the screen's own background is drawn
// (shapes as large as half the canvas are backgrounds; a text counts where its line is).
export function emptyShare(list) {
  const rows = new Uint8Array(Math.ceil(list.height));
  const mark = (y0, y1) => {
    for (let y = Math.max(0, Math.floor(y0)); y < Math.min(rows.length, Math.ceil(y1)); y++) rows[y] = 1;
  };
  for (const c of list.commands) {
    if (c.color[3] <= 0.05) continue;
    if (c.kind === 4) {
      if (c.text.trim() !== '') mark(c.baseline - c.px * 0.8, c.baseline + c.px * 0.2);
    } else if (c.kind === 3) {
      const ys = c.points.map((p) => p[1]);
      mark(Math.min(...ys), Math.max(...ys));
    } else if (c.w * c.h < (list.width * list.height) / 2) {
      mark(c.y, c.y + c.h);
    }
  }
  return rows.reduce((n, v) => n + (v ? 0 : 1), 0) / rows.length;
}
