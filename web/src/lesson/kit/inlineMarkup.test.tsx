import { render } from '@testing-library/react';
import { markupLength, renderInlineFractions, renderInlineMarkup } from './inlineMarkup';

function shown(nodes: ReturnType<typeof renderInlineMarkup>) {
  return render(<p>{nodes}</p>).container.firstElementChild as HTMLElement;
}

describe('renderInlineMarkup', () => {
  it('draws a mixed number as the whole beside a stacked fraction', () => {
    const p = shown(renderInlineMarkup('Lấy {{2 1/3}} cái bánh'));
    const fraction = p.querySelector('[data-testid="stacked-fraction"]');
    expect(fraction?.textContent).toBe('213');
    expect(p.textContent).toBe('Lấy 213 cái bánh');
  });

  it('shows an unreadable fraction mark as its inside, without braces', () => {
    const p = shown(renderInlineMarkup('{{a 1/3}} và {{1/ 3}}'));
    expect(p.querySelector('[data-testid="stacked-fraction"]')).toBeNull();
    expect(p.textContent).toBe('a 1/3 và 1/ 3');
  });

  it('makes bold marks bold and keeps the rest as text', () => {
    const p = shown(renderInlineMarkup('Số **7** lớn hơn {{-1 1/2}}'));
    expect(p.querySelector('strong')?.textContent).toBe('7');
    expect(p.querySelectorAll('[data-testid="stacked-fraction"]')).toHaveLength(1);
  });

  it('groups long numbers in the text, the bold marks and the fractions alike', () => {
    const p = shown(renderInlineMarkup('**45 678** = 40000 + 5 000 và {{1/1000}}'));
    expect(p.querySelector('strong')?.textContent).toBe('45.678');
    expect(p.querySelector('[data-testid="stacked-fraction"]')?.textContent).toBe('11.000');
    expect(p.textContent).toBe('45.678 = 40.000 + 5.000 và 11.000');
  });

  it('counts the shown length without braces', () => {
    expect(markupLength('{{1/2}} + {{1/3}}')).toBe(9);
  });
});

describe('renderInlineFractions', () => {
  it('stacks written fractions and mixed numbers only', () => {
    const p = shown(renderInlineFractions('1 2/5 … 7/5 và -3'));
    const fractions = p.querySelectorAll('[data-testid="stacked-fraction"]');
    expect([...fractions].map((f) => f.textContent)).toEqual(['125', '75']);
    expect(p.textContent).toBe('125 … 75 và -3');
  });
});
