// The page's side of the browser backend, run before the game's main: the data folder kept in
// IndexedDB, the command line read from the page's address, the browser's languages, the copy
// back after each write, and word to the page when the game refuses to start.

// Options a page address may pass, e.g. index.html?level=1&seed=7. Only these: the address is
// anyone's to write, and it may pick a level or a seed but never a path.
var bakeshopAddressOptions = { level: true, seed: true, scene: true, autoplay: true, seconds: true, headless: false, stats: false };

Module.arguments = Module.arguments || (function () {
  var args = [];
  if (typeof location === 'undefined') return args;
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!(key in bakeshopAddressOptions)) return;
    args.push('--' + key);
    if (bakeshopAddressOptions[key]) args.push(value);
  });
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The game keeps its save file and preferences in $XDG_DATA_HOME/bakeshop.
  var root = '/persistent';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  ENV.XDG_DATA_HOME = root;
  // The browser's languages in order, as a desktop's LANGUAGE lists them ("en_US:fr").
  if (typeof navigator !== 'undefined' && navigator.languages && navigator.languages.length)
    ENV.LANGUAGE = navigator.languages.map(function (l) { return l.replace(/-/g, '_'); }).join(':');
  addRunDependency('bakeshop-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('bakeshop: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('bakeshop-data');
  });
});

// Copies the data folder to IndexedDB; a write during a copy asks for one more copy after it.
Module.bakeshopPersist = (function () {
  var copying = false, again = false;
  function copy() {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('bakeshop: the game could not be saved to the browser storage: ' + err);
      if (again) { again = false; copy(); return; }
      if (Module.onPersisted) Module.onPersisted(!err);
    });
  }
  return copy;
})();

// main returned before handing its frames to the page: the game stopped at once, with its reason
// on the error output (a bad address: ?level=abc, a level that does not exist).
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (EXITSTATUS && Module.onStartRefused) Module.onStartRefused(EXITSTATUS);
});
