import { host } from './common.js';
import { allowedCommands } from './command_probe.js';

const { sender } = await host.invoke('e2e_echo');
const allowed = await allowedCommands();
new BroadcastChannel('lum-e2e-matrix').postMessage({ label: sender, allowed });
