import { expect, host, refused, run, same } from './common.js';

run(async () => {
  same(location.pathname, '/today', 'address kept as requested');
  same(document.getElementById('marker').textContent, 'today-document', 'served today/index.html');
  same((await host.invoke('e2e_echo')).sender, 'today', 'sender label is the host’s record');
  const notAllowed = (text) => text.includes('not allowed');
  expect(notAllowed(await refused(host.invoke('window.create', { label: 'draft-9', url: 'index.html' }), 'create')),
    'window.create refused');
  expect(notAllowed(await refused(host.invoke('fs.readTextFile', { path: '/etc/hostname' }), 'read')),
    'fs.readTextFile refused');
  expect(notAllowed(await refused(window.lumoraHost.window.isFullScreen(), 'isFullScreen')), 'isFullScreen refused');
  expect(notAllowed(await refused(host.listen('verse-open', () => {}), 'listen')), 'event.listen refused');
  expect(notAllowed(await refused(host.invoke('process.exit'), 'exit')), 'process.exit refused');
  await refused(host.invoke('window.close', { label: 'main' }), 'closing another window');
  await refused(host.invoke('read_file_bytes', { path: '/etc/hostname' }), 'read_file_bytes of a path never delivered');
  return 'today';
});
