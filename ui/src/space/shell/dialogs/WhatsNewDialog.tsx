import { useMemo } from 'react';
import changelogText from '../../../../data/CHANGELOG.md?raw';
import { product } from '../../../product';
import { boldSpans, parseChangelog, type ChangelogBlock } from '../changelog';
import { Modal } from './Modal';

function Inline({ text }: { text: string }) {
  return (
    <>
      {boldSpans(text).map((span, i) => (span.bold ? <strong key={i}>{span.text}</strong> : <span key={i}>{span.text}</span>))}
    </>
  );
}

type Run = { kind: 'list'; items: string[] } | Exclude<ChangelogBlock, { kind: 'bullet' }>;

/** Consecutive bullets form one list. */
function runs(blocks: readonly ChangelogBlock[]): Run[] {
  const out: Run[] = [];
  for (const block of blocks) {
    const last = out[out.length - 1];
    if (block.kind !== 'bullet') out.push(block);
    else if (last?.kind === 'list') last.items.push(block.text);
    else out.push({ kind: 'list', items: [block.text] });
  }
  return out;
}

export function WhatsNewDialog({ onClose }: { onClose(): void }) {
  const sections = useMemo(() => parseChangelog(changelogText), []);
  return (
    <Modal
      title={
        <>
          What’s New <span className="lum-whatsnew-version">v{product.version}</span>
        </>
      }
      label="What’s New"
      closeLabel="Close What's New"
      closeOnBackdrop
      className="lum-whatsnew"
      onClose={onClose}
    >
      {sections.map((section) => (
        <section key={section.title} className="lum-whatsnew-section">
          <h3>{section.title}</h3>
          {runs(section.blocks).map((run, i) => {
            if (run.kind === 'subhead') return <h4 key={i}>{run.text}</h4>;
            if (run.kind === 'para')
              return (
                <p key={i}>
                  <Inline text={run.text} />
                </p>
              );
            return (
              <ul key={i}>
                {run.items.map((item, j) => (
                  <li key={j}>
                    <Inline text={item} />
                  </li>
                ))}
              </ul>
            );
          })}
        </section>
      ))}
    </Modal>
  );
}
