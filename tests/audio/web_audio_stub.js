// A stand-in for the browser's Web Audio under node, for a test of our web sound layer built
// with Emscripten: enough for Emscripten's OpenAL to open, make real buffers (so their cost is
// real), schedule sources and keep time by the clock; nothing is heard. Given to emcc as
// --pre-js; it takes effect in preRun, after Emscripten has seen that it runs under node.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Any node, parameter or listener: every property is a function that answers with another
  // such object, and what is set is kept.
  function anything() {
    var kept = {};
    var self = new Proxy(function () { return self; }, {
      get: function (_, prop) {
        if (prop in kept) return kept[prop];
        if (prop === Symbol.toPrimitive) return function () { return 0; };
        return kept[prop] = anything();
      },
      set: function (_, prop, value) { kept[prop] = value; return true; },
    });
    return self;
  }
  var start = Date.now();
  function StubAudioContext(options) {
    this.sampleRate = (options && options.sampleRate) || 48000;
    this.state = 'running';
    this.destination = anything();
    this.listener = anything();
  }
  Object.defineProperty(StubAudioContext.prototype, 'currentTime', {
    get: function () { return (Date.now() - start) / 1000; },
  });
  StubAudioContext.prototype.createBuffer = function (channels, length, rate) {
    var data = [];
    for (var c = 0; c < channels; c++) data.push(new Float32Array(length));
    return { numberOfChannels: channels, length: length, sampleRate: rate,
             duration: length / rate, getChannelData: function (c) { return data[c]; } };
  };
  ['createGain', 'createPanner', 'createBufferSource', 'resume', 'suspend', 'close']
    .forEach(function (name) { StubAudioContext.prototype[name] = function () { return anything(); }; });
  globalThis.window = globalThis;
  globalThis.document = anything();
  globalThis.AudioContext = StubAudioContext;
});
