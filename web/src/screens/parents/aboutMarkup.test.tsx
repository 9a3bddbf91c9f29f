import { render } from '@testing-library/react';
import { renderAboutMarkup } from './aboutMarkup';

const html = (text: string) => render(<p>{renderAboutMarkup(text)}</p>).container.innerHTML;

test.each([
  ['Cảm ơn **Quillamo** nhé', '<p>Cảm ơn <strong>Quillamo</strong> nhé</p>'],
  ['*nghiêng* và **đậm**', '<p><em>nghiêng</em> và <strong>đậm</strong></p>'],
  ['2 * 3 = 6', '<p>2 * 3 = 6</p>'],
  ['a * b ** c', '<p>a <em> b </em>* c</p>'],
  ['***x***', '<p>*<strong>x</strong>*</p>'],
  [
    '<b>không phải HTML</b> & **<i>**',
    '<p>&lt;b&gt;không phải HTML&lt;/b&gt; &amp; <strong>&lt;i&gt;</strong></p>',
  ],
])('renderAboutMarkup(%j)', (text, shown) => {
  expect(html(text)).toBe(shown);
});
