// Sound through Web Audio, started by the first touch, click or key; muting is the game's. A clip
// may come with a short vibration (the wrong answer's), where the phone has one; muted, neither.
(function () {
  'use strict';

  var audio = { context: null, clips: {}, buffers: {}, playing: [], muted: false, played: 0 };

  function bufferOf(id) {
    if (audio.buffers[id]) return audio.buffers[id];
    var clip = audio.clips[id];
    if (!clip || !audio.context || clip.samples.length === 0) return null;
    var buffer = audio.context.createBuffer(1, clip.samples.length, clip.rate);
    buffer.getChannelData(0).set(clip.samples);
    audio.buffers[id] = buffer;
    return buffer;
  }

  audio.unlock = function () {
    if (!audio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio.context = new Context();
      } catch (e) {
        return;
      }
    }
    // A browser may refuse to resume (no gesture yet, an interruption); the next touch tries again.
    if (audio.context.state !== 'running' && audio.context.resume) {
      var resuming = audio.context.resume();
      if (resuming && resuming.catch) resuming.catch(function () {});
    }
  };

  audio.addClip = function (id, samples, rate, vibrate) {
    audio.clips[id] = { samples: samples, rate: rate, vibrate: vibrate };
    delete audio.buffers[id];
  };

  function vibrate(id) {
    var clip = audio.clips[id];
    if (!clip || !clip.vibrate || typeof navigator.vibrate !== 'function') return;
    try {
      navigator.vibrate(clip.vibrate);
    } catch (e) {
    }
  }

  audio.play = function (id) {
    if (audio.muted) return;
    vibrate(id);
    if (!audio.context || audio.context.state === 'closed') return;
    var buffer = bufferOf(id);
    if (!buffer) return;
    var source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    source.onended = function () {
      var i = audio.playing.indexOf(source);
      if (i >= 0) audio.playing.splice(i, 1);
    };
    audio.playing.push(source);
    source.start();
    audio.played++;
  };

  // Muting also cuts the sounds that are playing.
  audio.setMuted = function (muted) {
    audio.muted = muted;
    if (!muted) return;
    audio.playing.splice(0).forEach(function (source) {
      try {
        source.stop();
      } catch (e) {
      }
    });
  };

  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, audio.unlock, true);
  });

  Module.estrellasAudio = audio;
})();
