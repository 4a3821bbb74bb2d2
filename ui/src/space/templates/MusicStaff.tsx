// Two staves, treble over bass, each a 460 × 96 drawing stretched to its half of the body.

import '@fontsource/noto-music/400.css';

const LINES = [30, 42, 54, 66, 78];

function Staff({ clef }: { clef: 'treble' | 'bass' }) {
  return (
    <svg className="lum-staff" viewBox="0 0 460 96" preserveAspectRatio="none" data-staff={clef}>
      {LINES.map((y) => (
        <line key={y} x1={60} y1={y} x2={452} y2={y} className="lum-staff__line" />
      ))}
      {clef === 'treble' ? (
        <text x={8} y={84} fontSize={78} className="lum-staff__clef">
          {'\u{1D11E}'}
        </text>
      ) : (
        <text x={12} y={62} fontSize={52} className="lum-staff__clef">
          {'\u{1D122}'}
        </text>
      )}
    </svg>
  );
}

export function MusicStaff() {
  return (
    <div className="lum-template__body lum-staves">
      <Staff clef="treble" />
      <Staff clef="bass" />
    </div>
  );
}
