import { Label } from '../marks';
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
    <svg
      viewBox="0 0 230 200"
      width={230}
      height={200}
      className="shrink-0"
      data-testid="line-triple"
    >
      <LineMarks marks={triple} color={color} markColor={color} />
      {triple.letters.map((letter) => (
        <Label key={letter.text} at={letter} size={16} anchor={letter.anchor} color={color}>
          {letter.text}
        </Label>
      ))}
    </svg>
  );
}
