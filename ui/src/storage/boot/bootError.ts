// The screen shown when start-up fails: never a blank window.

import { ELEMENT_BOOT_ERROR, ELEMENT_BOOT_ERROR_MSG } from '../keys';
import { product } from '../../product';
import { createLogo } from './logo';
import { hideMaintenanceSplash } from './splash';

export function bootErrorText(err: unknown): string {
  if (err instanceof Error && err.message) return err.message;
  if (typeof err === 'object' && err !== null && typeof (err as { message?: unknown }).message === 'string') {
    const m = (err as { message: string }).message;
    if (m) return m;
  }
  let text = '';
  try {
    text = err === undefined || err === null ? '' : String(err);
  } catch {
    text = '';
  }
  return text || 'Unknown error';
}

export function showBootError(err: unknown, doc: Document = document): void {
  hideMaintenanceSplash();
  if (doc.getElementById(ELEMENT_BOOT_ERROR)) return;
  const root = doc.createElement('div');
  root.id = ELEMENT_BOOT_ERROR;
  root.setAttribute('role', 'alert');
  Object.assign(root.style, {
    position: 'fixed',
    inset: '0',
    zIndex: '2147483001',
    background: '#15171c',
    color: '#e8eaf0',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    padding: '24px',
    fontFamily: '"Atkinson Hyperlegible", system-ui, sans-serif',
  });
  const panel = doc.createElement('div');
  Object.assign(panel.style, {
    maxWidth: '480px',
    width: '100%',
    background: '#1d2026',
    border: '1px solid #33373f',
    borderRadius: '12px',
    padding: '24px',
    display: 'flex',
    flexDirection: 'column',
    gap: '12px',
  });
  const title = doc.createElement('h1');
  title.textContent = `${product.productName} couldn’t start.`;
  Object.assign(title.style, { fontSize: '20px', margin: '0' });
  const msg = doc.createElement('pre');
  msg.id = ELEMENT_BOOT_ERROR_MSG;
  msg.textContent = bootErrorText(err);
  Object.assign(msg.style, {
    fontFamily: '"Space Mono", ui-monospace, monospace',
    color: '#c7734f',
    whiteSpace: 'pre-wrap',
    overflowWrap: 'anywhere',
    maxHeight: '120px',
    overflow: 'auto',
    margin: '0',
    fontSize: '12px',
  });
  const help = doc.createElement('p');
  help.textContent = `Your notes are still on disk. Quit and reopen; if this keeps happening email ${product.supportEmail} with a screenshot.`;
  help.style.margin = '0';
  const version = doc.createElement('p');
  version.textContent = `Version ${product.version}`;
  Object.assign(version.style, { margin: '0', opacity: '0.6', fontSize: '12px' });
  panel.append(createLogo(doc, 48), title, msg, help, version);
  root.append(panel);
  doc.body.append(root);
}
