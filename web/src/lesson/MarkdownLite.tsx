import { renderInlineMarkup } from './kit/inlineMarkup';

export interface LineGroup {
  type: 'ul' | 'p';
  lines: string[];
}

const isBullet = (line: string) => line.trim().startsWith('- ');

/** Consecutive lines of the same kind (bullet or not) form one group, in order. */
export function groupBulletLines(lines: readonly string[]): LineGroup[] {
  const groups: LineGroup[] = [];
  for (const line of lines) {
    const type = isBullet(line) ? 'ul' : 'p';
    const last = groups.at(-1);
    if (last?.type === type) last.lines.push(line);
    else groups.push({ type, lines: [line] });
  }
  return groups;
}

/** The explanation of an explore step: paragraphs, bullet lists, bold and fractions. */
export function MarkdownLite({ text }: { text: string }) {
  const paragraphs = text.split(/\n{2,}/).filter((p) => p.trim() !== '');
  if (
    paragraphs.length <= 1 &&
    !text.includes('\n') &&
    !text.includes('**') &&
    !text.includes('{{')
  ) {
    return <p>{text}</p>;
  }
  return (
    <div className="flex max-w-md flex-col gap-2 text-left">
      {paragraphs.flatMap((paragraph, p) =>
        groupBulletLines(paragraph.split('\n').filter((l) => l.trim() !== '')).map((group, g) =>
          group.type === 'ul' ? (
            <ul key={`${p}-${g}`} className="list-disc pl-6">
              {group.lines.map((line, i) => (
                <li key={i}>{renderInlineMarkup(line.trim().replace(/^-\s*/, ''))}</li>
              ))}
            </ul>
          ) : (
            <p key={`${p}-${g}`}>
              {group.lines.map((line, i) => (
                <span key={i}>
                  {i > 0 && <br />}
                  {renderInlineMarkup(line)}
                </span>
              ))}
            </p>
          ),
        ),
      )}
    </div>
  );
}
