// Tolerant JSON reading for stored values: bad text reads as nothing.

/** The parsed value, or undefined when `text` is null or does not parse. */
export function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export type JsonObject = Record<string, unknown>;

export function isJsonObject(v: unknown): v is JsonObject {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

/** The parsed value when it is a plain object (not an array), else null. */
export function parseJsonObject(text: string | null): JsonObject | null {
  const v = parseJson(text);
  return isJsonObject(v) ? v : null;
}
