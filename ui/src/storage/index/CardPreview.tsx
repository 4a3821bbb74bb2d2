// The hover preview of a card: dates, then its drawing (as an inert image) or
// its headline and the start of its text.

import { useEffect, useState } from 'react';
import { formatCardDate, previewText, previewTop } from './format';
import { hasPreview, type PreviewData } from './cardPreview';

/** An object URL for SVG text, released when the text changes or the view goes. */
function useSvgUrl(svg: string | null): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (svg === null) {
      setUrl(null);
      return;
    }
    if (typeof URL.createObjectURL !== 'function') {
      setUrl(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`);
      return;
    }
    const made = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [svg]);
  return url;
}

export interface CardPreviewProps {
  data: PreviewData;
  rowTop: number;
  border: string;
}

export function CardPreview({ data, rowTop, border }: CardPreviewProps) {
  const url = useSvgUrl(data.svg);
  if (!hasPreview(data)) return null;
  const title = data.headline || 'Untitled';
  return (
    <div className="lum-index-preview" role="tooltip" style={{ top: previewTop(rowTop, window.innerHeight), borderColor: border }}>
      <div className="lum-index-preview__dates">
        {data.createdAt !== null ? `Created ${formatCardDate(data.createdAt)}` : 'Created pre-6/30/26'}
        {data.updatedAt !== null && ` · Updated ${formatCardDate(data.updatedAt)}`}
      </div>
      {data.svg !== null ? (
        <>
          {url && <img className="lum-index-preview__svg" src={url} alt="" draggable={false} />}
          <div className="lum-index-preview__headline">{title}</div>
        </>
      ) : (
        <>
          <div className="lum-index-preview__headline">{title}</div>
          {data.textPlain !== '' && <div className="lum-index-preview__text">{previewText(data.textPlain)}</div>}
        </>
      )}
    </div>
  );
}
