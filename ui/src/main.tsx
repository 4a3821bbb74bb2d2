import { createRoot } from 'react-dom/client';
import { StartScreen } from './StartScreen';

const rootElement = document.getElementById('root');
if (rootElement) {
  createRoot(rootElement).render(<StartScreen />);
}
