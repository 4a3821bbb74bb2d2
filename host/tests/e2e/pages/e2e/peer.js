import { report, run, same } from './common.js';

const channel = new BroadcastChannel('lum-e2e');
const answered = new Promise((resolve) => {
  channel.onmessage = (event) => {
    if (event.data && event.data.from === 'main') resolve(event.data);
  };
});
const timer = setInterval(() => {
  channel.postMessage({ from: 'draft', storage: localStorage.getItem('lum-e2e-shared') });
}, 100);
const timeout = setTimeout(() => report('FAIL no answer over the broadcast channel'), 15000);

run(async () => {
  const reply = await answered;
  clearInterval(timer);
  clearTimeout(timeout);
  same(reply.sawStorage, 'from main', 'localStorage shared between windows');
  return 'broadcast';
});
