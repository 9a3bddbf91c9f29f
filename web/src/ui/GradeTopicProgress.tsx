import { keepDigitGroups } from '../lib/digitGroups';
import { percentOf } from '../lib/percent';
import type { GradeProgress } from './gradeProgress';
import { offscreenSkipped } from './offscreen';
import { ProgressBar } from './ProgressBar';

export interface GradeTopicProgressProps {
  progress: GradeProgress;
  /** Width of the topic-name column, in px. */
  labelWidth: number;
}

/** "Lớp g · done/total bài", then one bar per topic of the grade. */
export function GradeTopicProgress({ progress, labelWidth }: GradeTopicProgressProps) {
  const { grade, completed, total, topics } = progress;
  return (
    <section
      className="flex flex-col gap-2"
      data-testid={`grade-progress-${grade}`}
      style={offscreenSkipped(24 * (topics.length + 1))}
    >
      <h3 className="font-bold">{`Lớp ${grade} · ${completed}/${total} bài`}</h3>
      {topics.map((topic) => {
        const label = `Chủ đề ${topic.chu_de}: ${keepDigitGroups(topic.ten_chu_de)}`;
        return (
          <div key={topic.chu_de} className="flex items-center gap-3 text-sm">
            <span className="shrink-0 truncate" style={{ width: labelWidth }} title={label}>
              {label}
            </span>
            <ProgressBar
              percent={percentOf(topic.completed, topic.total)}
              label={label}
              trackClassName="h-3 flex-1 bg-paper-muted"
            />
            <span className="w-12 shrink-0 text-right">{`${topic.completed}/${topic.total}`}</span>
          </div>
        );
      })}
    </section>
  );
}
