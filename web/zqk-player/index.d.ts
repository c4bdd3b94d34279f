// Types of zqk-player: ZQK songs in a web page.

export interface RenderOptions {
  /** Output rate in Hz (default 22050, the engine's own; other rates need rate conversion). */
  rate?: number;
  /** Stereo frames to render (default: the song once through). */
  frames?: number;
  /** Loop between the song's loop points (default true). */
  loop?: boolean;
}

export declare class Song {
  /** Steps in every track. */
  readonly steps: number;
  /** Milliseconds per step. */
  readonly stepMs: number;
  /** First step of the loop (may lie outside the song). */
  readonly loopStart: number;
  /** Step at which the loop wraps (exclusive). */
  readonly loopEnd: number;
  /** The song file's bytes. */
  readonly bytes: Uint8Array;
  /** Interleaved stereo samples from the song's start; shorter when a song with loop off ends. */
  render(options?: RenderOptions): Int16Array;
  /** The same as floats from -1 to 1. */
  renderFloat(options?: RenderOptions): Float32Array;
  /** Frees the song; players made from it keep playing. */
  free(): void;
}

export interface StepEvent extends CustomEvent<{ position: number }> {}

export declare class ZqkPlayerNode extends AudioWorkletNode {
  play(): void;
  /** Stops where it is; play goes on from there. */
  stop(): void;
  /** Back to step 0. */
  rewind(): void;
  /** Ends the node for good: it falls silent and its engine's memory can go. */
  close(): void;
  readonly playing: boolean;
  /** The step sounding now, -1 before the first. */
  readonly position: number;
  loop: boolean;
  /** Gain from 0 to 1. */
  volume: number;
  addEventListener(type: 'step', listener: (event: StepEvent) => void, options?: boolean | AddEventListenerOptions): void;
  addEventListener(type: 'ended', listener: (event: Event) => void, options?: boolean | AddEventListenerOptions): void;
  addEventListener(type: string, listener: EventListenerOrEventListenerObject, options?: boolean | AddEventListenerOptions): void;
}

/** Loads a song from its file's bytes; rejects with the library's message for a bad file. */
export declare function loadSong(bytes: Uint8Array | ArrayBuffer): Promise<Song>;

export interface PlayerOptions {
  /** Loop between the song's loop points (default true). */
  loop?: boolean;
  /** Gain from 0 to 1 (default 1). */
  volume?: number;
  /** Playing from the first block rendered (default false), as an OfflineAudioContext needs. */
  playing?: boolean;
}

/**
 * A player node for the song, playing at the context's rate inside an AudioWorklet.
 * Rejects with the library's message when the engine cannot play there.
 */
export declare function createPlayer(context: BaseAudioContext, song: Song, options?: PlayerOptions): Promise<ZqkPlayerNode>;
