// A song as a link: player.html#s=DATA, DATA the song's bytes raw-deflated, in base64url,
// optionally followed by &n=NAME, the song's name. `zqk link` writes the same links.

async function throughStream(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

export function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Null when the text is not base64url.
export function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The link to `page` (a URL without its fragment) that holds the song's bytes (and its
// name, when given).
export async function songLink(page, bytes, name = '') {
  const packed = await throughStream(bytes, new CompressionStream('deflate-raw'));
  const named = name ? `&n=${encodeURIComponent(name)}` : '';
  return `${page}#s=${toBase64Url(packed)}${named}`;
}

// The song's name a fragment "#s=DATA&n=NAME" gives; '' when none.
export function songNameFromFragment(fragment) {
  const match = /^#s=[^&]*&n=([^&]*)/.exec(fragment);
  if (!match) return '';
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return '';
  }
}

// The song bytes held by a fragment "#s=DATA"; null when the fragment holds none;
// throws with a message for the page when DATA is damaged.
export async function songFromFragment(fragment) {
  const match = /^#s=([^&]*)(&.*)?$/s.exec(fragment);
  if (!match) return null;
  const packed = fromBase64Url(match[1]);
  if (!packed || packed.length === 0) {
    throw new Error('This link holds no song: the text after "#s=" is not base64url.');
  }
  try {
    return await throughStream(packed, new DecompressionStream('deflate-raw'));
  } catch {
    throw new Error('This link\'s song is damaged: its data does not unpack.');
  }
}
