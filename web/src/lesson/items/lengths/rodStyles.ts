// How each measurable object is drawn as a rod: a gradient body, an optional
// pattern over it and a cap at each end.

export type RodCapKind =
  | 'none'
  | 'pencilTip'
  | 'eraserFerrule'
  | 'crayonTip'
  | 'flat'
  | 'ropeRound'
  | 'spoonBowl'
  | 'chopstickTip'
  | 'brushHead'
  | 'combTeeth'
  | 'ribbonNotch'
  | 'candyRound'
  | 'popsicleBlock'
  | 'candleFlame'
  | 'bananaTip'
  | 'bananaStem'
  | 'sausageRound'
  | 'broomBristle'
  | 'clipBow'
  | 'strawTop';

export type RodPatternKind = 'plain' | 'stripes' | 'ticks' | 'twist' | 'teeth' | 'spine' | 'dots';

export interface RodStyle {
  gradient: readonly [string, string];
  pattern?: RodPatternKind;
  patternColour?: string;
  leftCap: RodCapKind;
  rightCap: RodCapKind;
  /** The caps' colour; the second gradient colour when not given. */
  capColour?: string;
}

const style = (
  gradient: readonly [string, string],
  leftCap: RodCapKind,
  rightCap: RodCapKind,
  capColour?: string,
  pattern?: [RodPatternKind, string?],
): RodStyle => ({
  gradient,
  leftCap,
  rightCap,
  ...(capColour ? { capColour } : {}),
  ...(pattern ? { pattern: pattern[0], ...(pattern[1] ? { patternColour: pattern[1] } : {}) } : {}),
});

export const ROD_STYLES: ReadonlyMap<string, RodStyle> = new Map([
  ['bút chì', style(['#F5A623', '#F76B1C'], 'pencilTip', 'eraserFerrule')],
  ['thước kẻ', style(['#FFF3C4', '#FFE082'], 'flat', 'flat', '#FFE082', ['ticks', '#5D4037'])],
  ['bút sáp màu', style(['#E53935', '#EF5350'], 'crayonTip', 'flat', '#EF5350')],
  ['quyển vở', style(['#42A5F5', '#1E88E5'], 'flat', 'flat', '#1E88E5', ['dots', '#FFFFFF'])],
  ['quyển sách', style(['#66BB6A', '#43A047'], 'flat', 'flat', '#43A047', ['spine', '#FFFFFF'])],
  ['hộp bút', style(['#AB47BC', '#8E24AA'], 'flat', 'flat', '#8E24AA', ['plain'])],
  [
    'sợi dây',
    style(['#D7B18C', '#B98A5A'], 'ropeRound', 'ropeRound', '#B98A5A', ['twist', '#7A5230']),
  ],
  ['dải ruy băng', style(['#F06292', '#EC407A'], 'flat', 'ribbonNotch', '#EC407A')],
  ['cái lược', style(['#4FC3F7', '#29B6F6'], 'flat', 'combTeeth', '#29B6F6')],
  ['bàn chải đánh răng', style(['#26C6DA', '#00ACC1'], 'flat', 'brushHead', '#00ACC1')],
  ['cái thìa', style(['#B0BEC5', '#90A4AE'], 'flat', 'spoonBowl', '#90A4AE')],
  ['chiếc đũa', style(['#D7B18C', '#B98A5A'], 'chopstickTip', 'flat', '#B98A5A')],
  ['ống hút', style(['#FFFFFF', '#FDE7EC'], 'strawTop', 'flat', '#F06292', ['stripes', '#F06292'])],
  ['cây kem que', style(['#F48FB1', '#F06292'], 'flat', 'popsicleBlock', '#F06292')],
  ['cây kẹo mút', style(['#FFFFFF', '#F5F5F0'], 'flat', 'candyRound', '#FF7043')],
  ['cái kẹp tóc', style(['#CE93D8', '#AB47BC'], 'clipBow', 'flat', '#AB47BC')],
  [
    'cây nến',
    style(['#FFF9C4', '#FFF176'], 'flat', 'candleFlame', '#FFF176', ['ticks', '#F9A825']),
  ],
  ['quả chuối', style(['#FDD835', '#FBC02D'], 'bananaStem', 'bananaTip', '#FBC02D')],
  ['cây xúc xích', style(['#C0392B', '#A93226'], 'sausageRound', 'sausageRound', '#A93226')],
  ['cây chổi', style(['#D7B18C', '#B98A5A'], 'flat', 'broomBristle', '#8D6E63')],
]);

/** The non-standard units that can be drawn, one icon per unit of length. */
export const NONSTANDARD_UNITS = ['ghim giấy', 'gang tay', 'bước chân', 'que tính'] as const;

export const ROD_HEIGHT = 56;
export const CAP_WIDTH = 28;
export const UNIT_CELL = 44;

/** Where the body lies between the caps; at least 4 pixels wide. */
export function rodBody(style: RodStyle, width: number): { x: number; width: number } {
  const left = style.leftCap !== 'none' ? CAP_WIDTH : 0;
  const right = style.rightCap !== 'none' ? CAP_WIDTH : 0;
  return { x: left, width: Math.max(4, width - left - right) };
}

/** The gradient's element id: "rod-grad-" and the name with runs of spaces as "-". */
export const rodGradientId = (name: string) => `rod-grad-${name.replace(/\s+/g, '-')}`;
