import { product } from '../../../product';
import { platformWord } from '../../../host/platform';
import { Modal } from './Modal';

const STEPS = [
  'Open View → Daywheel, or click the connect button on any Calendar element',
  'Paste your calendar’s private link into the box → Connect',
  'Your dials and every calendar in LUM fill in with your events. (read only for now)',
];

// How each service hands out a private calendar link; these describe outside
// services and may change with them.
const PROVIDERS: readonly { name: string; steps: readonly string[] }[] = [
  {
    name: 'Google Calendar',
    steps: [
      'On the web, open Settings (the gear) and pick your calendar under “Settings for my calendars”.',
      'Open “Integrate calendar” and copy the “Secret address in iCal format”.',
    ],
  },
  {
    name: 'Apple iCloud Calendar',
    steps: [
      'In the Calendar app, Control-click the calendar in the sidebar and choose Sharing Settings.',
      'Turn on Public Calendar and copy the link that appears.',
    ],
  },
  {
    name: 'Outlook',
    steps: [
      'In Outlook on the web, open Settings → Calendar → Shared calendars.',
      'Under “Publish a calendar”, choose the calendar and “Can view all details”, then Publish.',
      'Copy the ICS link.',
    ],
  },
];

const GOOD_TO_KNOW = [
  `Private: the link is stored in ${platformWord('keychainOfMachine')}, and your events never leave ${platformWord('yourMachine')}`,
  'Treat the link like a password: anyone who has it can see your calendar.',
  'Updates every 15 minutes, or click Refresh calendar anytime.',
  'One calendar at a time for now',
];

export function CalendarHelpDialog({ onClose }: { onClose(): void }) {
  return (
    <Modal
      title="Connecting your Calendar"
      label="Connecting your calendar"
      closeLabel="Close calendar help"
      closeOnBackdrop
      className="lum-calendar-help"
      onClose={onClose}
    >
      <ul>
        {STEPS.map((s) => (
          <li key={s}>{s}</li>
        ))}
      </ul>
      <h3>Get your link</h3>
      {PROVIDERS.map((p) => (
        <section key={p.name} className="lum-calendar-provider">
          <h4>{p.name}</h4>
          <ol>
            {p.steps.map((s) => (
              <li key={s}>{s}</li>
            ))}
          </ol>
        </section>
      ))}
      <h3>Good to know</h3>
      <ul>
        {GOOD_TO_KNOW.map((s) => (
          <li key={s}>{s}</li>
        ))}
        <li>
          Questions? Write to <span className="lum-mono">{product.supportEmail}</span> and we’ll help.
        </li>
      </ul>
    </Modal>
  );
}
