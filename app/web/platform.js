// The page's side of the browser build, run before the game starts:
// - the command line comes from the page's address: ?--scene=1&--mute gives "--scene 1 --mute"
//   (each parameter named --x is an argument, a non-empty value the next one);
// - the data folder (SDL's preference folder, /libsdl) is kept in the browser's IndexedDB: read
//   before the game starts, written back after every save (the engine's file layer calls
//   Module.emberleapSyncSaves) and when the page is hidden or closed;
// - sound starts at the first touch, click or key (browsers allow none before a gesture).
(function () {
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (key.indexOf('--') !== 0) return;
    args.push(key);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('emberleap-saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('emberleap: the stored progress could not be read from the browser: ' + err);
      removeRunDependency('emberleap-saves');
    });
  });

  // One copy to IndexedDB at a time; saves made meanwhile are copied by one more run after it.
  var syncing = false;
  var again = false;
  Module['emberleapSavesSynced'] = 0;
  Module['emberleapSyncSaves'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('emberleap: the progress could not be kept in the browser: ' + err);
      if (again) {
        again = false;
        Module['emberleapSyncSaves']();
      } else {
        Module['emberleapSavesSynced']++;
      }
    });
  };
  window.addEventListener('pagehide', function () {
    if (typeof FS !== 'undefined' && FS.syncfs) Module['emberleapSyncSaves']();
  });

  // Emscripten's OpenAL resumes its audio context on touchstart, which browsers do not count as a
  // gesture; the end of a touch and a pointer's release do count.
  function resumeSound() {
    if (typeof AL === 'undefined' || !AL.currentCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
})();
