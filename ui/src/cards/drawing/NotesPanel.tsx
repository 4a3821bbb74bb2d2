// The drawing editor's left panel: the card's text and tags, edited beside
// the drawing.

import { useRef, useState } from 'react';
import { TextToolbar } from '../editor/TextToolbar';
import { WritingArea, type WritingAreaHandle } from '../editor/WritingArea';
import { addTag, stepTextSize } from '../editor/editorState';
import type { TextSize } from '../meta/types';

export const NOTES_TEXT_SIZES: Record<TextSize, { fontSize: number; lineHeight: number }> = {
  sm: { fontSize: 13, lineHeight: 1.5 },
  md: { fontSize: 14, lineHeight: 1.5 },
  lg: { fontSize: 17, lineHeight: 1.5 },
  xl: { fontSize: 20, lineHeight: 1.5 },
};

export interface NotesPanelProps {
  textHtml: string;
  textSize: TextSize;
  tags: readonly string[];
  onTextHtml(html: string): void;
  onTextSize(size: TextSize): void;
  onTags(tags: string[]): void;
}

export function NotesPanel({ textHtml, textSize, tags, onTextHtml, onTextSize, onTags }: NotesPanelProps) {
  const area = useRef<WritingAreaHandle>(null);
  // The area keeps its own markup after the first render.
  const [initialHtml] = useState(textHtml);
  const [tagText, setTagText] = useState('');

  const commitTag = (): void => {
    onTags(addTag(tags, tagText));
    setTagText('');
  };

  return (
    <aside className="lum-draw-notes" aria-label="Notes">
      <div className="lum-draw-label">Notes</div>
      <TextToolbar
        textSize={textSize}
        area={() => area.current?.element() ?? null}
        onEdited={() => area.current?.commit()}
        onTextSizeStep={(by) => onTextSize(stepTextSize(textSize, by))}
        linkTitle="Add link"
      />
      <div className="lum-draw-notes-area">
        <WritingArea ref={area} html={initialHtml} version={0} textSize={textSize} sizes={NOTES_TEXT_SIZES} onChange={onTextHtml} />
      </div>
      <div className="lum-draw-label">Tags</div>
      <div className="lum-draw-tags">
        {tags.map((tag) => (
          <span key={tag} className="lum-card-chip">
            {tag}
            <button type="button" title="Remove tag" aria-label={`Remove tag ${tag}`} onClick={() => onTags(tags.filter((t) => t !== tag))}>
              ×
            </button>
          </span>
        ))}
        <input
          type="text"
          className="lum-draw-tag-field"
          aria-label="Add tag"
          placeholder="Add tag, press Enter"
          value={tagText}
          onChange={(e) => setTagText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' || e.key === ',') {
              e.preventDefault();
              commitTag();
            }
          }}
        />
      </div>
    </aside>
  );
}
