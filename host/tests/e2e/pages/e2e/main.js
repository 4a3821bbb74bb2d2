import { expect, host, nextEvent, refused, report, run, same } from './common.js';

const toBase64 = (bytes) => btoa(String.fromCharCode(...bytes));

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

  async 'storage-write'() {
    localStorage.setItem('lum-e2e-key', 'kept ✓');
    const db = await openDatabase();
    await new Promise((resolve, reject) => {
      const tx = db.transaction('things', 'readwrite');
      tx.objectStore('things').put({ id: 'a', value: [1, 2, 3] });
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  },

  async 'storage-read'() {
    same(localStorage.getItem('lum-e2e-key'), 'kept ✓', 'localStorage survives a restart');
    const db = await openDatabase();
    const record = await new Promise((resolve, reject) => {
      const request = db.transaction('things').objectStore('things').get('a');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    same(record, { id: 'a', value: [1, 2, 3] }, 'IndexedDB survives a restart');
  },
};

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
