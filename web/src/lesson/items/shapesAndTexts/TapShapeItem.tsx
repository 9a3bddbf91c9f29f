import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { shapeChoices } from './shapeChoices';

/** Drawings of shapes as the choices; the child taps the one named. */
export function TapShapeItem(props: ItemProps<'tap_shape'>) {
  return <OptionScreen {...props} {...shapeChoices('h-32 w-32')} />;
}
