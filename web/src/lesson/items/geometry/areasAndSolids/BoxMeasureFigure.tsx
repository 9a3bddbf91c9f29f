import { formatDecimal } from '../../../kit/formatNumber';
import { Figure, INK, VIOLET } from '../marks';
import { pointsAttribute, type Point } from '../plane';
import { clearLengthLabel, measuredBox } from './isometric';
import { readNumber } from '../../../kit/readNumber';

export interface BoxMeasureFigureProps {
  isCube: boolean;
  daiText: string;
  rongText: string;
  caoText: string;
  unit: string;
  scale?: number;
}

const LABEL_SIZE = 13;

function EdgeLabel({ at, children }: { at: Point; children: string }) {
  return (
    <text
      x={at.x}
      y={at.y}
      fontSize={LABEL_SIZE}
      fontWeight="bold"
      fill={INK}
      stroke="white"
      strokeWidth={4}
      paintOrder="stroke"
      strokeLinejoin="round"
      textAnchor="middle"
      dominantBaseline="central"
    >
      {children}
    </text>
  );
}

/** A cube or cuboid in proportion, its measures in chips above and on its edges. */
export function BoxMeasureFigure({
  isCube,
  daiText,
  rongText,
  caoText,
  unit,
  scale = 1,
}: BoxMeasureFigureProps) {
  const measure = (text: string) => `${formatDecimal(text)} ${unit}`;
  const chips = isCube
    ? [`Cạnh: ${measure(daiText)}`]
    : [`Dài: ${measure(daiText)}`, `Rộng: ${measure(rongText)}`, `Cao: ${measure(caoText)}`];
  const drawing = measuredBox(
    readNumber(daiText) ?? 0,
    readNumber(rongText) ?? 0,
    readNumber(caoText) ?? 0,
    scale,
  );
  const lengthText = isCube ? `cạnh ${measure(daiText)}` : measure(daiText);
  return (
    <div className="flex flex-col items-center gap-2" data-testid="measured-box">
      <div className="flex flex-wrap justify-center gap-2">
        {chips.map((chip) => (
          <span
            key={chip}
            className="rounded-full border-2 border-violet bg-white px-3 py-1 text-sm font-bold whitespace-nowrap shadow"
          >
            {chip}
          </span>
        ))}
      </div>
      {drawing && (
        <Figure viewBox={drawing.viewBox}>
          <polygon
            points={pointsAttribute(drawing.silhouette)}
            fill="none"
            stroke={INK}
            strokeWidth={2.5}
          />
          {drawing.faces.map((face, i) => (
            <polygon
              key={i}
              points={pointsAttribute(face.points)}
              fill={VIOLET}
              fillOpacity={face.opacity}
              stroke={INK}
              strokeWidth={1.5}
            />
          ))}
          <EdgeLabel at={clearLengthLabel(drawing, lengthText, LABEL_SIZE)}>{lengthText}</EdgeLabel>
          {!isCube && <EdgeLabel at={drawing.widthLabel}>{measure(rongText)}</EdgeLabel>}
          {!isCube && <EdgeLabel at={drawing.heightLabel}>{measure(caoText)}</EdgeLabel>}
        </Figure>
      )}
    </div>
  );
}
