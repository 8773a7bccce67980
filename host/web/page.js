// The page around the game: the emscripten Module (canvas, console, the store folder loaded from
// IndexedDB before the game starts), the page's own panels (a wrong address, the game ended),
// visibility (background and sound), the first touch that lets sound start, and `window.bunny`,
// the small API the browser tests and the benchmark use:
//
//   bunny.ready        promise: the first frame is on the screen (resolves with bunny.firstFrame)
//   bunny.firstFrame   ms from navigation (performance.now()) to the first frame; null before
//   bunny.ended        promise: the game has ended (resolves with its exit code)
//   bunny.state        'loading' | 'running' | 'background' | 'ended' | 'error'
//   bunny.error        the text shown for a wrong address or a failed start; null otherwise
//   bunny.saveStore()  promise: the store is in IndexedDB (true) or could not be saved (false)
//   bunny.saves        saves completed so far
//   bunny.screen()     the running screen's class name ('' before the first one)
//   bunny.frameMs()    ms the last game frame took (step and drawing)
//   bunny.pageHidden() / bunny.pageShown()   what hiding and showing the page do
//
// Console lines: "first frame shown"; "store saved" (each write into IndexedDB that completed);
// "game ended: exit code N"; "game not started: ..."; with
// ?trace every trace line as its JSON text; the autoplay's lines as it prints them.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');
  const storeFolder = '/store';

  let resolveReady, resolveEnded;
  const bunny = (window.bunny = window.bunny || {});
  bunny.ready = new Promise((resolve) => (resolveReady = resolve));
  bunny.ended = new Promise((resolve) => (resolveEnded = resolve));
  bunny.firstFrame = null;
  bunny.state = 'loading';
  bunny.error = null;
  bunny.exitCode = null;
  bunny.saves = 0;

  let runtimeUp = false;
  let storeMounted = false;

  // --- the store folder in IndexedDB -------------------------------------------------------------

  // A save is one IndexedDB transaction that writes every file of the store folder, made the
  // moment the store changed and committed at once. It needs nothing read back first, so it lands
  // even when the tab is closed right after, as a child's may be; the files are a few kilobytes.
  // Transactions on the one object store run in the order they were made, so the last one wins.
  // (SQLite's journal exists only while a write runs, never when a save is made.)
  function saveStore() {
    const FS = Module.FS;
    const IDBFS = FS && FS.filesystems.IDBFS;
    const db = storeMounted && IDBFS ? IDBFS.dbs[storeFolder] : null;
    if (!db) return Promise.resolve(false);
    return new Promise((resolve) => {
      try {
        const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const files = tx.objectStore(IDBFS.DB_STORE_NAME);
        const put = (path) =>
          IDBFS.loadLocalEntry(path, (err, entry) => {
            if (!err) IDBFS.storeRemoteEntry(files, path, entry, () => {});
          });
        put(storeFolder);
        for (const name of FS.readdir(storeFolder)) if (name !== '.' && name !== '..') put(storeFolder + '/' + name);
        tx.oncomplete = () => {
          bunny.saves++;
          console.log('store saved');
          resolve(true);
        };
        tx.onabort = tx.onerror = () => {
          console.warn('store: could not save into this browser (' + tx.error + ')');
          resolve(false);
        };
        if (tx.commit) tx.commit();
      } catch (e) {
        console.warn('store: could not save into this browser (' + e + ')');
        resolve(false);
      }
    });
  }
  bunny.saveStore = saveStore;

  function mountStore() {
    const FS = Module.FS;
    try {
      FS.mkdir(storeFolder);
      FS.mount(FS.filesystems.IDBFS, {}, storeFolder);
    } catch (e) {
      console.warn('store: no IndexedDB folder (' + e + '); the game keeps nothing this time');
      return;
    }
    Module.addRunDependency('bunny-store');
    FS.syncfs(true, (err) => {
      if (err) console.warn('store: could not read the saved game from this browser (' + err + '); starting without it');
      storeMounted = !err;
      Module.removeRunDependency('bunny-store');
    });
  }

  // --- sound -------------------------------------------------------------------------------------

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext : null;
  }
  // Browsers start sound only after a touch, a click or a key: the first one lets it start.
  function letSoundStart() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible' && bunny.state !== 'ended') {
      ctx.resume();
    }
  }
  for (const type of ['pointerdown', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, letSoundStart, { capture: true, passive: true });
  }
  function muteSound() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
  }
  function soundBack() {
    const ctx = audioContext();
    const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (ctx && ctx.state === 'suspended' && touched) ctx.resume();
  }

  // --- visibility --------------------------------------------------------------------------------

  function pageHidden() {
    if (bunny.state !== 'running') return;
    bunny.state = 'background';
    muteSound();
    if (runtimeUp) Module._bunny_page_hidden(); // background, the store flushed and saved
  }
  function pageShown() {
    if (bunny.state !== 'background') return;
    bunny.state = 'running';
    if (runtimeUp) Module._bunny_page_shown();
    soundBack();
  }
  bunny.pageHidden = pageHidden;
  bunny.pageShown = pageShown;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') pageHidden();
    else pageShown();
  });
  window.addEventListener('pagehide', pageHidden);
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && document.visibilityState === 'visible') pageShown();
  });

  // --- no page gestures under a finger -----------------------------------------------------------

  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  canvas.addEventListener('contextmenu', stop);

  // --- what the game's side calls (page_script.cpp) ----------------------------------------------

  function showPanel(id) {
    canvas.hidden = true;
    byId('status').hidden = true;
    byId(id).hidden = false;
  }

  window.bunnyPage = {
    showMessage(text) {
      bunny.state = 'error';
      bunny.error = text;
      byId('message').textContent = text;
      showPanel('message');
      console.log('game not started: ' + text.split('\n').filter((line) => line).slice(0, 2).join(' '));
    },
    firstFrameShown() {
      bunny.firstFrame = performance.now();
      if (bunny.state === 'loading') bunny.state = 'running';
      byId('status').hidden = true;
      console.log('first frame shown');
      resolveReady(bunny.firstFrame);
      // Hidden before it started: go to the background now.
      if (document.visibilityState === 'hidden') pageHidden();
    },
    saveStore() {
      saveStore();
    },
    gameEnded(code) {
      bunny.state = 'ended';
      bunny.exitCode = code;
      muteSound();
      showPanel('ended');
      byId('play-again').focus();
      resolveEnded(code);
    },
  };
  byId('play-again').addEventListener('click', () => location.reload());

  bunny.screen = () => (runtimeUp ? Module.UTF8ToString(Module._bunny_screen_name()) : '');
  bunny.frameMs = () => (runtimeUp ? Module._bunny_last_frame_ms() : 0);

  // --- the Module --------------------------------------------------------------------------------

  window.Module = {
    canvas: canvas,
    preRun: [mountStore],
    onRuntimeInitialized() {
      runtimeUp = true;
    },
    print(text) {
      console.log(text);
    },
    printErr(text) {
      console.error(text);
    },
    onAbort(what) {
      if (bunny.state === 'ended') return;
      window.bunnyPage.showMessage('The game stopped: ' + what + '\n\nReload the page to play again.');
    },
  };
})();
