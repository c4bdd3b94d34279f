// The editor module's WASI: its files live in the page's memory (one folder, "/"), so the
// editor opens and saves songs with its own file code; the page puts songs in and takes
// saved ones out. A clock, and the standard streams to the console. Ours, and only what
// the module imports.
const ESUCCESS = 0;
const EBADF = 8;
const EEXIST = 20;
const EINVAL = 28;
const EISDIR = 31;
const ENOENT = 44;
const ENOTDIR = 54;
const FILETYPE_CHARACTER_DEVICE = 2;
const FILETYPE_DIRECTORY = 3;
const FILETYPE_REGULAR_FILE = 4;
const OFLAG_CREAT = 1;
const OFLAG_DIRECTORY = 2;
const OFLAG_EXCL = 4;
const OFLAG_TRUNC = 8;
const FDFLAG_APPEND = 1;
const ROOT_FD = 3;

export class MemoryFiles {
  constructor({ log = console.log, error = console.error } = {}) {
    this.files = new Map();   // "/name" -> Uint8Array (exact size)
    this.renamed = [];        // paths a rename has just replaced (a save ends so)
    this.memory = null;
    this.log = log;
    this.error = error;
  }

  put(path, bytes) { this.files.set(path, new Uint8Array(bytes)); }
  get(path) { return this.files.get(path) ?? null; }
  // The paths replaced by renames since the last call.
  takeRenamed() {
    const paths = this.renamed;
    this.renamed = [];
    return paths;
  }

  // WASI imports for WebAssembly.instantiate.
  imports() {
    const fds = new Map([[ROOT_FD, { dir: true }]]);
    let nextFd = ROOT_FD + 1;
    const lines = { 1: '', 2: '' };
    const files = this.files;
    const view = () => new DataView(this.memory.buffer);
    const bytes = (pointer, length) => new Uint8Array(this.memory.buffer, pointer, length);
    const text = (pointer, length) => new TextDecoder().decode(bytes(pointer, length).slice());
    // Paths come relative to the one folder; "." and "./x" name it and x in it.
    const resolve = (pointer, length) => {
      const name = text(pointer, length).replace(/^(\.\/)+/, '').replace(/^\/+/, '');
      return name === '.' || name === '' ? '/' : `/${name}`;
    };
    const writeStat = (out, type, size) => {
      const v = view();
      for (let i = 0; i < 64; i += 8) v.setBigUint64(out + i, 0n, true);
      v.setUint8(out + 16, type);
      v.setBigUint64(out + 24, 1n, true);
      v.setBigUint64(out + 32, BigInt(size), true);
    };
    const grow = (path, needed) => {
      const old = files.get(path);
      if (old.length >= needed) return old;
      const grown = new Uint8Array(needed);
      grown.set(old);
      files.set(path, grown);
      return grown;
    };

    const wasi = {
      clock_time_get(_id, _precision, out) {
        view().setBigUint64(out, BigInt(Math.round(performance.now() * 1e6)), true);
        return ESUCCESS;
      },
      fd_prestat_get(fd, out) {
        if (fd !== ROOT_FD) return EBADF;
        view().setUint8(out, 0);
        view().setUint32(out + 4, 1, true);
        return ESUCCESS;
      },
      fd_prestat_dir_name(fd, pointer, length) {
        if (fd !== ROOT_FD || length < 1) return EBADF;
        bytes(pointer, 1)[0] = 0x2f;
        return ESUCCESS;
      },
      fd_fdstat_get(fd, out) {
        const open = fds.get(fd);
        let type;
        if (fd <= 2) type = FILETYPE_CHARACTER_DEVICE;
        else if (!open) return EBADF;
        else type = open.dir ? FILETYPE_DIRECTORY : FILETYPE_REGULAR_FILE;
        const v = view();
        v.setUint8(out, type);
        v.setUint16(out + 2, open?.append ? FDFLAG_APPEND : 0, true);
        v.setBigUint64(out + 8, 0xffffffffffffffffn, true);
        v.setBigUint64(out + 16, 0xffffffffffffffffn, true);
        return ESUCCESS;
      },
      fd_fdstat_set_flags(fd, flags) {
        const open = fds.get(fd);
        if (!open) return EBADF;
        open.append = (flags & FDFLAG_APPEND) !== 0;
        return ESUCCESS;
      },
      fd_filestat_get(fd, out) {
        const open = fds.get(fd);
        if (!open) return EBADF;
        if (open.dir) writeStat(out, FILETYPE_DIRECTORY, 0);
        else writeStat(out, FILETYPE_REGULAR_FILE, files.get(open.path)?.length ?? 0);
        return ESUCCESS;
      },
      path_filestat_get(_fd, _flags, pointer, length, out) {
        const path = resolve(pointer, length);
        if (path === '/') writeStat(out, FILETYPE_DIRECTORY, 0);
        else if (files.has(path)) writeStat(out, FILETYPE_REGULAR_FILE, files.get(path).length);
        else return ENOENT;
        return ESUCCESS;
      },
      path_open(_dirFd, _dirFlags, pointer, length, oflags, _rights, _inherited, fdflags, out) {
        const path = resolve(pointer, length);
        if (path === '/') {
          if (oflags & OFLAG_EXCL) return EEXIST;
          fds.set(nextFd, { dir: true });
        } else {
          if (oflags & OFLAG_DIRECTORY) return ENOTDIR;
          if (files.has(path)) {
            if ((oflags & OFLAG_CREAT) && (oflags & OFLAG_EXCL)) return EEXIST;
            if (oflags & OFLAG_TRUNC) files.set(path, new Uint8Array(0));
          } else if (oflags & OFLAG_CREAT) {
            files.set(path, new Uint8Array(0));
          } else {
            return ENOENT;
          }
          fds.set(nextFd, { path, position: 0, size: files.get(path).length,
            append: (fdflags & FDFLAG_APPEND) !== 0 });
        }
        view().setUint32(out, nextFd, true);
        nextFd += 1;
        return ESUCCESS;
      },
      fd_read(fd, iovs, count, out) {
        const open = fds.get(fd);
        if (!open) return EBADF;
        if (open.dir) return EISDIR;
        const data = files.get(open.path) ?? new Uint8Array(0);
        const size = Math.min(open.size, data.length);
        let total = 0;
        for (let i = 0; i < count; i += 1) {
          const base = view().getUint32(iovs + 8 * i, true);
          const length = view().getUint32(iovs + 8 * i + 4, true);
          const chunk = data.subarray(open.position, Math.min(size, open.position + length));
          bytes(base, chunk.length).set(chunk);
          open.position += chunk.length;
          total += chunk.length;
          if (chunk.length < length) break;
        }
        view().setUint32(out, total, true);
        return ESUCCESS;
      },
      fd_write: (fd, iovs, count, out) => {
        let total = 0;
        if (fd === 1 || fd === 2) {
          for (let i = 0; i < count; i += 1) {
            const base = view().getUint32(iovs + 8 * i, true);
            const length = view().getUint32(iovs + 8 * i + 4, true);
            lines[fd] += text(base, length);
            total += length;
          }
          const parts = lines[fd].split('\n');
          lines[fd] = parts.pop();
          for (const line of parts) (fd === 1 ? this.log : this.error)(line);
        } else {
          const open = fds.get(fd);
          if (!open) return EBADF;
          if (open.dir) return EISDIR;
          if (open.append) open.position = open.size;
          for (let i = 0; i < count; i += 1) {
            const base = view().getUint32(iovs + 8 * i, true);
            const length = view().getUint32(iovs + 8 * i + 4, true);
            const end = open.position + length;
            const data = grow(open.path, Math.max(end, open.size));
            data.set(bytes(base, length), open.position);
            open.position = end;
            open.size = Math.max(open.size, end);
            total += length;
          }
          const data = files.get(open.path);
          if (data.length !== open.size) files.set(open.path, data.slice(0, open.size));
        }
        view().setUint32(out, total, true);
        return ESUCCESS;
      },
      fd_seek(fd, offset, whence, out) {
        const open = fds.get(fd);
        if (!open || open.dir) return EBADF;
        const base = whence === 0 ? 0 : whence === 1 ? open.position : open.size;
        const position = base + Number(offset);
        if (position < 0) return EINVAL;
        open.position = position;
        view().setBigUint64(out, BigInt(position), true);
        return ESUCCESS;
      },
      fd_sync: (fd) => (fds.has(fd) ? ESUCCESS : EBADF),
      fd_close(fd) {
        if (!fds.has(fd) || fd === ROOT_FD) return EBADF;
        fds.delete(fd);
        return ESUCCESS;
      },
      fd_readdir(fd, _buffer, _length, _cookie, out) {
        if (!fds.get(fd)?.dir) return ENOTDIR;
        view().setUint32(out, 0, true);
        return ESUCCESS;
      },
      path_rename: (_fd, oldPointer, oldLength, _newFd, newPointer, newLength) => {
        const from = resolve(oldPointer, oldLength);
        const to = resolve(newPointer, newLength);
        if (!files.has(from)) return ENOENT;
        files.set(to, files.get(from));
        files.delete(from);
        for (const open of fds.values()) if (open.path === from) open.path = to;
        this.renamed.push(to);
        return ESUCCESS;
      },
      path_unlink_file(_fd, pointer, length) {
        const path = resolve(pointer, length);
        return files.delete(path) ? ESUCCESS : ENOENT;
      },
      environ_get: () => ESUCCESS,
      environ_sizes_get(count, size) {
        view().setUint32(count, 0, true);
        view().setUint32(size, 0, true);
        return ESUCCESS;
      },
      proc_exit(code) {
        throw new Error(`zqk-editor.wasm exited with status ${code}`);
      },
    };
    return { wasi_snapshot_preview1: wasi };
  }

  attach(instance) {
    this.memory = instance.exports.memory;
  }
}
