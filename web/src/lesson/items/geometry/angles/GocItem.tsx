import type { ItemProps } from '../../../kit/itemProps';
import { textOf, textsOf } from '../../../kit/members';
import { OptionScreen } from '../../../kit/OptionScreen';
import { VIOLET_TEXT_BUTTON } from '../../../kit/choiceButtonStyles';
import { AngleFigure } from './AngleFigure';
import { readOpening } from './angleLayout';

/** One labelled angle, its measure shown when the document gives it. */
export function GocItem(props: ItemProps<'goc'>) {
  const { item } = props;
  const [first = '', second = ''] = textsOf(item.ray_labels);
  return (
    <OptionScreen
      {...props}
      exercise={
        <AngleFigure
          labels={{ vertex: textOf(item.vertex_label), first, second }}
          angleDeg={readOpening(item.angle_deg)}
        />
      }
      buttonClass={VIOLET_TEXT_BUTTON}
      label={String}
    />
  );
}
