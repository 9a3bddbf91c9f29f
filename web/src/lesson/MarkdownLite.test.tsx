import { render } from '@testing-library/react';
import { groupBulletLines, MarkdownLite } from './MarkdownLite';

const shown = (text: string) => render(<MarkdownLite text={text} />).container;

describe('MarkdownLite', () => {
  it('shows a plain one-line text unchanged', () => {
    const c = shown('Một dòng {thường}');
    expect(c.innerHTML).toBe('<p>Một dòng {thường}</p>');
  });

  it('makes bold marks bold in a two-line text, with a line break between', () => {
    const c = shown('Có **3** quả\nthêm 1 quả');
    expect(c.querySelector('strong')?.textContent).toBe('3');
    expect(c.querySelectorAll('p')).toHaveLength(1);
    expect(c.querySelectorAll('br')).toHaveLength(1);
  });

  it('splits paragraphs at blank lines and lists dash lines', () => {
    const c = shown('Đầu\n\n\n- một\n- hai **ba**\nCuối {{1/2}}');
    expect([...c.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['một', 'hai ba']);
    expect(c.querySelectorAll('p')).toHaveLength(2);
    expect(c.querySelector('[data-testid="stacked-fraction"]')?.textContent).toBe('12');
  });

  it('groups consecutive lines of the same kind', () => {
    expect(groupBulletLines(['a', ' - b', '- c', 'd', '-e'])).toEqual([
      { type: 'p', lines: ['a'] },
      { type: 'ul', lines: [' - b', '- c'] },
      { type: 'p', lines: ['d', '-e'] },
    ]);
  });
});
