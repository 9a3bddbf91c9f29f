import type { ComponentType } from 'react';
import { AverageBarsFigure } from './AverageBarsFigure';
import { GridRowsFigure } from './GridRowsFigure';
import { GridSquaresFigure } from './GridSquaresFigure';
import type { MeoFigure } from './meoFigure';
import { NumberLineFigure } from './NumberLineFigure';
import { NumberPairsFigure } from './NumberPairsFigure';
import { PolygonAreaFigure } from './PolygonAreaFigure';
import { RectAreaFigure } from './RectAreaFigure';
import { RectPerimeterFigure } from './RectPerimeterFigure';
import { RuleTableFigure } from './RuleTableFigure';
import { StepChainFigure } from './StepChainFigure';

// One drawing per kind; the mapped type makes a missing kind a type error.
const DRAWINGS: { [K in MeoFigure['kind']]: ComponentType<Extract<MeoFigure, { kind: K }>> } = {
  rect_perimeter: RectPerimeterFigure,
  rect_area: RectAreaFigure,
  grid_rows: GridRowsFigure,
  number_line: NumberLineFigure,
  step_chain: StepChainFigure,
  rule_table: RuleTableFigure,
  number_pairs: NumberPairsFigure,
  polygon_area: PolygonAreaFigure,
  grid_squares: GridSquaresFigure,
  average_bars: AverageBarsFigure,
};

/** The drawing of a card's figure; a figure that did not read is not drawn. */
export function MeoFigureView({ figure }: { figure: MeoFigure | null }) {
  if (figure === null) return null;
  const Drawing = DRAWINGS[figure.kind] as ComponentType<MeoFigure>;
  return <Drawing {...figure} />;
}
