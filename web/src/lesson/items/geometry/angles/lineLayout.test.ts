// @vitest-environment node
import { drawLinePairLook, linePair, lineTriple, type Segment } from './lineLayout';

const direction = (s: Segment) => (Math.atan2(s.y2 - s.y1, s.x2 - s.x1) * 180) / Math.PI;

describe('linePair', () => {
  it('crosses perpendicular lines at the centre with the mark above and right', () => {
    expect(linePair('vuong_goc', 50)).toEqual({
      lines: [
        { x1: 20, y1: 100, x2: 180, y2: 100 },
        { x1: 100, y1: 20, x2: 100, y2: 180 },
      ],
      rightAngles: [{ x: 100, y: 84 }],
      parallels: [],
    });
  });

  it('draws parallels `spread` pixels apart, each with its chevron at x 100', () => {
    const pair = linePair('song_song', 60);
    expect(pair.lines.map((l) => [l.y1, l.y2])).toEqual([
      [70, 70],
      [130, 130],
    ]);
    expect(pair.parallels).toEqual([
      { x: 100, y: 70 },
      { x: 100, y: 130 },
    ]);
  });

  it.each([35, 52.5, 70])('crosses the other lines at %i° through the centre', (spread) => {
    const [first, second] = linePair('cat_nhau', spread).lines as [Segment, Segment];
    expect(Math.abs(direction(first) - direction(second))).toBeCloseTo(spread, 1);
    expect((first.x1 + first.x2) / 2).toBeCloseTo(100);
    expect((second.y1 + second.y2) / 2).toBeCloseTo(100);
  });
});

describe('lineTriple', () => {
  it.each([
    ['vuong_goc', 'vuong_goc', ['x=60', 'x=160'], 0],
    ['song_song', 'song_song', ['y=50', 'y=150'], 3],
    ['song_song', 'vuong_goc', ['y=50', 'x=160'], 2],
    ['vuong_goc', 'song_song', ['x=60', 'y=150'], 2],
  ])('a–b %s and b–c %s draw a and c at %j with %i chevrons', (ab, bc, places, chevrons) => {
    const triple = lineTriple(ab, bc);
    const place = (s: Segment) => (s.x1 === s.x2 ? `x=${s.x1}` : `y=${s.y1}`);
    expect(triple.lines.map(place)).toEqual(['y=100', ...places]);
    expect(triple.parallels).toHaveLength(chevrons);
    expect(triple.rightAngles).toHaveLength(places.filter((p) => p.startsWith('x')).length);
  });

  it('writes the letters of vertical lines centred above and below them', () => {
    expect(lineTriple('vuong_goc', 'vuong_goc').letters).toEqual([
      { text: 'b', x: 207, y: 105, anchor: 'start' },
      { text: 'a', x: 60, y: 12, anchor: 'middle' },
      { text: 'c', x: 160, y: 198, anchor: 'middle' },
    ]);
  });
});

describe('drawLinePairLook', () => {
  it('draws the turn, the spread and the colour in that order', () => {
    const draws = [0.5, 0.5, 0.6];
    const random = () => draws.shift() ?? 0;
    expect(drawLinePairLook('song_song', random)).toEqual({
      rotation: 180,
      spread: 65,
      color: 'var(--color-sky)',
    });
    expect(drawLinePairLook('cat_nhau', () => 0)).toEqual({
      rotation: 0,
      spread: 35,
      color: 'var(--color-violet)',
    });
  });
});
