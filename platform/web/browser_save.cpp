#include "platform/web/browser_save.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <iostream>
#include <string>

#include "platform/store/sqlite_store.h"

namespace {

EM_JS(int, gravelock_storage_loaded, (), { return Module.gravelockStorageLoaded ? 1 : 0; });
EM_JS(void, gravelock_start_sync, (), { Module.gravelockSync(); });
// The clock the browser's file system stamps files with.
EM_JS(double, gravelock_date_now, (), { return Date.now(); });

// Newest change to the save or its log, in wall-clock ms (the browser's file
// system stamps files with Date.now()).
double NewestChange() {
  double newest = 0;
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    const std::string file = std::string(gl::BrowserSave::kFile) + suffix;
    if (::stat(file.c_str(), &st) == 0) {
      const double ms = static_cast<double>(st.st_mtim.tv_sec) * 1000.0 + static_cast<double>(st.st_mtim.tv_nsec) / 1e6;
      if (ms > newest) newest = ms;
    }
  }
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
  // 1. The log back into the file, so the browser keeps one small file and an empty log.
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
