// Recovery copies in the browser: the song with unsaved changes kept in the origin's
// IndexedDB, on the desktop's schedule (2 s after the last change, at most every 10 s),
// removed by a save and kept by a close without one, offered back when the same song is
// opened again.
const QUIET_MS = 2000;
const INTERVAL_MS = 10000;
const STORE = 'copies';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

let database = null;
async function store(mode) {
  database ??= await new Promise((resolve, reject) => {
    const open = indexedDB.open('zqk-editor-recovery', 1);
    open.onupgradeneeded = () => open.result.createObjectStore(STORE);
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  return database.transaction(STORE, mode).objectStore(STORE);
}

// The copy kept for the song named `name`, or null.
export async function recoveryCopy(name) {
  try {
    const copy = await request((await store('readonly')).get(name));
    return copy ? new Uint8Array(copy.bytes) : null;
  } catch {
    return null;
  }
}

export async function removeRecoveryCopy(name) {
  try {
    await request((await store('readwrite')).delete(name));
  } catch { /* nothing kept */ }
}

// Follows one song's changes and writes its copy when the schedule says so.
export class RecoveryKeeper {
  constructor(name, songBytes) {
    this.name = name;
    this.songBytes = songBytes;  // () => the song's bytes now
    this.seen = null;
    this.pending = false;
    this.lastChange = 0;
    this.pendingSince = 0;
    this.lastWrite = -Infinity;
    this.failed = false;
  }

  // Once per frame: `changes` grows with every change of the song.
  afterFrame(changes, now) {
    if (this.seen === null) this.seen = changes;
    if (changes !== this.seen) {
      this.seen = changes;
      this.lastChange = now;
      if (!this.pending) this.pendingSince = now;
      this.pending = true;
    }
    if (!this.pending || now - this.lastWrite < INTERVAL_MS) return;
    const quiet = now - this.lastChange >= QUIET_MS;
    const long = now - this.pendingSince >= INTERVAL_MS;
    if (quiet || long) this.writeNow(now);
  }

  // Milliseconds from `now` until afterFrame would write, with no change meanwhile
  // (Infinity: nothing to write).
  dueIn(now) {
    if (!this.pending) return Infinity;
    const due = Math.max(this.lastWrite + INTERVAL_MS,
      Math.min(this.lastChange + QUIET_MS, this.pendingSince + INTERVAL_MS));
    return Math.max(0, due - now);
  }

  writeNow(now = performance.now()) {
    this.pending = false;
    this.lastWrite = now;
    const bytes = this.songBytes();
    store('readwrite')
      .then((copies) => request(copies.put({ bytes, writtenAt: Date.now() }, this.name)))
      .then(() => { this.failed = false; })
      .catch(() => { this.failed = true; this.pending = true; });
  }

  // A save: the copy goes.
  saved() {
    this.pending = false;
    removeRecoveryCopy(this.name);
  }
}
