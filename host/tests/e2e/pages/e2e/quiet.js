// A window that only says it is ready (over a broadcast channel, which every
// window may use) and then, as its address asks, closes itself or leaves
// for about:blank.
import { host } from './common.js';

const params = new URLSearchParams(location.search);
const channel = new BroadcastChannel('lum-e2e-quiet');
const { sender } = await host.invoke('e2e_echo');
channel.postMessage({ ready: sender });
if (params.has('close')) await window.lumoraHost.window.close();
if (params.has('blank')) location.href = 'about:blank';
