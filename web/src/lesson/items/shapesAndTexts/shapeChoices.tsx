import { ShapeFigure } from '../../kit/ShapeFigure';
import type { AnswerValue } from '../../types';

/**
 * The row of shape choices: square white buttons, each holding the drawing of
 * one shape, 1.5 rem apart; `sizeClass` gives their side (8 rem for tap_shape,
 * 6 rem for ghep_hinh).
 */
export const shapeChoices = (sizeClass: string) => ({
  buttonClass: `${sizeClass} border-[3px] border-violet`,
  label: (id: AnswerValue) => <ShapeFigure id={String(id)} />,
  rowClass: 'gap-6',
});
