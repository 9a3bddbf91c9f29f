import { DndContext, type DragEndEvent } from '@dnd-kit/core';
import { useState } from 'react';
import { answerWithNeighbours } from '../../kit/choices';
import { emojiForText } from '../../kit/emojiForText';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { dragAccessibility } from '../../kit/dragKeyboard';
import { useDragSensors } from '../../kit/useDragSensors';
import { useShuffled } from '../../kit/useShuffled';
import { ValueChoices } from '../../kit/ValueChoices';
import { DraggableGroup, type GroupId } from './DraggableGroup';
import { BOWL_ID, GroupBowl } from './GroupBowl';

const count = (value: unknown) => (typeof value === 'number' ? value : Number(value) || 0);

/** Drag both groups into the bowl, then say how many things there are. */
export function DragGroupItem(props: ItemProps<'drag_group'>) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const sensors = useDragSensors();
  const answer = item.answer;
  const choices = useShuffled(() => answerWithNeighbours(answer, 10));
  const [inBowl, setInBowl] = useState<readonly GroupId[]>([]);
  const emoji = emojiForText(item.image_hint);
  const counts: Record<GroupId, number> = {
    'group-a': count(item.group_a),
    'group-b': count(item.group_b),
  };
  const total = inBowl.reduce((sum, id) => sum + counts[id], 0);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const id = active.id as GroupId;
    if (over?.id !== BOWL_ID) return;
    setInBowl((list) => (list.includes(id) ? list : [...list, id]));
  };

  return (
    <ItemFrame {...props} state={cycle.state}>
      <DndContext sensors={sensors} accessibility={dragAccessibility} onDragEnd={onDragEnd}>
        <div className="flex items-center gap-6">
          <div className="flex flex-col gap-2">
            {(['group-a', 'group-b'] as const).map((id) => (
              <DraggableGroup
                key={id}
                id={id}
                count={counts[id]}
                emoji={emoji}
                disabled={inBowl.includes(id)}
              />
            ))}
          </div>
          <GroupBowl total={total} emoji={emoji} />
        </div>
      </DndContext>
      {inBowl.length === 2 && (
        <>
          <p className="font-semibold">Chúng ta có mấy {item.image_hint ?? 'quả'}?</p>
          <ValueChoices
            choices={choices}
            disabled={cycle.solved}
            onPick={(value) => cycle.judge(value === answer)}
            buttonClass="w-16 border-[3px] border-coral text-2xl"
          />
        </>
      )}
    </ItemFrame>
  );
}
