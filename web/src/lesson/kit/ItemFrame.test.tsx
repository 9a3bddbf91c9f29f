import { render } from '@testing-library/react';
import { keepHyphenatedWords } from './ItemFrame';

describe('keepHyphenatedWords', () => {
  it('keeps each hyphen-joined word on one line and the text unchanged', () => {
    const { container } = render(
      <p>{keepHyphenatedWords('Túi gạo nặng mấy ki-lô-gam? Đề-xi-mét, mét.')}</p>,
    );
    const whole = [...container.querySelectorAll('.whitespace-nowrap')].map((s) => s.textContent);
    expect(whole).toEqual(['ki-lô-gam?', 'Đề-xi-mét,']);
    expect(container.textContent).toBe('Túi gạo nặng mấy ki-lô-gam? Đề-xi-mét, mét.');
  });
});
