// The Cube Presenter document: reads one payload by the key in its address
// and shows it. It writes nothing and has no way back to the gallery.
import '@fontsource/atkinson-hyperlegible/400.css';
import '@fontsource/atkinson-hyperlegible/700.css';
import '@fontsource/space-grotesk/700.css';
import '@fontsource/space-mono/400.css';
import './presenter.css';
import { hostWindow, isHost } from '../../host';
import { presenterTitle } from '../title';
import { readPayload } from '../store';
import { bootPresenter, type WindowControls } from './presenter';
import { frameCounter } from './frames';

function controls(): WindowControls {
  if (isHost()) {
    return {
      fullScreen: {
        toggle: async () => {
          const on = await hostWindow.isFullScreen();
          await hostWindow.setFullScreen(!on);
        },
      },
      close: () => {
        hostWindow.close().catch(() => window.close());
      },
    };
  }
  return {
    fullScreen: document.fullscreenEnabled
      ? {
          toggle: () => (document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen()),
        }
      : null,
    close: window.opener ? () => window.close() : null,
  };
}

const root = document.getElementById('root');
if (root) {
  void bootPresenter({
    root,
    pid: new URLSearchParams(window.location.search).get('pid'),
    read: readPayload,
    clock: {
      now: () => performance.now(),
      requestFrame: (cb) => requestAnimationFrame(cb),
      cancelFrame: (id) => cancelAnimationFrame(id),
      setTimer: (cb, ms) => window.setTimeout(cb, ms),
      clearTimer: (id) => window.clearTimeout(id),
    },
    controls: controls(),
    titleFor: presenterTitle,
    // The host window follows the document title.
    setTitle: (title) => {
      document.title = title;
    },
    size: () => ({ width: window.innerWidth, height: window.innerHeight }),
    onFrame: frameCounter.count,
  });
}
