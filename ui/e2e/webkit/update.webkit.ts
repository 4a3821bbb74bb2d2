// Self-update of the real host from a release made by scripts/release: the
// archive and manifest are served by the local HTTPS test server, signed
// with a key made for this run. The host runs from a temporary install
// folder, finds the update, installs it there, and after a relaunch from the
// updated folder refuses an archive changed after signing.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { chmod, copyFile, mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { promisify } from 'node:util';
import type { WebDriver } from 'selenium-webdriver';

const run = promisify(execFile);
const REPO = resolve(import.meta.dirname, '../../..');
const BUILT = process.env.LUMORA_HOST_BINARY ?? join(REPO, 'build/host/lumora');
const ID = (JSON.parse(await readFile(join(REPO, 'product.json'), 'utf8')) as { identifier: string }).identifier;

type Host = typeof import('./host');

/** Every file below `dir` with its size and mode, for "nothing changed" checks. */
async function listing(dir: string): Promise<string[]> {
  const out: string[] = [];
  const walk = async (d: string) => {
    for (const e of await readdir(d, { withFileTypes: true })) {
      const p = join(d, e.name);
      if (e.isDirectory()) await walk(p);
      else {
        const s = await stat(p);
        out.push(`${relative(dir, p)} ${s.size} ${(s.mode & 0o777).toString(8)}`);
      }
    }
  };
  await walk(dir);
  return out.sort();
}

/** An install folder holding this build's program, its marker naming `version`. */
async function installFolder(dir: string, version: string, extra: Record<string, string> = {}): Promise<void> {
  await mkdir(join(dir, 'bin'), { recursive: true });
  await copyFile(BUILT, join(dir, 'bin/lumora'));
  await chmod(join(dir, 'bin/lumora'), 0o755);
  await writeFile(join(dir, '.lumora-install'), `${ID} ${version}\n`);
  for (const [name, text] of Object.entries(extra)) {
    await mkdir(join(dir, name, '..'), { recursive: true });
    await writeFile(join(dir, name), text);
  }
}

/** The local HTTPS server of the host tests, serving `files` under /files/. */
async function httpsServer(dir: string, files: string): Promise<{ port: number; ca: string; child: ChildProcess }> {
  const ca = join(dir, 'cert.pem');
  const key = join(dir, 'key.pem');
  await run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', key,
    '-out', ca, '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1']);
  const child = spawn('python3', [join(REPO, 'host/tests/support/https_server.py'), ca, key, files], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise<number>((ok, fail) => {
    let text = '';
    child.stdout?.on('data', (d: Buffer) => {
      text += d.toString();
      const m = /^PORT (\d+)$/m.exec(text);
      if (m) ok(Number(m[1]));
    });
    child.once('exit', () => fail(new Error('the test server did not start')));
  });
  return { port, ca, child };
}

/** scripts/release on `tree` into `out`, for publishing under `base`. */
async function release(tree: string, out: string, base: string, secretKey: string, publicKey: string): Promise<void> {
  await run(join(REPO, 'scripts/release'), ['--tree', tree, '--out', out, '--base-url', base, '--notes', 'Test release'], {
    env: { ...process.env, LUMORA_RELEASE_KEY_FILE: secretKey, LUMORA_RELEASE_PUBLIC_KEY: publicKey, SOURCE_DATE_EPOCH: '1765000000' },
  });
}

/** A host command from the main window, answered as { ok } or { error }. */
const invoke = (w: WebDriver, cmd: string) =>
  w.executeScript(
    `return window.__lumoraInternals.invoke(${JSON.stringify(cmd)}).then(
       (ok) => ({ ok: ok ?? null }), (e) => ({ error: String(e && e.message || e) }))`,
  ) as Promise<{ ok?: unknown; error?: string }>;

describe('updating the real host from a signed release', () => {
  let host: Host;
  let dir: string;
  let server: { port: number; ca: string; child: ChildProcess };
  let secretKey: string;
  let publicKey: string;
  let prefix: string;
  let files: string;

  beforeAll(async () => {
    dir = await mkdtemp(join(tmpdir(), 'lumora-update-'));
    prefix = join(dir, 'installs/lumora');
    files = join(dir, 'files');
    await mkdir(files, { recursive: true });
    await installFolder(prefix, '2.7.7');
    // WebKitWebDriver starts the program the harness names: the installed one.
    process.env.LUMORA_HOST_BINARY = join(prefix, 'bin/lumora');
    host = await import('./host');
    secretKey = join(dir, 'keys/release.key');
    await mkdir(join(dir, 'keys'));
    await run('minisign', ['-G', '-W', '-p', join(dir, 'keys/release.pub'), '-s', secretKey]);
    publicKey = Buffer.from(await readFile(join(dir, 'keys/release.pub'))).toString('base64');
    server = await httpsServer(dir, files);
  });
  afterAll(async () => {
    server?.child.kill('SIGTERM');
    if (dir) await rm(dir, { recursive: true, force: true });
  });

  const launch = async () => {
    const driver = await host.startDriver({
      LUMORA_TEST_CA_FILE: server.ca,
      LUMORA_TEST_UPDATE_ENDPOINT: `https://127.0.0.1:${server.port}/files/latest.json`,
      LUMORA_TEST_UPDATE_PUBLIC_KEY: publicKey,
    });
    const w = await driver.launch();
    await w.manage().setTimeouts({ script: 170_000 });
    await host.until('the host bridge', () => host.js<boolean>(w, 'return !!window.__lumoraInternals'), 60_000);
    return { driver, w };
  };

  it('checks, downloads, verifies and installs the release, then refuses an archive changed after signing', { timeout: 600_000 }, async () => {
    const base = `https://127.0.0.1:${server.port}/files`;
    await installFolder(join(dir, 'next'), '2.8.0', { 'share/release.txt': '2.8.0' });
    await release(join(dir, 'next'), files, base, secretKey, publicKey);

    const first = await launch();
    try {
      // The shell's own silent check finds it and offers it.
      await host.until('the update banner', () =>
        host.js<boolean>(first.w, `return document.body.innerText.includes('Update ready') && document.body.innerText.includes('v2.8.0')`), 90_000);
      const offer = await invoke(first.w, 'updater.check');
      expect(offer.ok).toMatchObject({ version: '2.8.0', notes: 'Test release', current_version: '2.7.7' });
      expect(await invoke(first.w, 'updater.downloadAndInstall')).not.toHaveProperty('error');
    } finally {
      await first.driver.stop();
    }
    expect((await readFile(join(prefix, '.lumora-install'), 'utf8')).trim()).toBe(`${ID} 2.8.0`);
    expect(await readFile(join(prefix, 'share/release.txt'), 'utf8')).toBe('2.8.0');
    expect(await listing(prefix)).toEqual(await listing(join(dir, 'next')));
    // Nothing left beside the install folder: no half-unpacked tree, no old copy.
    expect(await readdir(join(dir, 'installs'))).toEqual(['lumora']);

    // A later release whose archive was changed after it was signed.
    const tampered = join(dir, 'tampered');
    await installFolder(join(dir, 'next2'), '2.9.0', { 'share/release.txt': '2.9.0' });
    await release(join(dir, 'next2'), tampered, base, secretKey, publicKey);
    const name = 'lumora-2.9.0-' + Object.keys(JSON.parse(await readFile(join(tampered, 'latest.json'), 'utf8')).platforms)[0] + '.tar.gz';
    const bytes = await readFile(join(tampered, name));
    bytes[Math.floor(bytes.length / 2)] ^= 0x01;
    await writeFile(join(files, name), bytes);
    await copyFile(join(tampered, 'latest.json'), join(files, 'latest.json'));
    const before = await listing(prefix);

    const second = await launch();
    try {
      const offer = await invoke(second.w, 'updater.check');
      expect(offer.ok).toMatchObject({ version: '2.9.0' });
      const refused = await invoke(second.w, 'updater.downloadAndInstall');
      expect(refused.error).toMatch(/signature/i);
    } finally {
      await second.driver.stop();
    }
    expect(await listing(prefix)).toEqual(before);
    expect(await readFile(join(prefix, 'share/release.txt'), 'utf8')).toBe('2.8.0');
    expect(await readdir(join(dir, 'installs'))).toEqual(['lumora']);
  });
});
