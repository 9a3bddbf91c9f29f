// Looks of choice buttons: a 3-pixel border in a theme colour, bold text,
// pressed a little smaller. `ChoiceButton` adds the white ground and shadow.
const BUTTON = 'border-[3px] px-5 transition-transform active:scale-95';
const VIOLET = 'border-violet';
/** Digits of equal width, never broken over two lines. */
const ONE_LINE = 'whitespace-nowrap tabular-nums';

export const VIOLET_TEXT_BUTTON = `${BUTTON} ${VIOLET} text-lg`;
export const VIOLET_NUMBER_BUTTON = `${BUTTON} ${VIOLET} text-xl`;
export const SKY_NUMBER_BUTTON = `${BUTTON} border-sky text-xl`;
export const SUN_NUMBER_BUTTON = `${BUTTON} min-w-16 border-sun text-xl tabular-nums`;
export const SUN_LARGE_NUMBER_BUTTON = `${BUTTON} min-w-16 border-sun text-2xl tabular-nums`;
/** A value on one line, such as "12,5 cm²" or "3/4; 5/6". */
export const VALUE_BUTTON = `${BUTTON} ${VIOLET} text-lg ${ONE_LINE}`;
/** A stacked fraction: less padding. */
export const FRACTION_BUTTON = `${BUTTON} ${VIOLET} px-3 py-1`;
/** A 128-pixel square holding a drawing and no text. */
export const PICTURE_BUTTON = `${BUTTON} h-32 w-32 ${VIOLET} px-0`;
