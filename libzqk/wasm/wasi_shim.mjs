// The little of WASI that zqk.wasm needs when it runs in a browser or in node without
// node's own WASI: no files (songs come through memory), a clock, and the standard
// streams to the console. Every import the module may name is present; those that
// touch files answer "bad file descriptor".
//
//     const shim = wasiShim();
//     const { instance } = await WebAssembly.instantiate(bytes, shim.imports);
//     shim.attach(instance);
//     instance.exports._initialize();
const EBADF = 8;
const ENOSYS = 52;
const ENOTCAPABLE = 76;

export function wasiShim({ log = console.log, error = console.error } = {}) {
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const lines = { 1: '', 2: '' };
  // An AudioWorklet's scope has neither TextDecoder nor performance: the text is made
  // only when the module writes, and the clock falls back to Date.
  let decoder = null;
  const now = () => (globalThis.performance ? performance.now() : Date.now());

  const imports = {
    clock_time_get(_id, _precision, out) {
      const ns = BigInt(Math.round(now() * 1e6));
      view().setBigUint64(out, ns, true);
      return 0;
    },
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) return EBADF;
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const base = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        decoder ??= new TextDecoder();
        lines[fd] += decoder.decode(new Uint8Array(memory.buffer, base, length));
        total += length;
      }
      const parts = lines[fd].split('\n');
      lines[fd] = parts.pop();
      for (const line of parts) (fd === 1 ? log : error)(line);
      view().setUint32(written, total, true);
      return 0;
    },
    fd_close: () => EBADF,
    fd_fdstat_get: () => EBADF,
    fd_fdstat_set_flags: () => EBADF,
    fd_prestat_get: () => EBADF,  // no preopened folders: files cannot be opened
    fd_prestat_dir_name: () => EBADF,
    fd_read: () => EBADF,
    fd_seek: () => EBADF,
    path_open: () => ENOTCAPABLE,
    environ_get: () => 0,
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    },
    random_get: () => ENOSYS,
    proc_exit(code) {
      throw new Error(`zqk.wasm exited with status ${code}`);
    },
  };
  return {
    imports: { wasi_snapshot_preview1: imports },
    attach(instance) {
      memory = instance.exports.memory;
    },
  };
}
