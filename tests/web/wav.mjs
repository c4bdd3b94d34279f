// The samples of a 16-bit WAV file's data chunk, in node or in a page.
export function wavSamples(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = String.fromCharCode(...bytes.subarray(at, at + 4));
    const length = data.getUint32(at + 4, true);
    if (id === 'data') return new Int16Array(bytes.slice(at + 8, at + 8 + length).buffer);
    at += 8 + length + (length & 1);
  }
  throw new Error('no data chunk');
}
