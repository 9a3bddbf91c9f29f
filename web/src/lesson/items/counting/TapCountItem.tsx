import { answerWithNeighbours } from '../../kit/choices';
import { EmojiCount } from '../../kit/EmojiCount';
import { emojiForText } from '../../kit/emojiForText';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { ScaledPicture } from '../../kit/ScaledPicture';
import { ShapeFigure } from '../../kit/ShapeFigure';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useLessonImage } from '../../kit/useLessonImage';
import { useShuffled } from '../../kit/useShuffled';
import { ValueChoices } from '../../kit/ValueChoices';

const PICTURE_SIZE = 224;

/** Count the things (or the sides of one shape) and tap the number. */
export function TapCountItem(props: ItemProps<'tap_count'>) {
  const { item, lessonId, stepIndex, itemIndex, onSolved } = props;
  const answer = item.answer;
  const count = typeof answer === 'number' ? answer : 0;
  const cycle = useAnswerCycle(onSolved);
  const choices = useShuffled(() => answerWithNeighbours(answer, 10));
  const image = useLessonImage(lessonId, stepIndex, itemIndex);
  const shapeHint = typeof item.shape_hint === 'string' ? item.shape_hint : null;

  let picture;
  if (shapeHint) picture = <ShapeFigure id={shapeHint} scale={1.5} />;
  else if (image.exists)
    picture = (
      <>
        <ScaledPicture
          src={image.path}
          side={PICTURE_SIZE}
          className="rounded-2xl object-cover shadow-lg"
        />
        <EmojiCount count={count} emoji="⚪" />
      </>
    );
  else picture = <EmojiCount count={count} emoji={emojiForText(item.image_hint)} />;

  return (
    <ItemFrame {...props} state={cycle.state}>
      {picture}
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={(value) => cycle.judge(value === answer)}
        buttonClass="min-w-16 border-[3px] border-sky text-2xl"
      />
    </ItemFrame>
  );
}
