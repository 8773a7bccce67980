// The page's data and offline side. Include it after `var Module = {...}` and data-first.js,
// before the game's own script:
//   - data-first (the start loading screen and the main screen) is preloaded by emscripten before
//     the game starts; once its first frame is shown, this fetches data-menus and then data-rest
//     (retrying while the network is away) and mounts them into the game's file system;
//   - window.bunnyData tells the host when a screen must wait for data (mustWait);
//   - after everything has arrived it registers the service worker (sw.js).
// Console lines: "data menus loaded", "data rest loaded", "offline ready", and "service worker
// updated" when a new build's worker takes over from the one that served the page.
(function () {
  'use strict';
  const LATER = ['menus', 'rest'];
  // What leaving a screen needs: a tap on the main screen may open character selection, one on
  // the level map a level.
  const NEEDS = { MainScreen: 'menus', CharSelection: 'menus', LevelScreen: 'rest' };
  const loaded = { first: true, menus: false, rest: false };
  const waiters = [];
  const buffers = {};

  const data = {
    get menusLoaded() { return loaded.menus; },
    get restLoaded() { return loaded.rest; },
    // True while the data the screen leads to is still on its way.
    mustWait(screen) {
      const need = NEEDS[screen];
      return need !== undefined && !loaded[need];
    },
    // Resolves once the package ('menus' or 'rest') is mounted.
    whenLoaded(name) {
      return loaded[name] ? Promise.resolve() : new Promise((resolve) => waiters.push({ name, resolve }));
    },
    attach,
  };
  window.bunnyData = data;

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Waits longer after each failure (1 s doubling to 30 s) and at once when the network comes back.
  async function retrying(what, attempt) {
    for (let wait = 1000; ; wait = Math.min(2 * wait, 30000)) {
      try {
        return await attempt();
      } catch (e) {
        console.warn(`${what}: ${e.message}; trying again`);
        await Promise.race([sleep(wait), new Promise((r) => window.addEventListener('online', r, { once: true }))]);
      }
    }
  }

  async function fetchData(file) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    return response.arrayBuffer();
  }

  function runScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = () => resolve();
      s.onerror = () => { s.remove(); reject(new Error(`${src} did not load`)); };
      document.head.appendChild(s);
    });
  }

  function markLoaded(name) {
    loaded[name] = true;
    if (window.bunny && typeof window.bunny === 'object') window.bunny[`${name}Loaded`] = true;
    console.log(`data ${name} loaded`);
    for (let i = waiters.length - 1; i >= 0; --i)
      if (waiters[i].name === name) waiters.splice(i, 1)[0].resolve();
  }

  // Two frames after the game started: its first frame is on the screen, and nothing of the later
  // data is fetched while the first one is still being drawn.
  const afterFirstFrame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

  async function loadLater() {
    await afterFirstFrame();
    for (const name of LATER) {
      const file = `data-${name}.data`;
      // Fetched here (with retries) and handed to the package's script, which would otherwise
      // make one request and give up on the first error.
      buffers[file] = await retrying(file, () => fetchData(file));
      await retrying(`data-${name}.js`, () => runScript(`data-${name}.js`));
      markLoaded(name);
    }
    registerWorker();
  }

  let registered = false;
  function registerWorker() {
    if (registered || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    registered = true;
    // A worker taking over from another: a new build now serves the next visit.
    let before = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (before) console.log('service worker updated');
      before = navigator.serviceWorker.controller;
    });
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`service worker: ${e.message}`));
    navigator.serviceWorker.ready.then(() => console.log('offline ready'));
  }

  let attached = null;
  // Binds to the game's Module (the global one unless the host passes its own).
  function attach(module) {
    if (!module || attached === module) return;
    attached = module;
    const previous = module.getPreloadedPackage;
    module.getPreloadedPackage = (name, size) => {
      const base = String(name).split('/').pop();
      if (buffers[base]) {
        const b = buffers[base];
        delete buffers[base];
        return b;
      }
      return previous ? previous(name, size) : null;
    };
    if (module.calledRun) {
      loadLater();
      return;
    }
    const post = module.postRun;
    module.postRun = post === undefined ? [] : [].concat(post);
    module.postRun.push(loadLater);
  }

  if (typeof window.Module === 'object' && window.Module) attach(window.Module);
  // A visit where the worker already serves the page: look for a new build at once.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) registerWorker();
})();
