// The editor's sound in an AudioWorklet: the page renders the editor's stream (the same
// steps, sample for sample, as the desktop's) and hands it over in chunks; this plays
// them in order and tells the page now and then how many frames it has played and the
// loudest sample since. A late chunk is silence, never a skip: the steps keep their
// places in the stream.
class EditorSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];    // [left, right] Float32Arrays
    this.offset = 0;     // frames of the first chunk already played
    this.played = 0;
    this.peak = 0;
    this.untilReport = 0;
    this.port.onmessage = ({ data }) => {
      if (data.clear) {
        this.chunks = [];
        this.offset = 0;
      } else {
        this.chunks.push(data);
      }
    };
  }

  process(_inputs, outputs) {
    const [left, right] = outputs[0];
    let filled = 0;
    while (filled < left.length && this.chunks.length > 0) {
      const [chunkLeft, chunkRight] = this.chunks[0];
      const count = Math.min(left.length - filled, chunkLeft.length - this.offset);
      left.set(chunkLeft.subarray(this.offset, this.offset + count), filled);
      for (let i = this.offset; i < this.offset + count; i += 1) {
        this.peak = Math.max(this.peak, Math.abs(chunkLeft[i]), Math.abs(chunkRight[i]));
      }
      right?.set(chunkRight.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      if (this.offset === chunkLeft.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    left.fill(0, filled);
    right?.fill(0, filled);
    this.played += left.length;
    this.untilReport -= left.length;
    if (this.untilReport <= 0) {
      this.port.postMessage({ played: this.played, peak: this.peak });
      this.peak = 0;
      this.untilReport = 4096;
    }
    return true;
  }
}

registerProcessor('zqk-editor-sound', EditorSound);
