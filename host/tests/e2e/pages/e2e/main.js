import { expect, host, nextEvent, refused, report, run, same } from './common.js';
import { allowedCommands, hostCommands } from './command_probe.js';

const toBase64 = (bytes) => btoa(String.fromCharCode(...bytes));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves once the quiet page in window `label` says it is ready.
function quietReady(label, timeoutMs = 15000) {
  const channel = new BroadcastChannel('lum-e2e-quiet');
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${label} never got ready`)), timeoutMs);
    channel.onmessage = (event) => {
      if (event.data && event.data.ready === label) {
        clearTimeout(timer);
        channel.close();
        resolve();
      }
    };
  });
}

async function openQuiet(label, query = '') {
  const ready = quietReady(label);
  await host.invoke('window.create', { label, url: `quiet.html${query}`, width: 320, height: 240, focus: false });
  await ready;
}

// Polls until the host no longer knows a window by that label.
async function gone(label) {
  for (let i = 0; i < 200; i += 1) {
    try {
      await host.invoke('e2e_eval', { label, script: '1' });
    } catch {
      return;
    }
    await sleep(25);
  }
  throw new Error(`${label} did not close`);
}

const scenarios = {
  async 'main-document'() {
    same(location.href, 'lumora://localhost/index.html', 'main document address');
    same(document.getElementById('marker').textContent, 'main-document', 'main document content');
    expect(window.lumoraHost && window.__lumoraInternals, 'both forms of the bridge are present');
    expect(window.inlineScriptRan === undefined, 'inline script must not run');
    let evalRan = false;
    try {
      evalRan = (0, eval)('true');
    } catch {
      evalRan = false;
    }
    expect(!evalRan, 'eval must be blocked');
    expect(window.isSecureContext, 'the origin is a secure context');
    same(document.title, 'e2e main', 'title');
  },

  async documents() {
    const text = async (path) => (await fetch(path)).text();
    const index = await text('/index.html');
    same(await text('/no/such/page'), index, 'unknown path answers the main document');
    const today = await text('/today/index.html');
    expect(today.includes('today-document'), 'today document content');
    same(await text('/today'), today, '"today" answers today/index.html');
    same(await text('/peer'), await text('/peer.html'), '"peer" answers peer.html');
    const script = await fetch('/e2e/main.js');
    expect(script.headers.get('content-type').startsWith('text/javascript'), 'script content type');
    same(script.headers.get('cache-control'), 'no-store', 'cache control');
    expect((script.headers.get('content-security-policy') || '').includes("script-src 'self'"), 'policy header');
  },

  async bridge() {
    const sent = { text: 'Grüße — ✓', list: [1, 2.5, null, true], nested: { deep: ['x'] } };
    same(await host.invoke('e2e_echo', sent), { args: sent, sender: 'main' }, 'echo round trip');
    same(await window.lumoraHost.invoke('e2e_echo'), { args: {}, sender: 'main' }, 'global form, no arguments');

    same(await refused(host.invoke('no_such_command'), 'unknown'), 'unknown command: no_such_command', 'unknown');
    same(await refused(host.invoke('read_file_bytes', { path: 42 }), 'type'), 'argument "path" must be text', 'type');
    await refused(host.invoke('read_file_bytes', 'not an object'), 'arguments not an object');
    const port = window.webkit.messageHandlers.lumora;
    await refused(port.postMessage('garbage'), 'malformed message');
    await refused(port.postMessage({ cmd: 7 }), 'command name not text');
    // Round the bridge object (as a sub-frame would have to): refused.
    expect((await refused(port.postMessage({ cmd: 'e2e_echo', args: {} }), 'no token')).includes('refused'),
      'a message without the window token is refused');
    same((await host.invoke('e2e_echo', { ok: 1 })).args, { ok: 1 }, 'host still answers after bad messages');

    // Events: delivered while listened to, not after unlisten.
    let pings = 0;
    const stopPing = await host.listen('e2e-ping', () => { pings += 1; });
    const gotPing = nextEvent('e2e-ping');
    await host.invoke('event.emit', { event: 'e2e-ping', payload: { n: 1, s: 'ü\u2028' } });
    same(await gotPing, { n: 1, s: 'ü\u2028' }, 'event payload');
    stopPing();
    await new Promise((r) => setTimeout(r, 50));
    const sentinel = nextEvent('e2e-sentinel');
    await host.invoke('event.emit', { event: 'e2e-ping', payload: 2 });
    await host.invoke('event.emitTo', { target: 'main', event: 'e2e-sentinel', payload: 'last' });
    same(await sentinel, 'last', 'emitTo payload');
    same(pings, 1, 'no delivery after unlisten');

    // Pending document and its bytes.
    same(await host.invoke('take_pending_verse'), null, 'empty slot');
    const notDelivered = await refused(host.invoke('read_file_bytes', { path: '/etc/hostname' }), 'not delivered');
    expect(notDelivered.length > 0, 'refusal has a text');
    const { safetyCopies } = await host.invoke('e2e_paths');
    await host.invoke('fs.mkdir', { path: safetyCopies, recursive: true });
    const file = `${safetyCopies}/bytes.verse`;
    await host.invoke('fs.writeFile', { path: file, base64: toBase64([0, 1, 2, 255, 128]) });
    const opened = nextEvent('verse-open');
    await host.invoke('e2e_deliver', { path: file });
    same(await opened, file, 'verse-open payload');
    same(await host.invoke('take_pending_verse'), file, 'slot holds the path');
    same(await host.invoke('take_pending_verse'), null, 'taken once');
    const bytes = await host.invoke('read_file_bytes', { path: file });
    expect(bytes instanceof Uint8Array, 'bytes arrive as a Uint8Array');
    same(Array.from(bytes), [0, 1, 2, 255, 128], 'bytes');
    const empty = `${safetyCopies}/empty.verse`;
    await host.invoke('fs.writeTextFile', { path: empty, contents: '' });
    await host.invoke('e2e_deliver', { path: empty });
    same(Array.from(await host.invoke('read_file_bytes', { path: empty })), [], 'empty file');
    const missing = `${safetyCopies}/missing.verse`;
    await host.invoke('e2e_deliver', { path: missing });
    same(await refused(host.invoke('read_file_bytes', { path: missing }), 'missing'), 'No such file or directory',
      'operating system text');
  },

  async facilities() {
    const { safetyCopies } = await host.invoke('e2e_paths');
    const dir = `${safetyCopies}/nested/deeper`;
    await host.invoke('fs.mkdir', { path: dir, recursive: true });
    same(await host.invoke('fs.exists', { path: dir }), true, 'folder made');
    await host.invoke('fs.writeTextFile', { path: `${dir}/a.txt`, contents: 'one\r\ntwo\n' });
    await host.invoke('fs.writeTextFile', { path: `${dir}/a.txt`, contents: 'three', append: true });
    same(await host.invoke('fs.readTextFile', { path: `${dir}/a.txt` }), 'one\r\ntwo\nthree', 'text read back');
    same(await host.invoke('fs.readLines', { path: `${dir}/a.txt` }), ['one', 'two', 'three'], 'lines');
    same(Array.from(await host.invoke('fs.readFile', { path: `${dir}/a.txt` })).length, 14, 'bytes read back');
    same(await host.invoke('fs.readDir', { path: dir }),
      [{ name: 'a.txt', isDirectory: false, isFile: true, isSymlink: false }], 'folder listing');
    await host.invoke('fs.remove', { path: `${safetyCopies}/nested`, recursive: true });
    same(await host.invoke('fs.exists', { path: `${safetyCopies}/nested` }), false, 'removed');

    await refused(host.invoke('fs.readTextFile', { path: '/etc/passwd' }), 'outside the scope');
    await refused(host.invoke('fs.writeTextFile', { path: `${safetyCopies}/../escape.txt`, contents: 'x' }), 'dot-dot');
    await refused(host.invoke('fs.exists', { path: 'relative/path' }), 'relative path');

    await window.lumoraHost.window.setTitle('Renamed');
    same(document.title, 'e2e main', 'the page title is the page’s own');
    same(await window.lumoraHost.window.isFullScreen(), false, 'not full screen');
    await refused(host.invoke('window.create', { label: 'draft-1', url: 'https://example.com/' }), 'foreign url');
    await refused(host.invoke('window.create', { label: 'main', url: 'index.html' }), 'duplicate label');
    await refused(host.invoke('window.create', { label: 'bad label!', url: 'index.html' }), 'bad label');
    await refused(host.invoke('window.close', { label: 'no-such-window' }), 'closing a missing window');
  },

  async 'today-refused'() {
    await host.invoke('window.create', { label: 'today', url: 'today', width: 420, height: 420 });
    // The Today page reports from here on.
    return new Promise(() => {});
  },

  async broadcast() {
    localStorage.setItem('lum-e2e-shared', 'from main');
    const channel = new BroadcastChannel('lum-e2e');
    channel.onmessage = (event) => {
      if (event.data && event.data.from === 'draft') channel.postMessage({ from: 'main', sawStorage: event.data.storage });
    };
    await host.invoke('window.create', { label: 'draft-7', url: 'peer.html', width: 400, height: 300, focus: false });
    // The peer reports once the answer came back.
    return new Promise(() => {});
  },

  // A token of any type other than the window's own text is refused, and
  // the host lives on to answer the next call.
  async 'hostile-messages'() {
    const port = window.webkit.messageHandlers.lumora;
    for (const token of [null, 42, 1.5, {}, { length: 32 }, [], ['x'], true, false, '', 'x'.repeat(32)]) {
      const text = await refused(port.postMessage({ cmd: 'e2e_echo', args: {}, token }), `token ${JSON.stringify(token)}`);
      expect(text.includes('refused'), `token ${JSON.stringify(token)} refused with "${text}"`);
    }
    for (const message of [null, 7, 'x', [], { cmd: 'e2e_echo', args: 5 }, { cmd: {}, token: null }]) {
      await refused(port.postMessage(message), `message ${JSON.stringify(message)}`);
    }
    // Deep nesting, round the bridge and through it: refused, never a crash.
    for (const levels of [129, 5000]) {
      let deep = [];
      for (let i = 0; i < levels; i += 1) deep = [deep];
      await refused(port.postMessage({ cmd: 'e2e_echo', args: { deep }, token: deep }), `${levels} levels, no token`);
      await refused(host.invoke('e2e_echo', { deep }), `${levels} levels through the bridge`);
    }
    let fine = 1;
    for (let i = 0; i < 100; i += 1) fine = [fine];
    same((await host.invoke('e2e_echo', { fine })).args, { fine }, 'a hundred levels are answered');
    same((await host.invoke('e2e_echo', { ok: 1 })).args, { ok: 1 }, 'host still answers');
  },

  // Windows closed by another window and by themselves, several times; the
  // host runs with GLib criticals fatal, so a call on a freed view ends it.
  async 'window-close'() {
    for (let round = 0; round < 3; round += 1) {
      const closedByMain = `draft-${round}`;
      await openQuiet(closedByMain);
      await host.invoke('window.close', { label: closedByMain });
      await gone(closedByMain);
      const closesItself = `presenter-${round}`;
      await openQuiet(closesItself, '?close');
      await gone(closesItself);
    }
    await sleep(200);
    same((await host.invoke('e2e_echo')).sender, 'main', 'host still answers after the closes');
  },

  // Another thread swaps a folder inside Safety Copies for a link to a folder
  // outside and back while reads, appends, writes and removes run on a file
  // in it. Whatever the timing, nothing outside is read or changed.
  async 'swapped-link'() {
    const target = await host.invoke('e2e_race', { action: 'start', seed: 20261215 });
    let readInside = 0;
    const attempt = async (call) => {
      try {
        return await call();
      } catch {
        return undefined;
      }
    };
    for (let i = 0; i < 200; i += 1) {
      const text = await attempt(() => host.invoke('fs.readTextFile', { path: target }));
      if (text !== undefined) {
        expect(!text.includes('outside'), `read escaped on try ${i}`);
        readInside += 1;
      }
      await attempt(() => host.invoke('fs.writeTextFile', { path: target, contents: '+', append: true }));
      await attempt(() => host.invoke('fs.writeTextFile', { path: target, contents: 'written' }));
      await attempt(() => host.invoke('fs.remove', { path: target }));
      await attempt(() => host.invoke('fs.writeTextFile', { path: target, contents: 'again' }));
    }
    const after = await host.invoke('e2e_race', { action: 'stop' });
    same(after, { outside: 'outside', entries: ['target.txt'] }, 'the folder outside is untouched');
    expect(readInside > 0, 'the file inside was never reached, so the race did not run');
  },

  // Each window label may use exactly the host commands its documents need.
  async 'command-matrix'() {
    const others = ['draft-3', 'presenter-4', 'today', 'mindmap-5'];
    const results = {};
    const channel = new BroadcastChannel('lum-e2e-matrix');
    const all = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`answers only from ${Object.keys(results)}`)), 30000);
      channel.onmessage = (event) => {
        results[event.data.label] = event.data.allowed;
        if (others.every((label) => label in results)) {
          clearTimeout(timer);
          resolve();
        }
      };
    });
    for (const label of others) {
      await host.invoke('window.create', { label, url: 'matrix.html', width: 320, height: 240, focus: false });
    }
    // Revealing the folder would start the desktop's file manager.
    results.main = await allowedCommands(['reveal_safety_copies']);
    await all;
    same(results, {
      main: hostCommands.map(([cmd]) => cmd).filter((cmd) => cmd !== 'reveal_safety_copies'),
      'draft-3': ['open_url'],
      'presenter-4': [],
      today: [],
      'mindmap-5': [],
    }, 'host commands per window');
  },

  // A window that leaves for about:blank gets no bridge there.
  async 'bridge-only-own'() {
    const label = 'draft-6';
    await openQuiet(label, '?blank');
    let href = '';
    for (let i = 0; i < 200 && href !== 'about:blank'; i += 1) {
      href = await host.invoke('e2e_eval', { label, script: 'location.href' }).catch(() => '');
      if (href !== 'about:blank') await sleep(25);
    }
    same(href, 'about:blank', 'the window left for about:blank');
    same(await host.invoke('e2e_eval', { label, script: 'typeof window.__lumoraInternals + " " + typeof window.lumoraHost' }),
      'undefined undefined', 'no bridge object in about:blank');
  },

  async 'storage-write'() {
    localStorage.setItem('lum-e2e-key', 'kept ✓');
    await putThing({ id: 'a', value: [1, 2, 3] });
  },

  // Written just before the process is told to end: a quit on SIGTERM keeps it.
  async 'terminated'() {
    localStorage.setItem('lum-e2e-term', 'kept after SIGTERM');
    await putThing({ id: 'term', value: 'kept after SIGTERM' });
    await host.invoke('e2e_terminate', { line: 'PASS terminated' });
    // The process ends from here; nothing else reports.
    return new Promise(() => {});
  },

  async 'terminated-read'() {
    same(localStorage.getItem('lum-e2e-term'), 'kept after SIGTERM', 'localStorage survives SIGTERM');
    same(await getThing('term'), { id: 'term', value: 'kept after SIGTERM' }, 'IndexedDB survives SIGTERM');
  },

  async 'storage-read'() {
    same(localStorage.getItem('lum-e2e-key'), 'kept ✓', 'localStorage survives a restart');
    same(await getThing('a'), { id: 'a', value: [1, 2, 3] }, 'IndexedDB survives a restart');
  },
};

async function putThing(record) {
  const db = await openDatabase();
  await new Promise((resolve, reject) => {
    const tx = db.transaction('things', 'readwrite');
    tx.objectStore('things').put(record);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

async function getThing(id) {
  const db = await openDatabase();
  const record = await new Promise((resolve, reject) => {
    const request = db.transaction('things').objectStore('things').get(id);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return record;
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('lum-e2e', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('things', { keyPath: 'id' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

const scenario = await host.invoke('e2e_scenario');
if (!scenarios[scenario]) await report(`FAIL no scenario "${scenario}"`);
else await run(() => scenarios[scenario]().then(() => scenario));
