export type ColumnOperator = '+' | '-' | 'x' | ':';

export interface ColumnPrompt {
  left: string;
  op: ColumnOperator;
  right: string;
}

const PATTERN = /^(\d+) *([+\-xX×:÷]) *(\d+) *= *\?$/;
const NORMAL: Record<string, ColumnOperator> = {
  '+': '+',
  '-': '-',
  x: 'x',
  X: 'x',
  '×': 'x',
  ':': ':',
  '÷': ':',
};

/** "125 + 37 = ?" as its two numbers and operator; anything else gives null. */
export function parseColumnPrompt(prompt: string): ColumnPrompt | null {
  const match = PATTERN.exec(prompt.trim());
  if (!match) return null;
  const [, left = '', op = '', right = ''] = match;
  return { left, op: NORMAL[op] as ColumnOperator, right };
}

/** Written out only when the longer number has at least three digits. */
export function isWrittenOut(column: ColumnPrompt | null): column is ColumnPrompt {
  return column !== null && Math.max(column.left.length, column.right.length) >= 3;
}

/** The type size of a chip or slot text: smaller as the text grows. */
export function chipTextSize(text: string, base: '1.5rem' | '1.875rem'): string {
  if (text.length <= 4) return base;
  if (text.length <= 6) return base === '1.875rem' ? '1.5rem' : '1.25rem';
  return '1.125rem';
}
