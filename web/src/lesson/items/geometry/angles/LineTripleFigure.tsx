import { Figure, Label } from '../marks';
import { originBox } from '../plane';
import { LineMarks } from './LineMarks';
import { lineTriple } from './lineLayout';

export interface LineTripleFigureProps {
  givenAB: string;
  givenBC: string;
  color: string;
}

/** Lines a, b and c drawn from the two givens; how a and c meet is left to the child. */
export function LineTripleFigure({ givenAB, givenBC, color }: LineTripleFigureProps) {
  const triple = lineTriple(givenAB, givenBC);
  return (
    <Figure viewBox={originBox(230, 200)} data-testid="line-triple">
      <LineMarks marks={triple} color={color} markColor={color} />
      {triple.letters.map((letter) => (
        <Label key={letter.text} at={letter} size={16} anchor={letter.anchor} color={color}>
          {letter.text}
        </Label>
      ))}
    </Figure>
  );
}
