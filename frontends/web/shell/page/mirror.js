// The screen for screen readers and the keyboard: an accessible copy of what the canvas shows
// (headings, texts and real buttons, hidden from sight), a live region for announcements, and
// the keys that move the game's focus. The game builds the copy (frontends/web/accessible_mirror.cpp).
(function () {
  'use strict';

  // Key numbers as the game counts them (engine/focus.h).
  var KEY = { next: 0, previous: 1, up: 2, down: 3, left: 4, right: 5, press: 6, choice1: 8 };
  var MAX_ANNOUNCEMENTS = 5;

  var mirror = {};
  var root = null;
  var live = null;
  var buttons = [];
  var shownFocus = -1;  // the control the game's ring is on, or -1 while it is hidden
  var leaving = false;  // the page's focus is on its way out of the game

  function hiddenFromSight(element) {
    // Out of sight but read and focusable: the usual visually-hidden pattern.
    element.style.cssText =
      'position:absolute;left:0;top:0;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
      'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;';
  }

  function setUp() {
    if (root) return;
    root = document.createElement('main');
    root.id = 'pantalla';
    root.setAttribute('aria-label', 'Estrellas');
    hiddenFromSight(root);
    live = document.createElement('div');
    live.id = 'anuncios';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    hiddenFromSight(live);
    document.body.appendChild(root);
    document.body.appendChild(live);
    // The canvas is a picture of what the copy says.
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.setAttribute('aria-hidden', 'true');
    if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches && Module._estrellas_web_reduced_motion)
      Module._estrellas_web_reduced_motion();
  }

  function makeElement(item, headings) {
    var element;
    if (item.kind === 'button') {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', function () {
        Module._estrellas_web_press(element.estrellasControl);
      });
      element.addEventListener('focus', function () {
        if (!leaving) Module._estrellas_web_focus(element.estrellasControl);
      });
    } else if (item.kind === 'heading') {
      element = document.createElement(headings === 0 ? 'h1' : 'h2');
    } else {
      element = document.createElement('p');
    }
    element.estrellasKind = item.kind;
    return element;
  }

  // The copy is changed in place where it can be: an element whose kind stays at its place is
  // kept and only its words change (the grub's count, a badge), so that a screen reader's place
  // and the page's focus stay on it; the rest is made anew.
  // The copy's place on the page, and the browser's wish for reduced motion handed to the game:
  // at the first frame, before the copy itself (made on the next one).
  mirror.prepare = setUp;

  mirror.show = function (json) {
    setUp();
    var screen = JSON.parse(json);
    var headings = 0;
    var old = Array.prototype.slice.call(root.children);
    var parts = [];
    buttons = [];
    screen.items.forEach(function (item, i) {
      var element = old[i] && old[i].estrellasKind === item.kind ? old[i] : makeElement(item, headings);
      if (item.kind === 'heading') headings++;
      if (item.kind === 'button') {
        element.estrellasControl = item.control;
        buttons[item.control] = element;
      }
      if (element.textContent !== item.text) element.textContent = item.text;
      parts.push(element);
    });
    var hadFocus = root.contains(document.activeElement);
    var same = parts.length === old.length && parts.every(function (p, i) { return p === old[i]; });
    if (!same) root.replaceChildren.apply(root, parts);
    shownFocus = screen.focusShown ? screen.focused : -1;
    if (screen.focusShown || hadFocus) mirror.focus(screen.focused);
  };

  // The page's focus follows the game's while it is in the game (or nowhere): once the player has
  // taken it out of the game, to the page's or the browser's own controls, it is left there
  // (unless it comes back in: entering).
  mirror.focus = function (control, entering) {
    shownFocus = control;
    var element = buttons[control];
    var active = document.activeElement;
    var outside = active && active !== document.body && !root.contains(active);
    if (element && active !== element && (!outside || entering)) element.focus({ preventScroll: true });
  };

  mirror.announce = function (text) {
    setUp();
    var line = document.createElement('p');
    line.textContent = text;
    live.appendChild(line);
    while (live.childNodes.length > MAX_ANNOUNCEMENTS) live.removeChild(live.firstChild);
  };

  function keyFor(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return null;
    switch (e.key) {
      case 'Tab':
        return e.shiftKey ? KEY.previous : KEY.next;
      case 'ArrowUp':
        return KEY.up;
      case 'ArrowDown':
        return KEY.down;
      case 'ArrowLeft':
        return KEY.left;
      case 'ArrowRight':
        return KEY.right;
      case 'Enter':
      case ' ':
        return e.repeat ? null : KEY.press;
    }
    var choice = '1234'.indexOf(e.key);
    if (choice < 0) choice = 'abcd'.indexOf(e.key.toLowerCase());
    return choice >= 0 && e.key.length === 1 && !e.repeat ? KEY.choice1 + choice : null;
  }

  // The game's focus is the page's: the keys go to the game, which moves the copy's focus along.
  window.addEventListener(
    'keydown',
    function (e) {
      var key = keyFor(e);
      if (key === null || !Module._estrellas_web_key) return;
      // Tab from the game's last control (Shift+Tab from its first) leaves the game, as it leaves
      // any other part of a page: the browser takes the focus on from the copy's last element (or
      // back from its first) to what comes after (or before) it, its own controls at the end.
      var inGame = root && root.contains(document.activeElement) && document.activeElement.estrellasControl !== undefined;
      if ((key === KEY.next || key === KEY.previous) && inGame && Module._estrellas_web_focus_at_end(key === KEY.next ? 1 : 0)) {
        var all = root.querySelectorAll('button');
        var edge = key === KEY.next ? all[all.length - 1] : all[0];
        leaving = true;
        if (edge && edge !== document.activeElement) edge.focus({ preventScroll: true });
        leaving = false;
        return;
      }
      e.preventDefault();
      // Tab from outside the game (the page has just opened, say) lands on the game's focused
      // control, its first one, rather than moving past it.
      if ((key === KEY.next || key === KEY.previous) && root && !root.contains(document.activeElement) &&
          Module._estrellas_web_show_focus) {
        if (buttons[shownFocus]) mirror.focus(shownFocus, true);
        else Module._estrellas_web_show_focus();
        return;
      }
      Module._estrellas_web_key(key);
    },
    true
  );
  // Space would press a focused button of the copy once more when it is let go.
  window.addEventListener(
    'keyup',
    function (e) {
      if (e.key === ' ' || e.key === 'Enter') e.preventDefault();
    },
    true
  );

  Module.estrellasMirror = mirror;
})();
