// The editor's sound in an AudioWorklet: the page renders the editor's stream (the same
// steps, sample for sample, as the desktop's) and hands it over in small chunks; this
// plays them in order. While chunks come it tells the page after every block how many
// frames it has taken, so the page tops the queue up to its small lead; otherwise now
// and then. A late chunk is silence, never a skip: the steps keep their places in the
// stream. Each report also says the loudest sample since the last, the blocks that ran
// dry while more was coming, and the context frame of the first sound after at least a
// block of silence.
const BLOCK = 128;

class EditorSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];    // [left, right] Float32Arrays
    this.offset = 0;     // frames of the first chunk already played
    this.more = false;   // the page said more follows the last chunk
    this.played = 0;     // frames played, silence included
    this.taken = 0;      // frames taken from chunks
    this.peak = 0;
    this.starved = 0;    // blocks that ran dry while more was coming
    this.quiet = BLOCK;  // silent frames played since the last sound
    this.soundAt = -1;   // context frame of the first sound after silence, not yet reported
    this.untilReport = 0;
    this.port.onmessage = ({ data }) => {
      if (data.clear) {
        this.chunks = [];
        this.offset = 0;
        this.more = false;
      } else if (!data.left) {
        this.more = data.more;
      } else {
        this.chunks.push([data.left, data.right]);
        this.more = data.more;
      }
    };
  }

  process(_inputs, outputs) {
    const [left, right] = outputs[0];
    const streaming = this.chunks.length > 0;
    let filled = 0;
    while (filled < left.length && this.chunks.length > 0) {
      const [chunkLeft, chunkRight] = this.chunks[0];
      const count = Math.min(left.length - filled, chunkLeft.length - this.offset);
      left.set(chunkLeft.subarray(this.offset, this.offset + count), filled);
      for (let i = this.offset; i < this.offset + count; i += 1) {
        const level = Math.max(Math.abs(chunkLeft[i]), Math.abs(chunkRight[i]));
        if (level === 0) {
          this.quiet += 1;
        } else {
          if (this.quiet >= BLOCK && this.soundAt < 0) this.soundAt = currentFrame + filled + i - this.offset;
          this.quiet = 0;
        }
        this.peak = Math.max(this.peak, level);
      }
      right?.set(chunkRight.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      if (this.offset === chunkLeft.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (filled < left.length) {
      if (this.more) this.starved += 1;
      this.quiet += left.length - filled;
    }
    left.fill(0, filled);
    right?.fill(0, filled);
    this.played += left.length;
    this.taken += filled;
    this.untilReport -= left.length;
    if (streaming || this.untilReport <= 0) {
      this.port.postMessage({ played: this.played, taken: this.taken, peak: this.peak,
        starved: this.starved, soundAt: this.soundAt });
      this.peak = 0;
      this.soundAt = -1;
      this.untilReport = 4096;
    }
    return true;
  }
}

registerProcessor('zqk-editor-sound', EditorSound);
