import type { ItemProps } from '../../../kit/itemProps';
import { useChoiceItem } from '../../../kit/useChoiceItem';
import type { AnswerValue } from '../../../types';
import { OptionScreen } from '../../../kit/OptionScreen';
import { PICTURE_BUTTON } from '../../../kit/choiceButtonStyles';
import { readOpening, sharedSmallAngleBox } from './angleLayout';
import { SmallAngleFigure } from './SmallAngleFigure';

const openingOf = (value: AnswerValue) => readOpening(Number(value));

/** Several unlabelled angles on the buttons themselves: tap the one asked for. */
export function TapGocItem(props: ItemProps) {
  const { item, onSolved } = props;
  const answer = useChoiceItem(item, onSolved);
  const viewBox = sharedSmallAngleBox(
    answer.choices.map(openingOf).filter((deg): deg is number => deg !== null),
  );
  return (
    <OptionScreen
      {...props}
      answer={answer}
      rowClass="gap-6"
      buttonClass={PICTURE_BUTTON}
      label={(value) => {
        const deg = openingOf(value);
        return deg === null ? String(value) : <SmallAngleFigure angleDeg={deg} viewBox={viewBox} />;
      }}
    />
  );
}
