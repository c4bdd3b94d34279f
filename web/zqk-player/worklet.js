// The AudioWorklet processor: a zqk.wasm instance of its own renders each 128-frame
// block on the audio thread, so the music goes on while the page is busy or hidden.
import { startEngine } from './engine.js';

const blockFrames = 128;

class ZqkPlayerProcessor extends AudioWorkletProcessor {
  constructor({ processorOptions: { module, bytes, loop, volume, playing } }) {
    super();
    this.playing = playing;
    this.position = -1;
    try {
      this.engine = startEngine(module);
      const song = this.engine.loadSong(bytes);
      this.player = this.engine.newPlayer(song, sampleRate); // the context's own rate
      this.engine.zqk.zqk_song_free(song);
      this.engine.zqk.zqk_player_set_loop(this.player, loop ? 1 : 0);
      this.engine.zqk.zqk_player_set_volume(this.player, volume);
      this.buffer = this.engine.alloc(blockFrames * 2 * 4);
      this.port.onmessage = ({ data }) => this.command(data);
      this.port.postMessage({ type: 'ready' });
    } catch (error) {
      this.engine = null;
      this.port.postMessage({ type: 'error', message: error.message });
    }
  }

  command({ type, value }) {
    if (type === 'close') {
      this.engine = null; // process() returns false: the processor may go
      return;
    }
    const zqk = this.engine.zqk;
    if (type === 'play') this.playing = true;
    else if (type === 'stop') this.playing = false;
    else if (type === 'rewind') {
      zqk.zqk_player_rewind(this.player);
      this.position = -1;
    } else if (type === 'loop') zqk.zqk_player_set_loop(this.player, value ? 1 : 0);
    else if (type === 'volume') zqk.zqk_player_set_volume(this.player, value);
  }

  // The block's samples in the module's memory; a new view only when memory has grown,
  // so the audio thread makes no garbage.
  samplesView(memory) {
    if (this.samples?.buffer !== memory) {
      this.samples = new Float32Array(memory, this.buffer, blockFrames * 2);
    }
    return this.samples;
  }

  process(_inputs, outputs) {
    if (!this.engine) return false;
    if (!this.playing) return true; // the outputs come zeroed
    const left = outputs[0][0];
    const right = outputs[0][1];
    const zqk = this.engine.zqk;
    const frames = Math.min(left.length, blockFrames);
    const made = zqk.zqk_player_render_f32(this.player, this.buffer, frames) >>> 0;
    const samples = this.samplesView(zqk.memory.buffer);
    for (let i = 0; i < made; ++i) {
      left[i] = samples[2 * i];
      right[i] = samples[2 * i + 1];
    }
    const position = zqk.zqk_player_position(this.player);
    if (position !== this.position) {
      this.position = position;
      this.port.postMessage({ type: 'step', position });
    }
    if (made < frames) {
      this.playing = false;
      this.port.postMessage({ type: 'ended' });
    }
    return true;
  }
}

registerProcessor('zqk-player', ZqkPlayerProcessor);
