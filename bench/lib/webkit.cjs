// Runs a benchmark page in the real host (WebKitGTK) as well: Debian's
// WebKitWebDriver launches the test build of the host in its automation mode
// on a private data folder, and the page's functions are called over WebDriver.
'use strict';
const { spawn, spawnSync } = require('node:child_process');
const { mkdtempSync, rmSync } = require('node:fs');
const net = require('node:net');
const { tmpdir } = require('node:os');
const path = require('node:path');

const REPO = path.resolve(__dirname, '../..');
const HOST = process.env.LUMORA_HOST_BINARY || path.join(REPO, 'build/host/lumora');
const DRIVER = process.env.LUMORA_WEBDRIVER || '/usr/bin/WebKitWebDriver';

/** Re-runs this script under a virtual display and D-Bus session when it has none. */
function ensureDisplay() {
  if (process.env.DISPLAY || process.env.LUMORA_IN_TEST_SESSION) return;
  const r = spawnSync(path.join(REPO, 'scripts/test-session'), [process.execPath, ...process.argv.slice(1)], { stdio: 'inherit' });
  process.exit(r.status ?? 1);
}

const freePort = () =>
  new Promise((ok, fail) => {
    const s = net.createServer();
    s.once('error', fail);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Opens `url` in the host's main window at the given size; answers
 * { call(name, arg), close() } where call runs window[name](arg) and awaits it.
 */
async function openInHost(uiRequire, url, size) {
  const { Capabilities, WebDriver } = uiRequire('selenium-webdriver');
  const { Executor, HttpClient } = uiRequire('selenium-webdriver/http');
  const home = mkdtempSync(path.join(tmpdir(), 'lum-bench-webkit-'));
  const env = { ...process.env, XDG_DATA_HOME: path.join(home, 'data'), XDG_CACHE_HOME: path.join(home, 'cache'), XDG_CONFIG_HOME: path.join(home, 'config') };
  const port = await freePort();
  const driverProcess = spawn(DRIVER, [`--port=${port}`], { env, stdio: 'ignore' });
  const server = `http://127.0.0.1:${port}`;
  let driver;
  const close = async () => {
    if (driver) await driver.quit().catch(() => {});
    driverProcess.kill('SIGTERM');
    await new Promise((ok) => (driverProcess.exitCode !== null ? ok() : driverProcess.once('exit', ok)));
    rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  };
  try {
    for (let i = 0; ; i++) {
      const up = await fetch(`${server}/status`).then((r) => r.ok).catch(() => false);
      if (up) break;
      if (i > 300) throw new Error('WebKitWebDriver did not start');
      await pause(100);
    }
    const caps = new Capabilities();
    caps.set('webkitgtk:browserOptions', { binary: HOST, args: ['--automation'] });
    driver = await WebDriver.createSession(new Executor(new HttpClient(server)), caps);
    await driver.manage().setTimeouts({ script: 15 * 60 * 1000, pageLoad: 120 * 1000 });
    if (size) await driver.manage().window().setRect(size);
    await driver.get(url);
    return {
      call: (name, arg) =>
        driver.executeAsyncScript(
          `const done = arguments[arguments.length - 1];
           Promise.resolve(window[arguments[0]](arguments[1])).then(done, (e) => done({ error: String(e) }));`,
          name,
          arg,
        ),
      waitFor: async (script) => {
        for (let i = 0; i < 600; i++) {
          if (await driver.executeScript(script)) return;
          await pause(100);
        }
        throw new Error(`timed out waiting for ${script}`);
      },
      close,
    };
  } catch (err) {
    await close();
    throw err;
  }
}

module.exports = { ensureDisplay, openInHost };
