// Shared helpers of the fixture pages: checks throw, the page reports once.
export const host = window.__lumoraInternals;

export function report(line) {
  return host.invoke('e2e_report', { line });
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// JSON text with object keys in order, so member order does not matter.
const canonical = (value) =>
  JSON.stringify(value, (key, v) =>
    v && typeof v === 'object' && !Array.isArray(v)
      ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, v[k]]))
      : v);

export function same(actual, expected, message) {
  const a = canonical(actual);
  const e = canonical(expected);
  if (a !== e) throw new Error(`${message}: got ${a}, expected ${e}`);
}

// Resolves to the error message of a call that must fail.
export async function refused(promise, message) {
  try {
    await promise;
  } catch (error) {
    expect(error instanceof Error, `${message}: rejection is not an Error`);
    return error.message;
  }
  throw new Error(`${message}: was not refused`);
}

export function nextEvent(name, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${name} event`)), timeoutMs);
    let stop = () => {};
    host
      .listen(name, (payload) => {
        clearTimeout(timer);
        stop();
        resolve(payload);
      })
      .then((unlisten) => {
        stop = unlisten;
      }, reject);
  });
}

export async function run(checks) {
  try {
    const detail = await checks();
    await report(`PASS${detail ? ` ${detail}` : ''}`);
  } catch (error) {
    await report(`FAIL ${error && error.message ? error.message : error}`);
  }
}
