#include "platform/web/browser_save.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/headless/best_run.h"
#include "platform/store/sqlite_store.h"

namespace {

EM_JS(int, gravelock_storage_loaded, (), { return Module.gravelockStorageLoaded ? 1 : 0; });
EM_JS(void, gravelock_start_sync, (), { Module.gravelockSync(); });
// The clock the browser's file system stamps files with.
EM_JS(double, gravelock_date_now, (), { return Date.now(); });

// When a file last changed, in wall-clock ms, as the browser's file system
// keeps it (its stat() rounds to whole seconds, which hid a write made within
// the second after a sync began); 0 for no file.
EM_JS(double, gravelock_changed_at, (const char* file), {
  try {
    return FS.stat(UTF8ToString(file)).mtime.getTime();
  } catch (e) {
    return 0;
  }
});

// Newest change to the save, its log or the best run kept beside it.
double NewestChange() {
  static const std::string save = gl::BrowserSave::kFile;
  static const std::string files[] = {save, save + "-wal", gl::BestRunPath(save).string()};
  double newest = 0;
  for (const std::string& file : files) newest = std::max(newest, gravelock_changed_at(file.c_str()));
  return newest;
}

}  // namespace

namespace gl {

bool BrowserSave::StorageLoaded() { return gravelock_storage_loaded() != 0; }

bool BrowserSave::Changed() const { return NewestChange() > syncedUpTo_; }

void BrowserSave::Frame(double nowSeconds) {
  if (syncing_ || !Changed()) return;
  if (nowSeconds - lastSyncStart_ >= kSyncSpacing) Sync(nowSeconds);
}

void BrowserSave::Flush() {
  if (syncing_) {
    flushAfter_ = true;
    return;
  }
  Sync(emscripten_get_now() / 1000.0);
}

void BrowserSave::Sync(double nowSeconds) {
  // 1. What goes with the save, then the log back into the file, so the browser
  //    keeps one small file and an empty log.
  if (beforeSync) beforeSync();
  store_.CheckpointNow();
  // 2. Everything changed up to now goes with this sync.
  syncedUpTo_ = gravelock_date_now();
  lastSyncStart_ = nowSeconds;
  syncing_ = true;
  ++syncs_;
  gravelock_start_sync();
}

void BrowserSave::Synced(bool ok) {
  syncing_ = false;
  if (!ok) {
    // Tried again with the next frame that sees a change; the game goes on.
    if (failedSyncs_++ == 0) std::cerr << "gravelock: the browser did not keep the save; trying again\n";
    syncedUpTo_ = 0;
  }
  if (flushAfter_) {
    flushAfter_ = false;
    Flush();
  }
}

}  // namespace gl
