// The grade and topic chips over a content catalog. Choosing a grade resets
// the topic; topics come from the chosen grade's entries only.
import { useState } from 'react';
import {
  inGrade,
  inTopic,
  topicsOf,
  type CatalogEntry,
  type TopicChoice,
} from '../lib/catalogFilters';
import { ChipRow, GradeChips, type GradeFilter } from './ChipRow';

export interface CatalogFilterState<T extends CatalogEntry> {
  grade: GradeFilter;
  chooseGrade: (grade: GradeFilter) => void;
  topic: TopicChoice;
  chooseTopic: (topic: TopicChoice) => void;
  /** The entries of the chosen grade, in file order. */
  gradeList: T[];
  /** The entries of the chosen grade and topic, in file order. */
  shown: T[];
}

export function useCatalogFilters<T extends CatalogEntry>(
  entries: readonly T[],
): CatalogFilterState<T> {
  const [grade, setGrade] = useState<GradeFilter>('all');
  const [topic, setTopic] = useState<TopicChoice>(null);
  const gradeList = inGrade(entries, grade);
  return {
    grade,
    chooseGrade: (next) => {
      setGrade(next);
      setTopic(null);
    },
    topic,
    chooseTopic: setTopic,
    gradeList,
    shown: inTopic(gradeList, topic),
  };
}

export function CatalogFilters<T extends CatalogEntry>({
  filters,
}: {
  filters: CatalogFilterState<T>;
}) {
  const topicChips = [
    { value: null as TopicChoice, label: 'Mọi chủ đề' },
    ...topicsOf(filters.gradeList).map((topic) => ({ value: topic, label: topic })),
  ];
  return (
    <div className="flex flex-col gap-3">
      <GradeChips selected={filters.grade} onSelect={filters.chooseGrade} />
      {filters.gradeList.length > 0 && (
        <ChipRow
          chips={topicChips}
          selected={filters.topic}
          onSelect={filters.chooseTopic}
          color="sky"
          label="Chủ đề"
        />
      )}
    </div>
  );
}
