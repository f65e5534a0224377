// The save in the browser. The store's file lives in a folder that the page
// loads from the browser's own storage (IndexedDB) before the game starts
// (storage.js); the store writes to that copy in memory, committed before each
// SetInt returns, and a sync copies the folder back to the browser's storage
// (the best run kept beside the save with it). So a write is kept once the
// next sync after it has finished, and is lost with the browser's site data.
//
// Easy to break: a sync stores the files that had changed when it began, so
// nothing moves the log into the file while a sync runs (the browser would
// keep an emptied log without the file it went into).
#pragma once

#include <cstdint>
#include <functional>

namespace gl {

class SqliteStore;

class BrowserSave {
 public:
  static constexpr const char* kFolder = "/save";
  static constexpr const char* kFile = "/save/progress.db";
  // At most one sync a second while writes come in.
  static constexpr double kSyncSpacing = 1.0;

  // Whether the browser's storage could be loaded into kFolder before main.
  static bool StorageLoaded();

  explicit BrowserSave(SqliteStore& store) : store_(store) {}

  // Called as each sync begins, so what it writes goes with it: the page keeps
  // the best run on screen so far, as the page may be closed on its death screen.
  std::function<void()> beforeSync;

  // Once per frame, after its steps: a sync when a write waits and the last
  // sync began at least kSyncSpacing ago.
  void Frame(double nowSeconds);
  // The page is hidden or left: a sync now, or right after the running one.
  void Flush();
  // The browser finished a sync.
  void Synced(bool ok);

  // A write not yet kept by the browser: changed since the last sync began, or a sync still running.
  bool Pending() const { return syncing_ || Changed(); }
  int syncs() const { return syncs_; }
  int failedSyncs() const { return failedSyncs_; }

 private:
  bool Changed() const;
  void Sync(double nowSeconds);

  SqliteStore& store_;
  bool syncing_ = false;
  bool flushAfter_ = false;
  double lastSyncStart_ = -1e9;
  double syncedUpTo_ = 0;  // wall-clock ms: files changed after it wait for a sync
  int syncs_ = 0;
  int failedSyncs_ = 0;
};

}  // namespace gl
