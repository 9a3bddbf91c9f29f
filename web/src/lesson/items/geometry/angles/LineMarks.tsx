import { ParallelMark, RightAngleMark } from '../marks';
import type { LineMarks as Marks } from './lineLayout';

/** Lines of width 4 with round caps in `color`, with their right-angle and parallel marks. */
export function LineMarks({
  marks,
  color,
  markColor,
}: {
  marks: Marks;
  color: string;
  markColor?: string;
}) {
  return (
    <>
      {marks.lines.map((l, i) => (
        <line key={i} {...l} stroke={color} strokeWidth={4} strokeLinecap="round" />
      ))}
      {marks.rightAngles.map((corner, i) => (
        <RightAngleMark key={i} corner={corner} color={markColor} />
      ))}
      {marks.parallels.map((tip, i) => (
        <ParallelMark key={i} tip={tip} color={color} />
      ))}
    </>
  );
}
