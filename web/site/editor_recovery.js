// Recovery copies in the browser: the song with unsaved changes kept in the origin's
// IndexedDB, on the desktop's schedule (the module's: zqk_editor_recovery_ms), removed by
// a save and kept by a close without one, offered back when the same song is opened
// again. As on the desktop, a declined offer removes the copy, and a copy that cannot be
// used is kept aside under a ".broken" name and the user is told.
const MAX_KEPT_ASIDE = 999;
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

// The module's schedule and texts (English: the page shows them in the user's language).
export function recoveryRules(exports) {
  const text = (which) => {
    const start = exports.zqk_editor_recovery_text(which);
    const memory = new Uint8Array(exports.memory.buffer); // after the call, which may grow it
    let end = start;
    while (memory[end] !== 0) end += 1;
    return new TextDecoder().decode(memory.subarray(start, end));
  };
  return {
    quietMs: exports.zqk_editor_recovery_ms(0),
    intervalMs: exports.zqk_editor_recovery_ms(1),
    question: text(0),
    questionCaption: text(1),
    broken: text(2),
    caption: text(3),
  };
}

// The record kept for the song named `name`: undefined when none.
async function recoveryRecord(name) {
  try {
    return await request((await store('readonly')).get(name));
  } catch {
    return undefined;
  }
}

// The song bytes a record holds, or null when it holds none.
function copyBytes(record) {
  const bytes = record?.bytes;
  if (!(bytes instanceof ArrayBuffer || ArrayBuffer.isView(bytes)) || bytes.byteLength === 0) return null;
  return new Uint8Array(bytes.buffer ?? bytes, bytes.byteOffset ?? 0, bytes.byteLength);
}

// The copy kept for the song named `name`, or null (none, or none that holds a song).
export async function recoveryCopy(name) {
  return copyBytes(await recoveryRecord(name));
}

// Moves the copy to the first free kept-aside name ("NAME.broken", "NAME.2.broken", ...);
// that name, or null when it could not.
export async function keepCopyAside(name) {
  try {
    const copies = await store('readwrite');
    const record = await request(copies.get(name));
    if (record === undefined) return null;
    for (let number = 1; number <= MAX_KEPT_ASIDE; number += 1) {
      const aside = number === 1 ? `${name}.broken` : `${name}.${number}.broken`;
      // Never onto a copy kept aside earlier.
      if (await request(copies.getKey(aside)) !== undefined) continue;
      await request(copies.put(record, aside));
      await request(copies.delete(name));
      return aside;
    }
  } catch { /* left where it was */ }
  return null;
}

// The offer when the song named `name` is opened with `bytes` (null: a new song, no
// file): the bytes to open and whether they are the copy's. `ask(text, caption)`
// resolves true for Yes; `tell(text, caption, keptName)` shows a message.
export async function offerRecovery(name, bytes, rules, { ask, tell }) {
  const record = await recoveryRecord(name);
  if (record === undefined) return { bytes, restored: false };
  const copy = copyBytes(record);
  if (!copy) {
    const aside = await keepCopyAside(name);
    await tell(rules.broken, rules.caption, aside ?? name);
    return { bytes, restored: false };
  }
  // A new song's copy is offered too: the page has no folder where a copy kept aside
  // could be found again.
  if (bytes && copy.length === bytes.length && copy.every((v, i) => v === bytes[i])) {
    return { bytes, restored: false };
  }
  if (await ask(rules.question, rules.questionCaption)) return { bytes: copy, restored: true };
  await removeRecoveryCopy(name);
  return { bytes, restored: false };
}

export async function removeRecoveryCopy(name) {
  try {
    await request((await store('readwrite')).delete(name));
  } catch { /* nothing kept */ }
}

// Follows one song's changes and writes its copy when the schedule says so.
export class RecoveryKeeper {
  constructor(name, songBytes, { quietMs, intervalMs }) {
    this.name = name;
    this.songBytes = songBytes;  // () => the song's bytes now
    this.quietMs = quietMs;
    this.intervalMs = intervalMs;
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
    if (!this.pending || now - this.lastWrite < this.intervalMs) return;
    const quiet = now - this.lastChange >= this.quietMs;
    const long = now - this.pendingSince >= this.intervalMs;
    if (quiet || long) this.writeNow(now);
  }

  // Milliseconds from `now` until afterFrame would write, with no change meanwhile
  // (Infinity: nothing to write).
  dueIn(now) {
    if (!this.pending) return Infinity;
    const due = Math.max(this.lastWrite + this.intervalMs,
      Math.min(this.lastChange + this.quietMs, this.pendingSince + this.intervalMs));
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
