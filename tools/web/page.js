// The page around the game: its size, its data directory on IndexedDB, one tab at a time, the
// loading bar, and the messages when it cannot start. Runs before the game's own code.
(function () {
  var language = (navigator.language || 'en').toLowerCase();
  function text(key) {
    var texts = RIMEHOLT_MESSAGES[key] || {};
    return texts[language.slice(0, 2)] || texts.en || key;
  }
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var bar = document.getElementById('bar');
  function stop(key) {
    message.textContent = text(key);
    bar.hidden = true;
    status.hidden = false;
    status.dataset.stopped = key;
  }
  message.textContent = text('WEB_LOADING');

  // The canvas's pixels: the 9:16 box the page shows, at the screen's density (at most a
  // phone's 1080 x 1920).
  var scale = Math.min(window.devicePixelRatio || 1, 2);
  var height = Math.min(window.innerHeight, window.innerWidth * 16 / 9) * scale;
  height = Math.max(320, Math.min(1920, Math.round(height)));
  var width = Math.round(height * 9 / 16);

  var fullscreen = document.getElementById('fullscreen');
  if (document.fullscreenEnabled) {
    fullscreen.textContent = text('WEB_FULLSCREEN');
    fullscreen.hidden = false;
    fullscreen.onclick = function () {
      document.documentElement.requestFullscreen().catch(function () {});
      fullscreen.hidden = true;
    };
    document.addEventListener('fullscreenchange', function () { fullscreen.hidden = !!document.fullscreenElement; });
  }

  Module.canvas = document.getElementById('canvas');
  // The address may turn on the switches that only show or play (for tests and for watching):
  // ?verbose&autoplay&stats. Nothing of it names a file or a value.
  var query = new URLSearchParams(location.search);
  Module.arguments = ['--data-dir', '/data', '--window=' + width + 'x' + height].concat(
    ['verbose', 'autoplay', 'stats', 'no-vsync'].filter(function (name) { return query.has(name); })
      .map(function (name) { return '--' + name; }));
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.error(line); };
  Module.setStatus = function (s) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(s || '');
    if (m) bar.firstElementChild.style.width = (100 * m[1] / m[2]) + '%';
  };
  Module.onRuntimeInitialized = function () { status.hidden = true; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The language is the browser's, as a locale name the game reads.
    ENV.LANG = (navigator.language || 'en').replace('-', '_') + '.UTF-8';
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) {
      addRunDependency('webgl2');  // never met: the game does not start
      stop('WEB_NO_WEBGL2');
      return;
    }
    // One tab at a time writes the saves: a second tab waits for nothing and says why.
    if (navigator.locks) {
      addRunDependency('rimeholt-tab');
      navigator.locks.request('rimeholt-data', { ifAvailable: true }, function (lock) {
        if (!lock) {
          stop('WEB_OPEN_ELSEWHERE');
          return;
        }
        removeRunDependency('rimeholt-tab');
        return new Promise(function () {});  // held while the tab lives
      });
    }
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('rimeholt-saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('rimeholt: reading the saves from IndexedDB failed: ' + error);
      removeRunDependency('rimeholt-saves');
    });
  });

})();
