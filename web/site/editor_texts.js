// The page's texts in the user's language: the desktop's catalogue (po/LANG.po, copied
// beside the page) when the browser's language has one, else English.
const LANGUAGES = ['ja'];

// "msgid"/"msgstr" pairs of a .po file, continued lines joined, the header left out.
export function parsePo(text) {
  const pairs = new Map();
  let id = null;
  let field = null;
  let value = '';
  const unquote = (quoted) => JSON.parse(quoted);
  const finish = () => {
    if (field === 'msgstr' && id && value) pairs.set(id, value);
  };
  for (const line of text.split('\n')) {
    const start = /^(msgid|msgstr) (".*")\s*$/.exec(line);
    if (start) {
      if (start[1] === 'msgid') {
        finish();
        id = null;
      } else {
        id = value;
      }
      field = start[1];
      value = unquote(start[2]);
    } else if (/^".*"\s*$/.test(line) && field) {
      value += unquote(line.trim());
    }
  }
  finish();
  return pairs;
}

// The catalogue of the browser's language, or an empty one.
export async function userCatalogue(language = navigator.language) {
  const code = LANGUAGES.find((l) => language.toLowerCase().startsWith(l));
  if (!code) return new Map();
  try {
    const response = await fetch(`${code}.po`);
    return response.ok ? parsePo(await response.text()) : new Map();
  } catch {
    return new Map();
  }
}
