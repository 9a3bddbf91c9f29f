import { choicesWithAnswer } from '../../../kit/choices';
import type { ItemProps } from '../../../kit/itemProps';
import type { AnswerValue } from '../../../types';
import { OptionScreen } from '../../../kit/OptionScreen';
import { PICTURE_BUTTON } from '../../../kit/choiceButtonStyles';
import { readOpening, sharedSmallAngleBox } from './angleLayout';
import { SmallAngleFigure } from './SmallAngleFigure';

const openingOf = (value: AnswerValue) => readOpening(Number(value));

/** Several unlabelled angles on the buttons themselves: tap the one asked for. */
export function TapGocItem(props: ItemProps<'tap_goc'>) {
  const { item } = props;
  const viewBox = sharedSmallAngleBox(
    // The order of the choices does not change the box they share.
    choicesWithAnswer(item.options, item.answer)
      .map(openingOf)
      .filter((deg): deg is number => deg !== null),
  );
  return (
    <OptionScreen
      {...props}
      rowClass="gap-6"
      buttonClass={PICTURE_BUTTON}
      label={(value) => {
        const deg = openingOf(value);
        return deg === null ? String(value) : <SmallAngleFigure angleDeg={deg} viewBox={viewBox} />;
      }}
    />
  );
}
