import type { ReactNode } from 'react';
import type { AnswerValue, LessonItem } from '../types';
import { ItemFrame } from './ItemFrame';
import { ItemIllustration } from './ItemIllustration';
import type { ItemProps } from './itemProps';
import { useChoiceItem, type ChoiceMembers } from './useChoiceItem';
import { ValueChoices } from './ValueChoices';

export interface OptionScreenProps extends ItemProps {
  item: LessonItem & ChoiceMembers;
  /** The item's icons or picture above the exercise, at this side before the display scale. */
  illustrationSide?: number;
  narrowQuestion?: boolean;
  /** What the question row shows instead of the `audio` text. */
  question?: ReactNode;
  exercise?: ReactNode;
  /** Border, size and type classes of the choice buttons. */
  buttonClass: string;
  /** How a choice is shown on its button; numbers in the Vietnamese form when not given. */
  label?: (value: AnswerValue) => ReactNode;
  rowClass?: string;
}

/**
 * The screen of an item whose options are tapped, with its answer cycle: the
 * question, the illustration, the exercise and the choices, centred 1 rem
 * apart, then the feedback.
 */
export function OptionScreen({
  illustrationSide,
  narrowQuestion,
  exercise,
  buttonClass,
  label,
  rowClass,
  ...props
}: OptionScreenProps) {
  const { cycle, choices, pick } = useChoiceItem(props.item, props.onSolved);
  return (
    <ItemFrame {...props} state={cycle.state} narrowQuestion={narrowQuestion}>
      {illustrationSide !== undefined && (
        <ItemIllustration
          item={props.item}
          lessonId={props.lessonId}
          stepIndex={props.stepIndex}
          itemIndex={props.itemIndex}
          pictureSide={illustrationSide}
          scaledIcons
        />
      )}
      {exercise}
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        buttonClass={buttonClass}
        label={label}
        rowClass={rowClass}
      />
    </ItemFrame>
  );
}
