// The web player: the desktop player's four buttons (rewind, play, stop, open) over its
// picture, and songs from a file chooser, a dropped file, ?src=URL or a #s= link.
import { loadSong, createPlayer } from './zqk-player/index.js';
import { songLink, songFromFragment } from './song_link.js';

const $ = (id) => document.getElementById(id);
const face = $('face');

const state = {
  song: null,     // the loaded Song
  name: '',       // where it came from, for the status line
  context: null,  // made on the first play: browsers start sound only after a click
  player: null,   // the node playing `song`
  starting: null, // the promise of a node being made
};

function showMessage(text) {
  $('message').textContent = text;
  $('message').hidden = !text;
}

function showStatus() {
  const { song, player, name } = state;
  if (!song) return;
  const position = player ? player.position : -1;
  const step = position < 0 ? '-' : String(position);
  const mode = player && player.playing ? 'playing' : 'stopped';
  $('status').textContent = `${name}: step ${step} of ${song.steps} (${mode}, ${song.stepMs} ms a step)`;
}

// Runs a handler so that a failure becomes a message in the page, never an uncaught error.
function guarded(action) {
  return async (event) => {
    try {
      await action(event);
    } catch (error) {
      showMessage(error.message || String(error));
    }
  };
}

// `source` names where the bytes came from in a message: a file's name or "The link".
async function useSong(bytes, name, source = name) {
  let song;
  try {
    song = await loadSong(bytes);
  } catch (error) {
    throw new Error(`${source} holds no song we can play. ${error.message}`);
  }
  stopPlayer();
  state.song = song;
  state.name = name;
  showMessage('');
  $('copy-link').disabled = false;
  $('link').hidden = true;
  showStatus();
}

function stopPlayer() {
  if (state.player) {
    state.player.close();
    state.player = null;
  }
  state.starting = null;
}

// The node for the current song, made once per song.
function playerForSong() {
  if (!state.starting) {
    const song = state.song;
    // The device's own rate: the engine converts to it with libsamplerate.
    state.context ??= new AudioContext();
    state.starting = createPlayer(state.context, song).then((player) => {
      player.connect(state.context.destination);
      player.addEventListener('step', showStatus);
      if (state.song === song) state.player = player;
      else player.close(); // another song came while this one was being set up
      return player;
    });
    state.starting.catch(() => { state.starting = null; });
  }
  return state.starting;
}

async function play() {
  if (!state.song) return;
  const player = await playerForSong();
  await state.context.resume();
  player.play();
  window.zqkPlayer = player; // for the page's tests and the console
  showStatus();
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await useSong(bytes, file.name);
}

async function openFromAddress() {
  const fromLink = await songFromFragment(location.hash);
  if (fromLink) return useSong(fromLink, 'The song from the link', 'The link');
  const src = new URLSearchParams(location.search).get('src');
  if (!src) return;
  let response;
  try {
    response = await fetch(new URL(src, location.href));
  } catch {
    throw new Error(`${src} could not be fetched.`);
  }
  if (!response.ok) throw new Error(`${src} could not be fetched (${response.status} ${response.statusText}).`);
  const name = decodeURIComponent(new URL(response.url).pathname.split('/').pop() || src);
  return useSong(new Uint8Array(await response.arrayBuffer()), name);
}

async function copyLink() {
  if (!state.song) return;
  const page = location.href.split('#')[0].split('?')[0];
  const link = await songLink(page, state.song.bytes);
  history.replaceState(null, '', link);
  $('link').value = link;
  $('link').hidden = false;
  $('link').select();
  try {
    await navigator.clipboard.writeText(link);
    $('status').textContent = 'The link is copied.';
  } catch {
    $('status').textContent = 'Copy the selected link.';
  }
}

function fitScale() {
  const scale = Math.max(1, Math.min(4, Math.floor((innerWidth - 32) / 196)));
  face.style.setProperty('--scale', scale);
}

$('rewind').addEventListener('click', guarded(() => {
  state.player?.rewind();
  showStatus();
}));
$('play').addEventListener('click', guarded(play));
$('stop').addEventListener('click', guarded(() => {
  state.player?.stop();
  showStatus();
}));
$('open').addEventListener('click', () => {
  state.player?.stop();
  showStatus();
  $('chooser').click();
});
$('chooser').addEventListener('change', guarded(async () => {
  const [file] = $('chooser').files;
  $('chooser').value = '';
  if (file) await openFile(file);
}));
$('copy-link').addEventListener('click', guarded(copyLink));

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  face.classList.add('dropping');
});
document.addEventListener('dragleave', () => face.classList.remove('dropping'));
document.addEventListener('drop', guarded(async (event) => {
  event.preventDefault();
  face.classList.remove('dropping');
  const [file] = event.dataTransfer.files;
  if (file) await openFile(file);
}));
window.addEventListener('hashchange', guarded(openFromAddress));
window.addEventListener('resize', fitScale);

fitScale();
guarded(openFromAddress)();
