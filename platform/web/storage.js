// The save folder in the browser's own storage (IndexedDB). Loaded into memory
// before main, so the game's first read sees the save; copied back when the
// game asks (platform/web/browser_save.cpp) and when the page is hidden or left.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  Module.gravelockStorageLoaded = false;
  FS.mkdir("/save");
  try {
    FS.mount(IDBFS, {}, "/save");
  } catch (e) {
    console.warn("gravelock: no browser storage for the save:", e);
    return;
  }
  addRunDependency("gravelock-save");
  FS.syncfs(true, function (err) {
    if (err) console.warn("gravelock: the browser's storage could not be read:", err);
    else Module.gravelockStorageLoaded = true;
    removeRunDependency("gravelock-save");
  });
});

Module.gravelockSync = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn("gravelock: the save was not kept by the browser:", err);
    Module._gravelock_web_saved(err ? 0 : 1);
  });
};

// Hidden (another tab, the phone locked) or left (closed, reloaded): a page may
// never come back from either, so the save goes now.
(function () {
  function leaving() {
    if (Module.calledRun && Module._gravelock_web_flush) Module._gravelock_web_flush();
  }
  addEventListener("pagehide", leaving);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") leaving();
  });
})();
